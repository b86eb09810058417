#pragma once

#include "Backends.h"
#include "Runtime.h"
#include "platform/input/InputSystem.h"
#include "support/QueuedInput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

/// The game's own content, headless, as the binary puts it together, started in the menu; a
/// pointer the test moves besides whatever input the backend options give.
struct HeadlessGame {
    explicit HeadlessGame(RuntimeOptions options, const BackendOptions& backendOptions = {})
        : runtime(std::move(options)) {
        std::string error;
        EXPECT_TRUE(installBackends(runtime, backendOptions, backends, error)) << error;
        backends.input->addSource(&pointer);
        EXPECT_TRUE(runtime.startScene("Main"));
    }

    /// Options for a run with this seed standing on this day; settings in memory when no data
    /// folder is given.
    static RuntimeOptions on(const std::string& day, std::uint32_t seed, const std::string& dataDir = {}) {
        RuntimeOptions o;
        o.headless = true;
        o.seed = seed;
        o.date = day;
        o.dataDir = dataDir;
        o.inMemorySettings = dataDir.empty();
        return o;
    }

    Runtime runtime;
    Backends backends;
    QueuedInput pointer;
};
