#include "GameFixture.h"
#include "Runtime.h"
#include "audio/Vibration.h"
#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "jelly/JellyObjectCollision_Custom.h"
#include "platform/input/Vibrator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/CountingVibrator.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// The real Game scene; the jelly is killed by a spike where it rests at the start.
class GameOverMomentTest : public ::testing::Test, public HeadlessGame {
protected:
    GameOverMomentTest() : HeadlessGame(realContent()) {
        start("Game");
        runtime.run(120);  // dropped on to the start, at rest
    }

    void die() {
        qv::GameObject* spike = qv::GameObject::create("Spike");
        spike->setTag("hazard");
        qv::Collision2D hit;
        hit.gameObject = spike;
        GameManager::Instance()->player()->getComponent<JellyObjectCollision_Custom>()->onCollisionEnter2D(hit);
    }

    static bool panelShown() {
        const qv::GameObject* panel = qv::find("GameOverPanel");
        return panel && panel->activeInHierarchy();
    }
    static std::string title() { return qv::find("Title")->getComponent<qv::Text>()->text; }
    /// Where the game-over card stands: 0 in its place, below it while it slides in.
    static float cardHeight() {
        return qv::find("GameOverPanel")->transform().find("Panel")->gameObject().getComponent<qv::RectTransform>()->anchoredPosition.y;
    }
    static int particles() { return GameManager::Instance()->player()->getComponent<qv::ParticleSystem>()->particleCount(); }
};

TEST_F(GameOverMomentTest, ADeathHoldsTheWorldThenThePanelComesAboutHalfASecondLater) {
    die();
    EXPECT_EQ(GameManager::Instance()->State, GameManager::States::GAMEOVER);
    runtime.run(3);  // 0.05 s
    EXPECT_EQ(qv::Time::timeScale(), 0.f) << "the moment of the hit is not held";
    runtime.run(9);  // 0.2 s
    EXPECT_EQ(qv::Time::timeScale(), 1.f);
    runtime.run(18);  // 0.5 s
    EXPECT_FALSE(panelShown()) << "the panel covers the burst";
    runtime.run(30);  // 1 s
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(title(), "Game Over") << "the first game has no record to beat";
}

// The panel's labels are made while it is hidden, their texts as the game's end set them (the
// distance, the bonus), so the frame the panel opens in rasterises none; and what was made is
// what the panel draws, not made again at another size.
TEST_F(GameOverMomentTest, ThePanelsLabelsAreMadeBeforeItOpensAsItDrawsThem) {
    die();
    runtime.run(30);  // 0.5 s: the panel still hidden
    ASSERT_FALSE(panelShown());
    qv::GameObject* canvas = qv::find("UICanvas");
    ASSERT_NE(canvas, nullptr);
    const float scale = canvas->getComponent<qv::Canvas>()->scaleFactor();
    qv::Transform* panel = canvas->transform().find("GameOverPanel");
    ASSERT_NE(panel, nullptr);
    const std::vector<qv::Text*> labels = panel->gameObject().getComponentsInChildren<qv::Text>(true);
    ASSERT_GE(labels.size(), 8u);
    for (qv::Text* label : labels) EXPECT_FALSE(label->prepare(scale)) << "not made yet: " << label->text;
    runtime.run(30);
    ASSERT_TRUE(panelShown());
    for (qv::Text* label : labels) EXPECT_FALSE(label->prepare(scale)) << "drawn from another raster: " << label->text;
}

// The same death with calm mode off and on: calm keeps the world moving, throws a third of the
// burst, does not buzz, and the card appears in its place instead of sliding up.
TEST_F(GameOverMomentTest, ACalmDeathHoldsNothingThrowsFewerParticlesAndSlidesNoCard) {
    struct Case {
        bool calm;
        float timeScaleAfterAFrame;
        int burst;
        size_t buzzes;
    };
    for (const Case& c : {Case{false, 0.f, 30, 1}, Case{true, 1.f, 11, 0}}) {
        SCOPED_TRACE(c.calm ? "calm" : "not calm");
        CountingVibrator motor;
        runtime.provide<qv::Vibrator>(&motor);
        EXPECT_TRUE(runtime.startScene("Game"));
        runtime.run(120);
        writeSetting(SettingsKeys::calmMode, c.calm ? 1 : 0);
        const int before = particles();
        motor.buzzes.clear();  // the landing's
        die();
        EXPECT_EQ(particles() - before, c.burst);
        EXPECT_EQ(motor.buzzes.size(), c.buzzes);
        runtime.run(1);
        EXPECT_EQ(qv::Time::timeScale(), c.timeScaleAfterAFrame);
        runtime.run(39);  // 0.67 s: the card has just come
        ASSERT_TRUE(panelShown());
        if (c.calm) EXPECT_EQ(cardHeight(), 0.f) << "a calm card slides";
        else EXPECT_LT(cardHeight(), -100.f) << "the card does not slide in";
        runtime.provide<qv::Vibrator>(nullptr);
    }
}

TEST_F(GameOverMomentTest, BeatingTheRecordSaysSoOnThePanelAndMatchingItDoesNot) {
    struct Case {
        float record;
        const char* title;
    };
    // The jelly rests at about x 0: a record below that is beaten, one above it is not.
    for (const Case& c : {Case{-5.f, "New best!"}, Case{30.f, "Game Over"}}) {
        SCOPED_TRACE(c.title);
        EXPECT_TRUE(runtime.startScene("Game"));
        runtime.run(120);
        writeSetting(SettingsKeys::maxDistance, c.record);
        // A record below 0 is raised to 0 by the game; the jelly stands a little past it.
        GameManager::Instance()->player()->transform().setPosition({2.f, 0.5f, 0.f});
        die();
        runtime.run(60);
        EXPECT_EQ(title(), c.title);
    }
}

}  // namespace
