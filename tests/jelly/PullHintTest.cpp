#include "flow/GameFixture.h"
#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "jelly/JellyObjectPuller.h"
#include "jelly/PullHint.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/OverlayParts.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/RectTransform.h"

#include "platform/render/Screen.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// The game's own content with the standard backends and a data folder that outlives a run.
class PullHintTest : public ::testing::Test {
protected:
    std::unique_ptr<HeadlessGame> boot() {
        auto game = std::make_unique<HeadlessGame>(realContent(data.string()));
        game->start("Game");
        return game;
    }

    static qv::Vec2 screenOf(const qv::GameObject& o) {
        const qv::Rect r = o.getComponent<qv::RectTransform>()->worldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }

    TempFolder folder;
    std::filesystem::path data = folder.path();
};

TEST_F(PullHintTest, AFirstGameShowsTheFingerOnTheJellyUntilTheFirstPullAndNeverAgain) {
    {
        auto game = boot();
        game->runtime.run(20);  // still dropping on to the start
        EXPECT_EQ(qv::OverlayParts::findOpen(PullHint::kObjectName), nullptr);
        game->runtime.run(130);
        qv::GameObject* hint = qv::OverlayParts::findOpen(PullHint::kObjectName);
        ASSERT_NE(hint, nullptr) << "no hint on the resting jelly";
        qv::GameObject* player = GameManager::Instance()->player();
        const qv::Vec3 jelly = qv::Camera::main()->worldToScreenPoint(player->transform().position());
        // Over a showing the finger presses on the jelly and is dragged well back from it, under
        // the words above the jelly.
        float nearest = 1e9f, farthest = 0.f;
        for (int f = 0; f < 140; ++f) {
            game->runtime.run(1);
            const float d = qv::Vec2::distance(screenOf(hint->transform().find("Finger")->gameObject()), jelly.xy());
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
        }
        EXPECT_LT(nearest, 10.f);
        EXPECT_GT(farthest, 150.f);
        const qv::Vec2 words = screenOf(hint->transform().find("Text")->gameObject());
        EXPECT_NEAR(words.x, jelly.x, 10.f);
        EXPECT_GT(words.y, jelly.y + 60.f);

        auto& puller = *player->getComponent<JellyObjectPuller>();
        puller.processTouch(jelly, 0);
        game->runtime.run(2);
        EXPECT_EQ(qv::OverlayParts::findOpen(PullHint::kObjectName), nullptr);
        EXPECT_EQ(readSetting(SettingsKeys::pullHintDone), 1);
    }
    auto again = boot();
    again->runtime.run(300);
    EXPECT_EQ(qv::OverlayParts::findOpen(PullHint::kObjectName), nullptr);
}

// The hint stands in its place from the very frame it appears, not first somewhere else and
// then snapping there, and its words are never cut by the screen's edge, at every supported
// shape of screen.
TEST_F(PullHintTest, TheHintIsInItsPlaceFromItsFirstFrameAndOnTheScreen) {
    for (const qv::Vec2 size : {qv::Vec2{1280.f, 720.f}, qv::Vec2{1024.f, 768.f}, qv::Vec2{1680.f, 720.f}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        qv::Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
        std::filesystem::remove_all(data);
        auto game = boot();
        qv::GameObject* hint = nullptr;
        for (int f = 0; f < 300 && !hint; ++f) {
            game->runtime.run(1);
            hint = qv::OverlayParts::findOpen(PullHint::kObjectName);
        }
        ASSERT_NE(hint, nullptr);
        auto wordsRect = [&] { return hint->transform().find("Text")->gameObject().getComponent<qv::RectTransform>()->worldRect(); };
        const qv::Rect first = wordsRect();
        game->runtime.run(5);
        const qv::Rect later = wordsRect();
        EXPECT_NEAR(first.x, later.x, 2.f) << "moved after its first frame";
        EXPECT_NEAR(first.y, later.y, 2.f) << "moved after its first frame";
        EXPECT_GE(later.x, 0.f) << "cut at the left";
        EXPECT_LE(later.x + later.width, size.x) << "cut at the right";
    }
    qv::Screen::setSize(1280, 720);
}

}  // namespace

