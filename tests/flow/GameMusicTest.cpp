/*
 * Follows the music's volume through the states of a game and a change of scene. A state change or
 * a scene switch sets the fade target at once, and the volume reaches it over the next frames. The
 * tests therefore read fadeTarget() straight after the action, and the volume and its stored
 * setting once the fade has had time to finish.
 */
#include "GameFixture.h"
#include "audio/MusicManager.h"
#include "flow/GameManager.h"
#include "flow/SceneSwitcher.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using States = GameManager::States;

class GameMusicTest : public GameFixture {
protected:
    MusicManager& music() { return *MusicManager::Instance(); }
    /// Lets a fade run out (fades step per frame, also while the game is paused).
    void settle() { step(40); }
};

TEST_F(GameMusicTest, EachStateFadesTheMusicToItsLevel) {
    loadScene("Game");
    step(1);
    GameManager& gm = *GameManager::Instance();
    EXPECT_EQ(music().gameObject().name(), "MusicManager");  // made from its template
    struct Case {
        const char* name;
        std::function<void()> act;
        float level;
    };
    // The order matters, as each case starts from the state the one before it left: the second
    // PauseMethod call is the one that resumes play.
    const Case cases[] = {
        {"play after Begin", [] {}, 0.5f},
        {"pause", [&] { gm.PauseMethod(); }, 0.1f},
        {"unpause", [&] { gm.PauseMethod(); }, 0.5f},
        {"game over", [&] { gm.SetState(States::GAMEOVER); }, 0.f},
        {"game over again changes nothing", [&] { gm.SetState(States::GAMEOVER); }, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(music().fadeTarget(), c.level);
        settle();
        EXPECT_EQ(music().volume(), c.level);
        EXPECT_EQ(settings->getFloat("Music_volume"), c.level);
    }
}

TEST_F(GameMusicTest, AStateSetAgainLeavesARunningFadeAlone) {
    loadScene("Game");
    step(1);
    GameManager& gm = *GameManager::Instance();
    settle();
    // 0.9 is no state's level, so a repeated PLAY that started its fade again would show as 0.5.
    music().FadeVolume(0.9f);
    gm.SetState(States::PLAY);
    EXPECT_EQ(music().fadeTarget(), 0.9f);
}

TEST_F(GameMusicTest, AChangeOfSceneFadesTheMusicOutBeforeTheNewSceneLoads) {
    loadScene("Game");
    step(1);
    settle();
    ASSERT_EQ(music().volume(), 0.5f);
    SceneSwitcher::Instance()->ChangeScene("Main");
    EXPECT_EQ(music().fadeTarget(), 0.f);
    step(12);  // the cover needs 50 frames to close; the music is out long before
    EXPECT_EQ(music().volume(), 0.f);
    EXPECT_EQ(settings->getFloat("Music_volume"), 0.f);
}

}  // namespace
