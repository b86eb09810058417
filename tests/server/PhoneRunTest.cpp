#include "BoardHarness.h"
#include "Backends.h"
#include "Replay.h"
#include "Runtime.h"
#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "platform/input/InputRecorder.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "support/Flings.h"
#include "support/HeadlessGame.h"
#include "support/QueuedInput.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// A 740 x 360 phone at two pixels a point, as a browser gives it; the page is later resized to
// 640 x 400 points (a browser's bar gone, the phone turned back another way).
constexpr qv::Screen::Shape kPhone{1480, 720, 2.f};
constexpr qv::Screen::Shape kResized{1280, 800, 2.f};
constexpr int kThrowsBeforeResize = 2;

struct PhoneGame {
    std::uint32_t seed = 0;
    std::string script;
    float distance = -1.f;
};

void tap(Runtime& runtime, QueuedInput& pointer, qv::Vec2 at) {
    pointer.pointer(qv::RawInput::Kind::PointerDown, at);
    runtime.run(1);
    pointer.pointer(qv::RawInput::Kind::PointerUp, at);
    runtime.run(1);
}

// The page's screen as the browser changes it: the canvas's pixels reach the game when it next
// draws, the ratio before the next frame.
void resize(Backends& backends, qv::Screen::Shape screen) {
    backends.render->device().setViewportSize(screen.width, screen.height);
    qv::Screen::setPixelRatio(screen.pixelRatio);
}

// A new player's first game from the menu's Play on the phone, full throws from wherever the
// jelly rests until it dies, the page resized after the first throws; what the recorder kept.
PhoneGame playOnAPhone() {
    BackendOptions backendOptions;
    backendOptions.width = kPhone.width;
    backendOptions.height = kPhone.height;
    HeadlessGame headless(HeadlessGame::options(1), backendOptions);
    Runtime& runtime = headless.runtime;
    Backends& backends = headless.backends;
    QueuedInput& pointer = headless.input;
    resize(backends, kPhone);
    headless.start("Main");
    runtime.run(60);
    qv::GameObject* play = qv::find("PlayButton");
    EXPECT_TRUE(play) << "no Play button on the menu";
    if (!play) return {};
    const qv::Rect button = play->getComponent<qv::RectTransform>()->worldRect();
    tap(runtime, pointer, {button.x + button.width / 2, button.y + button.height / 2});
    runtime.run(300);

    const std::string& key = SettingsKeys::distance.name;
    for (int throwNo = 0; throwNo < 40 && !runtime.settings().hasKey(key); ++throwNo) {
        GameManager* game = qv::findObjectOfType<GameManager>();
        if (!game || !game->player()) break;
        if (throwNo == kThrowsBeforeResize) {
            resize(backends, kResized);
            runtime.run(60);
        }
        fling(runtime, pointer, *game->player());
        runtime.run(300, [&] { return runtime.settings().hasKey(key); });
    }
    EXPECT_TRUE(runtime.settings().hasKey(key)) << "the phone's game did not end";
    EXPECT_EQ(qv::Screen::shape(), kResized);
    PhoneGame played{backends.recorder->gameSeed(), backends.recorder->gameScript()};
    if (runtime.settings().hasKey(key)) played.distance = runtime.settings().getFloat(key);
    return played;
}

std::string withoutScreenLines(const std::string& script, int keep) {
    std::istringstream lines(script);
    std::string out, line;
    for (int seen = 0; std::getline(lines, line);) {
        if (line.find(" screen ") != std::string::npos && seen++ >= keep) continue;
        out += line + "\n";
    }
    return out;
}

// The board replays a run on the screen it was played on, a size change during the game too:
// a phone's game ends where it ended. Played on the board's old 1280 x 720 screen, or without
// the resize, its touches land elsewhere and it does not.
TEST(PhoneRunTest, APhoneGameVerifiesOnItsOwnScreen) {
    const PhoneGame game = playOnAPhone();
    ASSERT_GE(game.distance, 0.f);
    EXPECT_EQ(game.script.rfind("0 screen 1480 720 2\n", 0), 0u) << game.script.substr(0, 200);
    EXPECT_NE(game.script.find(" screen 1280 800 2\n"), std::string::npos);

    struct Case {
        const char* name;
        std::string script;
        bool sameGameOver;
    };
    const Case cases[] = {
        {"as played", game.script, true},
        {"at 1280 x 720", withoutScreenLines(game.script, 0), false},
        {"without the resize", withoutScreenLines(game.script, 1), false},
    };
    const std::unique_ptr<ProcessVerifier> verifier = gameVerifier(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayOutcome outcome = verifier->replay(game.seed, c.script);
        const bool same = outcome.kind == ReplayOutcome::Kind::GameOver && outcome.score == boardScore(game.distance);
        EXPECT_EQ(same, c.sameGameOver) << outcome.why << " (" << outcome.score << " replayed, "
                                        << boardScore(game.distance) << " played)";
    }
}

}  // namespace
