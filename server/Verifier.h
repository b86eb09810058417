#pragma once

#include "Replay.h"

#include <cstdint>
#include <string>

/// Plays a submitted run and says where it ended. Called from several worker threads at once.
class Verifier {
public:
    virtual ~Verifier() = default;
    virtual ReplayOutcome replay(std::uint32_t seed, const std::string& script) = 0;
};
