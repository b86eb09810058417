#include "Runtime.h"
#include "flow/GameFixture.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/LeaderboardScreen.h"
#include "platform/services/RewardedVideoScreen.h"
#include "platform/services/ShareSheetScreen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The services' own screens (the bonus video, the board, the share sheet) drawn over the game
// on phones held sideways: each of their controls takes a finger and stays on the screen, each
// label is big enough to read, in the device's independent pixels.
namespace {

struct Phone {
    int width, height;
    float pixelRatio;
};
const Phone kPhones[] = {{2220, 1080, 3.f}, {2402, 1081, 2.625f}, {1920, 1080, 3.f}, {2400, 1080, 2.75f}};
constexpr float kMinControlPoints = 48.f;
constexpr float kMinTextPoints = 12.f;

/// Opens the screen on each phone (it may lay itself out for the screen it opens on) and
/// measures what it draws.
void expectFingerSizedOnPhones(Runtime& runtime, const std::function<qv::GameObject*()>& open, const std::string& what) {
    for (const Phone& p : kPhones) {
        SCOPED_TRACE(what + " at " + std::to_string(p.width) + "x" + std::to_string(p.height) + ", pixel ratio " +
                     std::to_string(p.pixelRatio));
        qv::Screen::setSize(p.width, p.height);
        qv::Screen::setPixelRatio(p.pixelRatio);
        qv::GameObject* root = open();
        ASSERT_NE(root, nullptr);
        auto* canvas = root->getComponent<qv::Canvas>();
        ASSERT_NE(canvas, nullptr);
        qv::UiSystem::layout({static_cast<float>(p.width), static_cast<float>(p.height)});
        int controls = 0;
        for (qv::Graphic* g : qv::UiSystem::graphicsInDrawOrder(*canvas)) {
            const qv::GameObject& o = g->gameObject();
            const qv::Rect r = o.getComponent<qv::RectTransform>()->worldRect();
            if (o.getComponent<qv::Selectable>()) {
                ++controls;
                EXPECT_GE(r.width / p.pixelRatio, kMinControlPoints - 0.5f) << o.name() << " is too narrow for a finger";
                EXPECT_GE(r.height / p.pixelRatio, kMinControlPoints - 0.5f) << o.name() << " is too low for a finger";
                EXPECT_TRUE(r.x >= -1.f && r.y >= -1.f && r.x + r.width <= p.width + 1.f && r.y + r.height <= p.height + 1.f)
                    << o.name() << " leaves the screen";
            }
            if (auto* text = o.getComponent<qv::Text>(); text && !text->text.empty()) {
                EXPECT_GE(static_cast<float>(text->fontSize) * canvas->scaleFactor() / p.pixelRatio, kMinTextPoints - 0.05f)
                    << "\"" << text->text << "\" is too small to read";
            }
        }
        EXPECT_GT(controls, 0) << "nothing to press";
        qv::destroy(root);
        runtime.run(1);
    }
    qv::Screen::setPixelRatio(0.f);
    qv::Screen::setSize(1280, 720);
}

class OverlaysOnPhonesTest : public ::testing::Test {
protected:
    OverlaysOnPhonesTest() {
        EXPECT_TRUE(runtime.startScene("Game"));
        runtime.run(2);
    }
    Runtime runtime{realContent()};
};

TEST_F(OverlaysOnPhonesTest, TheBonusVideosCloseButtonTakesAFinger) {
    qv::RewardedVideoScreen video;
    expectFingerSizedOnPhones(
        runtime, [&video] {
            video.open([] {});
            video.play(5.f, 5.f);  // the countdown over: the close button is the way out
            return qv::find(qv::RewardedVideoScreen::kObjectName);
        },
        "the bonus video");
}

TEST_F(OverlaysOnPhonesTest, TheBoardTakesAFinger) {
    std::vector<std::string> rows;
    for (int i = 1; i <= 10; ++i) rows.push_back(std::to_string(i) + ".  8888.88 m");
    expectFingerSizedOnPhones(runtime, [&rows] { return qv::LeaderboardScreen::show("Distance", rows, "8888.88 m"); }, "the board");
}

// The online boards with a Watch beside each of the ten runs, and names as long as the board
// lets them be.
TEST_F(OverlaysOnPhonesTest, TheOnlineBoardsWatchButtonsTakeAFinger) {
    std::vector<qv::LeaderboardScreen::Board> boards{{"World", {}}, {"Today", {}}};
    for (int i = 1; i <= 10; ++i)
        for (auto& board : boards) board.entries.push_back({i, "Twenty letters long!", "8888.88 m", [] {}});
    expectFingerSizedOnPhones(
        runtime, [&boards] { return qv::LeaderboardScreen::showBoards("Best distances", boards, "#8888  8888.88 m"); },
        "the online boards");
}

TEST_F(OverlaysOnPhonesTest, TheShareSheetTakesAFinger) {
    expectFingerSizedOnPhones(
        runtime, [] {
            return qv::ShareSheetScreen::show({"Check out Quivvle", "/home/player/.local/share/Quivvle/Quivvle/ShareImage.png",
                                               "https://example.org", "#Quivvle"},
                                              {[] {}, [] {}});
        },
        "the share sheet");
}

}  // namespace
