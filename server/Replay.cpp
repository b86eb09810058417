#include "Replay.h"

#include "Backends.h"
#include "Runtime.h"
#include "core/SettingsKeys.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Log.h"
#include "services/LeaderBoardRunSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

namespace {
constexpr const char* kGameScene = "Game";
}  // namespace

std::int64_t boardScore(float distance) {
    // The same float arithmetic as the game's own report of a record, so both agree to the bit.
    return static_cast<std::int64_t>(std::max(distance, 0.f) * 100.f);
}

ReplayOutcome replayInProcess(std::uint32_t seed, const std::string& scriptPath, const std::string& contentDir,
                              double maxSeconds) {
    ReplayOutcome outcome;
    RuntimeOptions options;
    options.headless = true;
    options.contentDir = contentDir;
    options.inMemorySettings = true;  // a fresh player's state, and nothing written anywhere
    options.seed = seed;
    auto runtime = std::make_unique<Runtime>(options);
    if (!runtime->ready()) {
        outcome.why = "the board's content folder cannot be used";
        return outcome;
    }
    BackendOptions backendOptions;
    backendOptions.inputScript = scriptPath;
    Backends backends;
    std::string error;
    if (!installBackends(*runtime, backendOptions, backends, error)) {
        outcome.why = error;
        return outcome;
    }
    // A game recorded from its own load (after a restart) starts in the game's scene; no other
    // scene is a game that counts on the board.
    const std::string& first = runtime->scenes().names().front();
    std::unique_ptr<qv::ScriptedInput> script = qv::ScriptedInput::load(scriptPath);
    const std::string scene = script && !script->startScene().empty() ? script->startScene() : first;
    if (scene != first && scene != kGameScene) {
        outcome.why = "a run starts in the menu or the game, not in " + scene;
        return outcome;
    }
    // The run is played with the settings it was played with, over a fresh player's.
    if (script) LeaderBoardRunSettings::apply(script->settings(), runtime->settings());
    if (!runtime->startScene(scene)) {
        outcome.why = "the first scene cannot be loaded";
        return outcome;
    }
    // The game stores the game's total distance at the moment the jelly dies, and only then.
    const std::string& key = SettingsKeys::distance.name;
    // A 120 Hz run has twice the frames of a 60 Hz one in the same minutes of play.
    const int maxFrames = script ? script->framesWithin(maxSeconds, qv::Engine::Options{}.fixedFrameSeconds)
                                 : static_cast<int>(maxSeconds / qv::Engine::Options{}.fixedFrameSeconds);
    outcome.frames = runtime->run(std::max(maxFrames, 1), [&] { return runtime->settings().hasKey(key); });
    if (!runtime->settings().hasKey(key)) {
        outcome.kind = ReplayOutcome::Kind::NoGameOver;
        return outcome;
    }
    outcome.kind = ReplayOutcome::Kind::GameOver;
    outcome.distance = runtime->settings().getFloat(key);
    outcome.score = boardScore(outcome.distance);
    return outcome;
}

std::string outcomeToJson(const ReplayOutcome& outcome) {
    static const char* const kinds[] = {"gameOver", "noGameOver", "failed"};
    nlohmann::json j = {{"kind", kinds[static_cast<int>(outcome.kind)]},
                        {"frames", outcome.frames},
                        {"distance", outcome.distance},
                        {"score", outcome.score},
                        {"why", outcome.why}};
    return j.dump();
}

ReplayOutcome outcomeFromJson(const std::string& line) {
    ReplayOutcome outcome;
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j["kind"].is_string() || !j["frames"].is_number_integer() ||
        !j["distance"].is_number() || !j["score"].is_number_integer() || !j["why"].is_string()) {
        outcome.why = "the replay process gave no result";
        return outcome;
    }
    const std::string kind = j["kind"];
    outcome.kind = kind == "gameOver"     ? ReplayOutcome::Kind::GameOver
                   : kind == "noGameOver" ? ReplayOutcome::Kind::NoGameOver
                                          : ReplayOutcome::Kind::Failed;
    outcome.frames = j["frames"];
    outcome.distance = j["distance"];
    outcome.score = j["score"];
    outcome.why = j["why"];
    return outcome;
}
