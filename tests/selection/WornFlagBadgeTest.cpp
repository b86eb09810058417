/*
 * Boots the selection scene once per stored-player case and checks which flag carries the badge.
 * Where one is expected, the camera is then moved and the badge's screen position compared with
 * its jelly's.
 */
#include "SelectionFixture.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "selection/WornFlagBadge.h"

#include <gtest/gtest.h>

namespace {

class WornFlagBadgeTest : public SelectionFixture {};

TEST_F(WornFlagBadgeTest, TheBadgeStandsAboveTheWornFlagWhereverTheRowIsScrolled) {
    const struct {
        const char* name;
        const char* worn;  // stored player; null: none, the game wears south-korea
        const char* marked;  // null: no badge
    } cases[] = {
        {"fresh install", nullptr, "south-korea"},
        {"a chosen flag", "spain", "spain"},
        {"a stored player the row lacks", "atlantis", nullptr},
    };
    // Holds south-korea for the fresh install and leaves out atlantis, which the last case needs
    // absent.
    useFlags({"france", "south-korea", "spain"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(boot());
        // Written before open(), so the scene opens with the choice already stored.
        if (c.worn) settings().setString("PlayerName", flag(c.worn));
        settings().setFloat("cameraX", 0.f);
        ASSERT_NO_FATAL_FAILURE(open());
        if (!c.marked) {
            EXPECT_FALSE(shown("WornBadge"));
            // The continue skips the shutDown() at the loop's end, so this case does its own.
            shutDown();
            continue;
        }
        ASSERT_TRUE(shown("WornBadge"));
        qv::GameObject* badge = qv::find("WornBadge");
        qv::GameObject* jelly = qv::find(flag(c.marked));
        ASSERT_NE(jelly, nullptr);
        EXPECT_EQ(qv::findObjectOfType<WornFlagBadge>()->worn(), jelly);
        // At 3 the jelly's screen x differs from that at 0, so a badge that stayed put would fail.
        for (float cameraX : {0.f, 3.f}) {
            SCOPED_TRACE(cameraX);
            qv::Camera::main()->transform().setPosition({cameraX, 0.f, -10.f});
            touch().AfterPointUp();
            run(30);
            // Straight above the jelly as the screen shows it, and higher than its top.
            const qv::Vec3 onScreen = qv::Camera::main()->worldToScreenPoint(jelly->transform().position());
            EXPECT_NEAR(badge->transform().position().x, onScreen.x, 1.f);
            // The 0.6 is in world units: at 100 pixels per unit the badge must be over 60 pixels
            // above the jelly's position.
            EXPECT_GT(badge->transform().position().y, onScreen.y + 0.6f * qv::Camera::main()->pixelsPerUnit());
        }
        shutDown();
    }
}

}  // namespace
