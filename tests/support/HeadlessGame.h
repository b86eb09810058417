#pragma once

#include "Backends.h"
#include "Runtime.h"
#include "support/QueuedInput.h"

#include <cstdint>
#include <string>

/// A run as the binary puts it together, headless: the runtime with the standard backends
/// installed and `input`, keys and a pointer the test sends, besides whatever input the backend
/// options give. A test holds one as a local, or a fixture derives from it.
/// Set-up failures (a backend that cannot start, a scene that is not there) throw, so the test
/// stops there as at a failed assertion, with the reason.
struct HeadlessGame {
    /// Headless with this seed; the settings kept in `dataDir`, or in memory when none is given.
    static RuntimeOptions options(std::uint32_t seed, const std::string& dataDir = {});

    explicit HeadlessGame(RuntimeOptions options, const BackendOptions& backendOptions = {});
    /// Loads the first scene at once, as Runtime::startScene.
    void start(const std::string& scene);

    QueuedInput input;  // first, so it outlives the input system that polls it
    Runtime runtime;
    Backends backends;
};
