#include "Runtime.h"
#include "audio/MusicController.h"
#include "audio/MusicManager.h"
#include "flow/GameFixture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace {

// Every scene of the game sets its own music level through its MusicController (the menus
// louder than play). In the menus nothing else fades the music, so without the controller's
// fade they would keep whatever level the channel started at.
TEST(MusicControllerTest, EachSceneFadesTheMusicToItsControllersLevel) {
    for (const char* scene : {"Main", "Customize", "Course", "Game"}) {
        SCOPED_TRACE(scene);
        Runtime runtime(realContent());
        ASSERT_TRUE(runtime.startScene(scene));
        runtime.run(60);
        qv::GameObject* controller = qv::find("MusicController");
        ASSERT_NE(controller, nullptr);
        const float level = controller->getComponent<MusicController>()->Volume;
        ASSERT_NE(MusicManager::Instance(), nullptr);
        EXPECT_FLOAT_EQ(MusicManager::Instance()->volume(), level);
        EXPECT_FLOAT_EQ(MusicManager::Instance()->fadeTarget(), level);
    }
}

}  // namespace
