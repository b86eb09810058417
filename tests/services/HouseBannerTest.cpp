#include "flow/GameFixture.h"
#include "flow/SceneSwitcher.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/BannerStrip.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/ScreenGame.h"

#include <gtest/gtest.h>

#include <string>

// The desktop's house banner in the game's own scenes, with the game's own backends: where it
// sits against the game's labels, and what a scene change does to it.
namespace {

// Long enough for a first banner load (half a second) to answer.
constexpr int kLoadFrames = 36;

qv::GameObject* liveObject(const std::string& name) {
    for (qv::GameObject* o : qv::allObjects())
        if (o->name() == name && o->activeInHierarchy()) return o;
    return nullptr;
}

/// The strip's rectangle in screen pixels (bottom-left origin), or none when it is not on screen.
const qv::RectTransform* bannerBack() {
    qv::GameObject* strip = liveObject(qv::BannerStrip::kObjectName);
    if (!strip) return nullptr;
    qv::Transform* back = strip->transform().find("Back");
    return back ? back->gameObject().getComponent<qv::RectTransform>() : nullptr;
}

TEST(HouseBannerTest, TheRunningDistanceStaysClearOfTheBannerAtEveryAspect) {
    struct Case {
        const char* name;
        int width, height;
        float pixelRatio;
    };
    const Case cases[] = {
        {"4:3", 960, 720, 0.f},           {"4:3 tablet", 1024, 768, 0.f},  {"4:3 large", 2048, 1536, 0.f},
        {"16:10", 1152, 720, 0.f},        {"16:9", 1280, 720, 0.f},        {"16:9 large", 1920, 1080, 0.f},
        {"19.5:9", 2340, 1080, 0.f},      {"21:9", 1680, 720, 0.f},        {"21:9 large", 2520, 1080, 0.f},
        {"phone 740x360", 2220, 1080, 3.f}, {"phone 915x412", 2402, 1081, 2.625f},
    };
    for (const char* scene : {"Game", "Course"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(scene) + " at " + c.name);
            ScreenGame game(realContent(), c.width, c.height, c.pixelRatio);
            game.start(scene);
            game.runtime.run(kLoadFrames);
            qv::GameObject* label = qv::find("DistanceLabel");
            ASSERT_NE(label, nullptr);
            auto* text = label->getComponent<qv::Text>();
            text->text = "8888.8m";  // the widest it gets
            const qv::Vec2 screen{static_cast<float>(qv::Screen::width()), static_cast<float>(qv::Screen::height())};
            qv::UiSystem::layout(screen);
            const qv::RectTransform* back = bannerBack();
            ASSERT_NE(back, nullptr) << "no banner on the screen";
            const qv::Rect strip = back->worldRect();
            EXPECT_NEAR(strip.y + strip.height, screen.y, 1.f) << "the banner is not along the top";
            // The text as drawn: its own height, centred in its element.
            const qv::Rect element = label->getComponent<qv::RectTransform>()->worldRect();
            const float scale = label->getComponentInParent<qv::Canvas>()->scaleFactor();
            const float textTop = element.y + element.height * 0.5f + text->preferredSize().y * scale * 0.5f;
            EXPECT_LE(textTop, strip.y) << "the banner covers the top " << textTop - strip.y << " px of the distance";
        }
}

bool contains(const qv::Rect& outer, const qv::Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
           outer.y + outer.height >= inner.y + inner.height;
}

/// True when the scene-change cover hides the whole top strip where the banner goes.
bool coverHidesTheTop() {
    qv::Transform* cover = SceneSwitcher::Instance()->transform().find("Image");
    if (!cover || !cover->gameObject().activeInHierarchy()) return false;
    const float w = static_cast<float>(qv::Screen::width()), h = static_cast<float>(qv::Screen::height());
    const float strip = qv::BannerStrip::heightInPixels({w, h});
    return contains(cover->gameObject().getComponent<qv::RectTransform>()->worldRect(), {0.f, h - strip, w, strip});
}

// The banner is the app's, not the scene's: from the moment the cover opens on the next game
// it is there, and it stays; it neither leaves the new scene's top bare nor pops in over it.
TEST(HouseBannerTest, AfterASceneChangeTheBannerIsThereAsSoonAsTheCoverOpens) {
    const struct {
        const char* name;
        const char* via;  // a scene between, or none
    } cases[] = {{"a restart", nullptr}, {"back from the menu", "Main"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenGame game(realContent(), 1280, 720, 0.f);
        game.start("Game");
        game.runtime.run(kLoadFrames);
        ASSERT_NE(bannerBack(), nullptr) << "no banner in the first game";
        if (c.via) {
            SceneSwitcher::Instance()->ChangeScene(c.via);
            game.runtime.run(120);
            ASSERT_EQ(qv::SceneManager::activeSceneName(), c.via);
        }
        SceneSwitcher::Instance()->ChangeScene("Game");
        int bare = 0, checked = 0;
        for (int frame = 0; frame < 150; ++frame) {
            game.runtime.run(1);
            if (qv::SceneManager::activeSceneName() != "Game" || coverHidesTheTop()) continue;
            ++checked;
            if (!bannerBack()) ++bare;
        }
        EXPECT_GT(checked, 60) << "the cover never opened";
        EXPECT_EQ(bare, 0) << "frames of the new game with its top bare";
    }
}

}  // namespace
