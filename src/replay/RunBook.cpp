/*
 * Decides which seed the next game gets and which stored run it is measured against. Choosing a
 * level only sets state; seedForLoad() turns it into a seed when a scene loads, sceneUnloading()
 * starts a watched script, and finish() completes and stores the ended run. For a watch,
 * seedForLoad() has to be asked before sceneUnloading(), which clears watchLoading_ and with it
 * the claim to watchSeed_. level_, day_ and seed_ belong together: ghostName() picks the stored
 * name from the first two, and ghost() checks the third.
 */
#include "replay/RunBook.h"

#include "core/SettingsKeys.h"
#include "platform/input/ReplayInput.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

#include <memory>

RunBook::RunBook(std::filesystem::path dataFolder, DayClock clock, std::string firstScene)
    : clock_(std::move(clock)), store_(std::move(dataFolder)), firstScene_(std::move(firstScene)) {}

void RunBook::chooseDaily() {
    level_ = Level::Daily;
    // The day is fixed here, so a game that runs past midnight still counts for the day it was
    // chosen on.
    day_ = clock_.today();
    seed_ = DayClock::seedOf(day_);
    store_.prune(day_);
    qv::Log::info("[runs] the day's level " + day_ + " with seed " + std::to_string(seed_));
}

void RunBook::watch(const qv::LeaderboardService::Run& run, double stepPhase) {
    if (run.script.empty()) return;
    watchPhase_ = stepPhase;
    // Watching again during a watch must not store Watch as the level to return to.
    if (level_ != Level::Watch) beforeWatch_ = level_;
    level_ = Level::Watch;
    watchSeed_ = run.seed;
    watchScript_ = run.script;
    watchScene_ = firstScene_;
    if (std::unique_ptr<qv::ScriptedInput> parsed = qv::ScriptedInput::parse(run.script, "the run to watch");
        parsed && !parsed->startScene().empty())
        watchScene_ = parsed->startScene();
    watchLoading_ = true;
    watchStarted_ = false;
}

bool RunBook::replaying() const {
    auto* replay = qv::Engine::current() ? qv::Engine::current()->service<qv::ReplayInput>() : nullptr;
    return replay && replay->playing(qv::Time::frameCount());
}

std::optional<std::uint32_t> RunBook::seedForLoad(const std::string& scene) {
    if (level_ == Level::Watch) {
        // The watched run's own loads (Play in its menu) go as they went when it was played.
        if (watchLoading_ && scene == watchScene_) return watchSeed_;
        if (watchStarted_ && replaying()) return std::nullopt;
        // The watch is over: this load goes on as the level before it, whose seed_ and day_
        // watch() left alone. After a daily game, loading kGameScene gives the daily seed again.
        level_ = beforeWatch_;
        watchLoading_ = false;
        watchStarted_ = false;
    }
    if (scene != kGameScene) {
        level_ = Level::Drawn;
        day_.clear();
        return std::nullopt;
    }
    switch (level_) {
        case Level::Watch: return watchSeed_;
        case Level::Daily:
        case Level::Kept: return seed_;
        case Level::Drawn: break;
    }
    return std::nullopt;
}

void RunBook::sceneUnloading() {
    gameFirstFrame_ = qv::Time::frameCount();
    // Keyed by frame so that finish() can find the load its game began with; the map is ordered,
    // so the oldest entries are dropped first.
    loadPhases_[gameFirstFrame_] = qv::Time::fixedAccumulated();
    while (loadPhases_.size() > kLoadsRemembered) loadPhases_.erase(loadPhases_.begin());
    auto* replay = qv::Engine::current() ? qv::Engine::current()->service<qv::ReplayInput>() : nullptr;
    if (!watchLoading_) {
        if (replay && !replay->playing(gameFirstFrame_)) replay->stop();
        return;
    }
    watchLoading_ = false;
    watchStarted_ = true;
    if (!replay || !replay->start(watchScript_, gameFirstFrame_)) {
        qv::Log::error("[runs] the run cannot be watched");
        return;
    }
    // Puts back the fixed-step time gathered when the run began, so its steps fall in the frames
    // they fell in then.
    qv::Time::setFixedAccumulated(watchPhase_);
}

std::string RunBook::ghostName() const {
    switch (level_) {
        case Level::Daily: return RunStore::dayName(day_);
        case Level::Kept: return "kept";
        case Level::Drawn:
        case Level::Watch: break;
    }
    return {};
}

std::optional<GhostRun> RunBook::ghost() {
    if (readSetting(SettingsKeys::ghosts) == 0) return std::nullopt;
    const std::string name = ghostName();
    if (name.empty()) return std::nullopt;
    std::optional<GhostRun> run = store_.load(name);
    // A kept run of another level (kept before this one was) is no ghost for this one.
    if (run && run->seed != seed_) return std::nullopt;
    return run;
}

void RunBook::finish(GhostRun run) {
    if (level_ == Level::Watch) return;
    if (runSource_) {
        const PlayedGame played = runSource_();
        run.seed = played.seed;
        run.script = played.script;
        auto phase = loadPhases_.find(played.firstFrame);
        run.stepPhase = phase == loadPhases_.end() ? 0.0 : phase->second;
        // Forgets the loads before this game's; lower_bound keeps its own entry.
        loadPhases_.erase(loadPhases_.begin(), loadPhases_.lower_bound(played.firstFrame));
    }
    run.day = level_ == Level::Daily ? day_ : std::string{};
    last_ = run;
    // A tie keeps the old run. With sameLevel, a stored run on another seed gives way whatever its
    // distance: 50 on this level replaces 300 on another.
    const auto beats = [this, &run](const std::string& name, bool sameLevel) {
        std::optional<GhostRun> kept = store_.load(name);
        return !kept || (sameLevel && kept->seed != run.seed) || run.distance > kept->distance;
    };
    if (const std::string name = ghostName(); !name.empty() && beats(name, true)) store_.save(name, run);
    // One best over all levels, so seeds are not compared.
    if (beats("best", false)) store_.save("best", run);
}

bool RunBook::keepLast() {
    if (!last_) return false;
    // Replaces the kept run without comparing distances; ghost() and finish() then use it under
    // this name.
    store_.save("kept", *last_);
    level_ = Level::Kept;
    seed_ = last_->seed;
    day_.clear();
    return true;
}

void RunBook::watchLast() {
    if (last_) watch({last_->seed, last_->script}, last_->stepPhase);
}

std::optional<float> RunBook::bestOn(const std::string& day) {
    std::optional<GhostRun> run = store_.load(RunStore::dayName(day));
    if (!run) return std::nullopt;
    return run->distance;
}
