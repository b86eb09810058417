#pragma once

#include "Verifier.h"

#include <cstddef>
#include <string>

/// What one replay may use before it is stopped.
struct ReplayLimits {
    /// Ten minutes of game time, however many frames the run's frame rate makes of them.
    int maxSeconds = 600;
    /// CPU seconds (a whole ten-minute run takes about four on a desktop core).
    int cpuSeconds = 20;
    /// Wall-clock seconds, for a replay that waits instead of computing.
    int wallSeconds = 60;
    /// Address space; 0: no limit (AddressSanitizer builds reserve terabytes of it).
    std::size_t memoryBytes = std::size_t{2} << 30;
};

/// Replays each run in a child process of the board's own binary (its replay mode), so runs
/// replay in parallel although the engine is one per process, and a run that crashes, loops
/// or grows without end costs only its child. The child gets a clean environment, the board's
/// content folder, the script on its standard input, and rlimits; it answers one JSON line.
class ProcessVerifier final : public Verifier {
public:
    ProcessVerifier(std::string binary, std::string contentDir, ReplayLimits limits);
    ReplayOutcome replay(std::uint32_t seed, const std::string& script) override;

private:
    std::string binary_;
    std::string contentDir_;
    ReplayLimits limits_;
};
