#include "jelly/JellyObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "selection/ArrangePlayers.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

namespace {

// The row of players rests on the screen's ground: the phone must spend nothing on it. The row
// is built over the screen's first frames, so the two seconds count from its last jelly.
TEST(SelectionRestTest, EveryJellyOfTheRowIsAsleepWithinTwoSecondsOfTheWholeRowStanding) {
    HeadlessGame game(HeadlessGame::options(1));
    game.start("Customize");
    const ArrangePlayers* row = qv::findObjectOfType<ArrangePlayers>();
    ASSERT_NE(row, nullptr);
    int frames = 0, awake = -1, standing = -1;
    for (; frames < 600 && awake != 0; ++frames) {
        game.runtime.run(1);
        if (standing < 0 && row->rowComplete()) standing = frames;
        awake = 0;
        for (JellyObject* jelly : qv::findObjectsOfType<JellyObject>())
            for (qv::Rigidbody2D* body : jelly->gameObject().getComponentsInChildren<qv::Rigidbody2D>())
                awake += body->isAwake();
    }
    ASSERT_FALSE(qv::findObjectsOfType<JellyObject>().empty());
    EXPECT_EQ(awake, 0);
    ASSERT_GE(standing, 0);
    EXPECT_LE(frames - standing, 120) << "asleep only " << frames - standing << " frames after the row stood";
}

}  // namespace
