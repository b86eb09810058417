// A scene's first frame must not stall on what its load could have made: the pictures of its
// labels and the uploads of its textures come while the scene loads, before the cover opens.

#include "Backends.h"
#include "GameFixture.h"
#include "platform/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Frame {
    int texturesCreated;
    int drawCalls;
};

/// The textures made by the first frame after the scene loads, and what it drew.
Frame firstFrame(Runtime& runtime, Backends& backends, const char* scene) {
    EXPECT_TRUE(runtime.startScene(scene));
    const qv::DrawStats& stats = backends.render->device().stats();
    const int before = stats.texturesCreated;  // the device counts them over its life
    runtime.run(1);
    return {stats.texturesCreated - before, stats.drawCalls};
}

TEST(FirstFrameTest, AMenuLoadedFreshOrFromAGameMakesNoTextureInItsFirstFrame) {
    Runtime runtime(realContent());
    Backends backends;
    std::string error;
    ASSERT_TRUE(installBackends(runtime, BackendOptions{}, backends, error)) << error;
    const Frame fresh = firstFrame(runtime, backends, "Main");
    EXPECT_GT(fresh.drawCalls, 0);
    EXPECT_EQ(fresh.texturesCreated, 0);
    // A game in between leaves its own labels and pictures behind; the menu's come back anew.
    firstFrame(runtime, backends, "Game");
    runtime.run(60);
    const Frame again = firstFrame(runtime, backends, "Main");
    EXPECT_GT(again.drawCalls, 0);
    EXPECT_EQ(again.texturesCreated, 0);
}

}  // namespace
