#pragma once

#include "platform/scene/Engine.h"
#include "platform/services/LeaderboardService.h"
#include "replay/DayClock.h"
#include "replay/GhostRun.h"
#include "replay/RunStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

/// Which level the next games are played on, and the runs kept to race and watch on them.
///
/// A game is drawn (a new level each time, the game as it always was), the day's level, the
/// level of a run the player kept, or a run watched again. The day's and the kept level stay
/// chosen over Restart, so a retry races the ghost of the best run on it; the menu goes back
/// to drawn levels. A watch plays once, then the level before it is played again.
///
/// It lives as long as the runtime (a service found through the engine), since the choice is
/// made in one scene and played in the next.
class RunBook final : public qv::Subsystem {
public:
    enum class Level { Drawn, Daily, Kept, Watch };

    /// What the recorder holds of the game being played: its seed, its input script, and the
    /// frame of the run the script's frame 0 is.
    struct PlayedGame {
        std::uint32_t seed = 0;
        std::string script;
        int firstFrame = 0;
    };

    /// `firstScene`: where a script that names no scene starts (the run's first scene).
    RunBook(std::filesystem::path dataFolder, DayClock clock, std::string firstScene);

    const DayClock& clock() const { return clock_; }
    RunStore& store() { return store_; }
    /// The game being played, as the recorder has it so far.
    void setRunSource(std::function<PlayedGame()> source) { runSource_ = std::move(source); }

    /// The next game is today's level.
    void chooseDaily();
    /// The next load of watchScene() plays this run again to watch it (the game that just
    /// ended, or a run from the board); nothing happens for a run without a script.
    /// `stepPhase` is the fixed-step time gathered when it began (Time::fixedAccumulated); a run
    /// from the board began a fresh run, with none.
    void watch(const qv::LeaderboardService::Run& run, double stepPhase = 0.0);
    /// The scene the run being watched starts in (its script's, else the run's first scene).
    const std::string& watchScene() const { return watchScene_; }
    /// Asked by the scene switcher as it loads `scene`: the seed the game that load begins
    /// must be played on, or nothing for a drawn level.
    std::optional<std::uint32_t> seedForLoad(const std::string& scene);

    Level level() const { return level_; }
    /// The day of the day's level being played (empty for another level).
    const std::string& day() const { return day_; }
    /// The run this game races: the best on its level, when ghosts are on and one is kept.
    std::optional<GhostRun> ghost();

    /// A game ended in this frame: it is what Watch plays (its script as it stands now, so
    /// the panel's presses after it are not in it), and it is kept as the best on its level
    /// when it went further than the one kept. A watched game changes nothing.
    void finish(GhostRun run);
    /// The run that ended last (none before the first game's end).
    const GhostRun* lastRun() const { return last_ ? &*last_ : nullptr; }
    /// The last run as the one kept; Restart then plays its level again against it. False when
    /// no game has ended yet.
    bool keepLast();
    /// Watches the last run again.
    void watchLast();
    /// The best distance on the day's level of `day`, if it was played that day.
    std::optional<float> bestOn(const std::string& day);

    void sceneUnloading() override;

    static constexpr const char* kGameScene = "Game";

private:
    std::string ghostName() const;

    DayClock clock_;
    RunStore store_;
    bool replaying() const;

    std::string firstScene_;
    std::function<PlayedGame()> runSource_;
    Level level_ = Level::Drawn;
    Level beforeWatch_ = Level::Drawn;
    std::string day_;
    std::uint32_t seed_ = 0;  // the chosen level's
    std::string watchScript_;
    std::string watchScene_;
    std::uint32_t watchSeed_ = 0;
    double watchPhase_ = 0.0;
    // The fixed-step time gathered at recent loads, by the frame the next scene began: a game's
    // is the one at its script's frame 0 (none for the run's first, which began it).
    std::map<int, double> loadPhases_;
    static constexpr std::size_t kLoadsRemembered = 8;  // a game begins a load or two before it ends
    bool watchLoading_ = false;
    bool watchStarted_ = false;
    int gameFirstFrame_ = 0;
    std::optional<GhostRun> last_;
};
