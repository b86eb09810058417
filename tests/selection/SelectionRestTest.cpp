/*
 * Opens the Customize scene on the default content and steps it until no rigid body of any jelly
 * is awake, then checks how many frames that took.
 */
#include "Backends.h"
#include "Runtime.h"
#include "jelly/JellyObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The row of players rests on the screen's ground: the phone must spend nothing on it.
TEST(SelectionRestTest, EveryJellyOfTheRowIsAsleepWithinTwoSecondsOfTheScreenOpening) {
    RuntimeOptions options;
    options.headless = true;
    options.inMemorySettings = true;
    options.seed = 1;
    Runtime runtime(options);
    Backends backends;
    std::string error;
    ASSERT_TRUE(installBackends(runtime, BackendOptions{}, backends, error)) << error;
    ASSERT_TRUE(runtime.startScene("Customize"));
    // -1 means not counted yet; a start at 0 would end the loop before its first frame.
    int frames = 0, awake = -1;
    // Gives up after 600 frames, ten seconds, so a row that never sleeps fails the test rather
    // than hanging it.
    for (; frames < 600 && awake != 0; ++frames) {
        runtime.run(1);
        awake = 0;
        for (JellyObject* jelly : qv::findObjectsOfType<JellyObject>())
            for (qv::Rigidbody2D* body : jelly->gameObject().getComponentsInChildren<qv::Rigidbody2D>())
                awake += body->isAwake();
    }
    // Without jellies the count would be 0 after one frame and the checks below would pass on an
    // empty screen.
    ASSERT_FALSE(qv::findObjectsOfType<JellyObject>().empty());
    EXPECT_EQ(awake, 0);
    EXPECT_LE(frames, 120) << "asleep only after " << frames << " frames";
}

}  // namespace
