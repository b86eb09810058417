#include "BoardHarness.h"
#include "Replay.h"
#include "Runtime.h"
#include "core/SettingsKeys.h"
#include "platform/input/GameSeeds.h"
#include "flow/GameManager.h"
#include "platform/input/InputRecorder.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "support/Flings.h"
#include "support/HeadlessGame.h"
#include "support/QueuedInput.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Game {
    std::uint32_t seed = 0;
    std::string script;
    float distance = 0.f;
    std::vector<qv::Vec2> bodies;  // where every body of the scene was at the game over
};

// Every body's place, in scene order: a moving platform a step early or late shows here even
// where the jelly never meets it.
std::vector<qv::Vec2> bodyPlaces() {
    std::vector<qv::Vec2> places;
    for (qv::Rigidbody2D* rb : qv::findObjectsOfType<qv::Rigidbody2D>()) places.push_back(rb->position());
    return places;
}

// The game's script played alone, from its own scene, in a process of its own as the board does.
std::vector<qv::Vec2> replayedBodies(const Game& game, const TempFolder& files) {
    writeFile(files / "game.input", game.script);
    BackendOptions backendOptions;
    backendOptions.inputScript = (files / "game.input").string();
    HeadlessGame headless(HeadlessGame::options(game.seed), backendOptions);
    headless.start("Game");
    const std::string& key = SettingsKeys::distance.name;
    headless.runtime.run(36000, [&] { return headless.runtime.settings().hasKey(key); });
    EXPECT_EQ(headless.runtime.settings().getFloat(key), game.distance);
    return bodyPlaces();
}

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
    Game game{headless.backends.recorder->gameSeed(), headless.backends.recorder->gameScript(), runtime.settings().getFloat(key),
              bodyPlaces()};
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
// at uneven frame times (where the frames before the Restart leave part of a physics step). Not
// only where the jelly died: every body, a moving platform the jelly never met too, is where the
// game left it (a clock carried over from the first game moved one a step early).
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
        const std::vector<qv::Vec2> replayed = replayedBodies(game, files);
        ASSERT_EQ(replayed.size(), game.bodies.size());
        for (std::size_t i = 0; i < replayed.size(); ++i)
            EXPECT_TRUE(replayed[i].x == game.bodies[i].x && replayed[i].y == game.bodies[i].y) << "body " << i;
    }
}

}  // namespace
