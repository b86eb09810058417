#pragma once

#include <cstdint>
#include <string>

/// What the game's own replay of a run came to.
struct ReplayOutcome {
    enum class Kind {
        GameOver,    // the jelly died: `score` is where
        NoGameOver,  // the frames ran out (or the game quit) with the jelly alive
        Failed,      // the replay could not run or was stopped (`why` says)
    };
    Kind kind = Kind::Failed;
    int frames = 0;
    /// The game's stored total distance in metres, and the board's score made from it.
    float distance = 0.f;
    std::int64_t score = 0;
    std::string why;
    /// The board failed, not the run (no process could start): worth sending again later.
    bool boardFault = false;
};

/// The board's score for a game's total distance: hundredths of a metre, as the game reports a
/// record (0 for a game that ended behind the start).
std::int64_t boardScore(float distance);

/// Plays one run headless in this process, from the first scene with a fresh player's settings
/// kept in memory, until the game over or maxSeconds of game time at the script's own frame
/// lengths. One at a time per process: the engine is.
ReplayOutcome replayInProcess(std::uint32_t seed, const std::string& scriptPath, const std::string& contentDir,
                              double maxSeconds);

/// The outcome as the one JSON line a replay process writes, and read back.
std::string outcomeToJson(const ReplayOutcome& outcome);
ReplayOutcome outcomeFromJson(const std::string& line);
