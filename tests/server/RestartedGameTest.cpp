#include "BoardHarness.h"
#include "Replay.h"
#include "Runtime.h"
#include "core/SettingsKeys.h"
#include "platform/input/GameSeeds.h"
#include "flow/GameManager.h"
#include "platform/input/InputRecorder.h"
#include "platform/scene/Time.h"
#include "support/Flings.h"
#include "support/HeadlessGame.h"
#include "support/QueuedInput.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

namespace {

struct Game {
    std::uint32_t seed = 0;
    std::string script;
    float distance = 0.f;
};

// The playthrough's first game to its Restart, then a second game played as a player would,
// full throws from wherever the jelly rests until it dies (the level is the new seed's own);
// the second game and what the recorder kept of it.
Game playSecondGame(const std::string& scriptPath) {
    BackendOptions backendOptions;
    backendOptions.inputScript = scriptPath;
    HeadlessGame headless(HeadlessGame::options(1), backendOptions);
    Runtime& runtime = headless.runtime;
    headless.start("Main");
    const std::string& key = SettingsKeys::distance.name;
    runtime.run(12000, [&] { return runtime.settings().hasKey(key); });
    EXPECT_TRUE(runtime.settings().hasKey(key)) << "the first game did not end";
    runtime.settings().deleteKey(key);
    // The Restart is pressed at frame 2500 and the game loads again some 90 frames later.
    runtime.run(2700 - qv::Time::frameCount());
    for (int throwNo = 0; throwNo < 40 && !runtime.settings().hasKey(key); ++throwNo) {
        GameManager* game = qv::findObjectOfType<GameManager>();
        if (!game || !game->player()) break;
        fling(runtime, headless.input, *game->player());
        runtime.run(300, [&] { return runtime.settings().hasKey(key); });
    }
    EXPECT_TRUE(runtime.settings().hasKey(key)) << "the second game did not end";
    Game game{headless.backends.recorder->gameSeed(), headless.backends.recorder->gameScript(), runtime.settings().getFloat(key)};
    EXPECT_EQ(game.seed, runtime.engine().service<qv::GameSeeds>()->currentSeed());
    return game;
}

// The playthrough with every frame of its first 6000 lasting another time (120 to 30 Hz), as a
// window's or a browser's frames do.
std::string unevenPlaythrough() {
    const double steps[] = {1.0 / 120, 1.0 / 60, 1.0 / 48, 1.0 / 90, 1.0 / 30};
    std::istringstream lines(playthrough());
    std::string out, line;
    int frame = 0;
    auto stepsUpTo = [&](int last) {
        for (; frame <= last; ++frame) out += std::to_string(frame) + " dt " + std::to_string(steps[frame * 7 % 5]) + "\n";
    };
    while (std::getline(lines, line)) {
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) stepsUpTo(std::stoi(line));
        out += line + "\n";
    }
    stepsUpTo(5999);
    return out;
}

// A game begun by Restart has its own seed and its own script from its load: the board's
// replay of that script alone, from the game's scene, ends where the game ended, at 60 Hz and
// at uneven frame times (where the frames before the Restart leave part of a physics step).
TEST(RestartedGameTest, AGameAfterARestartVerifiesAlone) {
    TempFolder files;
    writeFile(files / "uneven.input", unevenPlaythrough());
    for (const std::string& script :
         {std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/playthrough.input", (files / "uneven.input").string()}) {
        SCOPED_TRACE(script);
        const Game game = playSecondGame(script);
        EXPECT_NE(game.seed, 1u);
        EXPECT_EQ(game.script.rfind("scene Game\n", 0), 0u) << game.script.substr(0, 200);
        EXPECT_EQ(game.script.find(" up 496 193"), std::string::npos) << "the first game's Restart is in the second";

        const ReplayOutcome outcome = gameVerifier()->replay(game.seed, game.script);
        EXPECT_EQ(outcome.kind, ReplayOutcome::Kind::GameOver) << outcome.why;
        EXPECT_EQ(outcome.score, boardScore(game.distance));
        // Far past the start piece, through pieces the new seed drew.
        EXPECT_GT(outcome.score, 5000);
    }
}

}  // namespace
