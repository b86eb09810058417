/*
 * Throws the jelly with a full pull at six angles, each in a new game, and follows the flight
 * frame by frame. After each frame the jelly's position is projected for both screen shapes and
 * must lie within their edges. The flight ends once the jelly has risen and come back to its
 * starting height.
 */
#include "GameFixture.h"
#include "Runtime.h"
#include "flow/GameManager.h"
#include "jelly/JellyObjectPuller.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Every frame of a full pull's flight, from the start of the game until the jelly is back
// down at the height it left from, is drawn inside a 16:9 and a 20:9 screen.
TEST(GameFramingTest, AFullThrowFromTheGroundStaysOnScreenAtSixteenAndTwentyNinths) {
    const qv::Screen::Size screens[] = {{1280, 720}, {2400, 1080}};
    for (float degrees : {20.f, 30.f, 45.f, 60.f, 80.f, 100.f}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(degrees)) + " degrees");
        HeadlessGame game(realContent());
        game.start("Game");
        Runtime& runtime = game.runtime;
        runtime.run(150);  // dropped on to the start and come to rest
        qv::GameObject* player = GameManager::Instance()->player();
        ASSERT_NE(player, nullptr);
        auto& puller = *player->getComponent<JellyObjectPuller>();
        auto& centre = *player->getComponent<qv::Rigidbody2D>();
        qv::Camera& camera = *qv::Camera::main();
        const qv::Vec2 from = centre.position();
        const qv::Vec2 launch{std::cos(degrees * qv::mathf::kDegToRad), std::sin(degrees * qv::mathf::kDegToRad)};
        const qv::Vec3 press = camera.worldToScreenPoint({from.x, from.y, 0.f});
        // The drag goes against the launch direction, so 45 degrees up and right is pulled down
        // and left. It reaches one unit past maxPullDistance, which makes the pull a full one.
        const qv::Vec2 drag = from - launch * (puller.maxPullDistance + 1.f);
        puller.processTouch(press, 0);
        puller.processTouch(camera.worldToScreenPoint({drag.x, drag.y, 0.f}), 2);
        // Needed because the jelly starts at the height that ends the loop; without it the first
        // frame could stop the check before the throw.
        bool rose = false;
        for (int f = 0; f < 600; ++f) {
            runtime.run(1);
            const qv::Vec3 at = player->transform().position();
            rose = rose || at.y > from.y + 0.3f;
            for (const qv::Screen::Size& s : screens) {
                // The size is changed only to project the point and is set back after the loop, so
                // the next frame runs at 1280x720 again.
                qv::Screen::setSize(s.width, s.height);
                const qv::Vec3 p = camera.worldToScreenPoint(at);
                ASSERT_TRUE(p.x >= 0.f && p.x <= s.width && p.y >= 0.f && p.y <= s.height)
                    << "frame " << f << " at " << s.width << "x" << s.height << ": jelly at (" << at.x << ", " << at.y << ")";
            }
            qv::Screen::setSize(1280, 720);
            if (rose && at.y <= from.y) break;
        }
        EXPECT_TRUE(rose);
    }
}

}  // namespace
