// A scene's first frame must not stall on what its load could have made: the pictures of its
// labels and the uploads of its textures come while the scene loads, before the cover opens.

#include "GameFixture.h"
#include "platform/render/RenderSystem.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

namespace {

struct Frame {
    int texturesCreated;
    int drawCalls;
};

/// The textures made by the first frame after the scene loads, and what it drew.
Frame firstFrame(HeadlessGame& game, const char* scene) {
    game.start(scene);
    const qv::DrawStats& stats = game.backends.render->device().stats();
    const int before = stats.texturesCreated;  // the device counts them over its life
    game.runtime.run(1);
    return {stats.texturesCreated - before, stats.drawCalls};
}

TEST(FirstFrameTest, AMenuLoadedFreshOrFromAGameMakesNoTextureInItsFirstFrame) {
    HeadlessGame game(realContent());
    const Frame fresh = firstFrame(game, "Main");
    EXPECT_GT(fresh.drawCalls, 0);
    EXPECT_EQ(fresh.texturesCreated, 0);
    // A game in between leaves its own labels and pictures behind; the menu's come back anew.
    firstFrame(game, "Game");
    game.runtime.run(60);
    const Frame again = firstFrame(game, "Main");
    EXPECT_GT(again.drawCalls, 0);
    EXPECT_EQ(again.texturesCreated, 0);
}

}  // namespace
