/*
 * Plays the game's own content headless from the menu into the "Course" scene and on to a death
 * there. It checks that the course has its rows but none of the level's pieces, and that the
 * game-over panel's restart button brings up a new, running game in the same scene.
 */
#include "GameFixture.h"
#include "Runtime.h"
#include "flow/GameManager.h"
#include "flow/GoToSceneButton.h"
#include "platform/content/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "support/HeadlessGame.h"
#include "world/LevelMaker.h"
#include "world/platformerHazardManager.h"

#include <gtest/gtest.h>

namespace {

// Matches by the scene a button leads to, not by its object name; the first match wins, and null
// means no button leads there.
qv::Button* buttonTo(const std::string& scene) {
    for (GoToSceneButton* b : qv::findObjectsOfType<GoToSceneButton>())
        if (b->SceneName == scene) return b->gameObject().getComponent<qv::Button>();
    return nullptr;
}

TEST(CourseSceneTest, TheMenusCourseButtonLeadsToACourseWithoutTheLevelWhereADeathRestarts) {
    qv::Log::Capture log;
    HeadlessGame game(realContent());
    game.start("Main");
    Runtime& runtime = game.runtime;
    runtime.run(2);
    qv::Button* course = buttonTo("Course");
    ASSERT_NE(course, nullptr);
    course->click();
    runtime.run(60);  // the cover loads the course half-way through
    ASSERT_EQ(qv::SceneManager::activeSceneName(), "Course");
    ASSERT_EQ(GameManager::Instance()->State, GameManager::States::PLAY);

    // The rows are there; the level's random pieces are not.
    auto* rows = qv::findObjectOfType<platformerHazardManager>();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->transform().children().size(), 199u);
    EXPECT_TRUE(LevelMaker::Instance()->pieces().empty());

    // Spikes where the jelly comes down end the run the way the game's do.
    qv::instantiate(*qv::Resources::loadTemplate("course/Spike"), qv::Vec3{0.f, 0.f, 0.f}, 0.f, nullptr);
    runtime.run(240);
    // A handle, not a pointer, so that after the restart it can be asked whether the first game is
    // gone; the scene name alone is the same before and after.
    qv::Handle<GameManager> first = GameManager::Instance();
    ASSERT_EQ(first->State, GameManager::States::GAMEOVER);

    // Looked for under this panel only, as a search by name could find another panel's
    // RestartButton.
    qv::GameObject* restart = nullptr;
    for (qv::Transform* t : qv::find("GameOverPanel")->transform().find("Panel")->children())
        if (t->gameObject().name() == "RestartButton") restart = &t->gameObject();
    ASSERT_NE(restart, nullptr);
    restart->getComponent<qv::Button>()->click();
    runtime.run(120);
    EXPECT_FALSE(first);
    EXPECT_EQ(qv::SceneManager::activeSceneName(), "Course");
    EXPECT_EQ(GameManager::Instance()->State, GameManager::States::PLAY);
}

}  // namespace
