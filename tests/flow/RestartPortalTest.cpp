#include "GameFixture.h"
#include "Runtime.h"
#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "jelly/JellyObject.h"
#include "jelly/JellyObjectPuller.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Settings.h"
#include "support/ShortLevelGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const qv::Vec2 kStart{0.f, 6.f};

// The real Game scene on a level with no random piece: flat ground from the start to the
// portal at 18 m, so full forward flings reach it in a few throws.
class RestartPortalTest : public ::testing::Test {
protected:
    RestartPortalTest() { headless.start("Game"); }

    GameManager& game() { return *GameManager::Instance(); }
    qv::GameObject& player() { return *game().player(); }
    qv::Rigidbody2D& centre() { return *player().getComponent<qv::Rigidbody2D>(); }

    // What one frame showed of the jelly, after the frame.
    struct Frame {
        qv::Vec2 drawn;   // the centre's transform (the drawn, blended pose)
        qv::Vec2 body;    // the centre's simulated pose
        qv::Vec2 velocity;
        std::vector<qv::Vec2> points;
        float carried;
    };
    Frame frame() {
        headless.runtime.run(1);
        Frame f{};
        f.drawn = player().transform().position().xy();
        f.body = centre().position();
        f.velocity = centre().velocity();
        for (const auto& p : player().getComponent<JellyObject>()->points())
            if (p) f.points.push_back(p->transform().position().xy());
        f.carried = game().distanceStorage;
        return f;
    }

    // Waits until the jelly rests (at most `frames`), every frame kept.
    void settle(int frames, std::vector<Frame>& seen) {
        for (int i = 0; i < frames; ++i) {
            seen.push_back(frame());
            if (i > 20 && seen.back().velocity.magnitude() < 0.05f) return;
        }
    }

    // A player's full pull: press on the jelly, drag away from `degrees` over a few frames, let go.
    void fling(float degrees, std::vector<Frame>& seen) {
        qv::Camera& camera = *qv::Camera::main();
        const qv::Vec2 at = centre().position();
        const qv::Vec2 launch{std::cos(degrees * qv::mathf::kDegToRad), std::sin(degrees * qv::mathf::kDegToRad)};
        const float reach = player().getComponent<JellyObjectPuller>()->maxPullDistance + 1.f;
        const qv::Vec2 press = camera.worldToScreenPoint({at.x, at.y, 0.f}).xy();
        const qv::Vec2 drag = camera.worldToScreenPoint({at.x - launch.x * reach, at.y - launch.y * reach, 0.f}).xy();
        headless.input.pointer(qv::RawInput::Kind::PointerDown, press);
        seen.push_back(frame());
        for (int k = 1; k <= 6; ++k) {
            headless.input.pointer(qv::RawInput::Kind::PointerMove, press + (drag - press) * (static_cast<float>(k) / 6.f));
            seen.push_back(frame());
        }
        headless.input.pointer(qv::RawInput::Kind::PointerUp, drag);
        seen.push_back(frame());
    }

    // Flings forwards until the distance is carried once more (at most `throws` throws).
    bool passPortal(int throws, std::vector<Frame>& seen) {
        const float before = game().distanceStorage;
        for (int t = 0; t < throws; ++t) {
            fling(35.f, seen);
            for (int i = 0; i < 400 && game().distanceStorage == before; ++i) seen.push_back(frame());
            if (game().distanceStorage != before) return true;
            settle(300, seen);
        }
        return false;
    }

    ShortLevelGame headless{realContent(), 1};
};

float farthestPoint(const std::vector<qv::Vec2>& points, qv::Vec2 from) {
    float far = 0.f;
    for (qv::Vec2 p : points) far = std::max(far, (p - from).magnitude());
    return far;
}

// A pass puts the whole jelly at the start, at rest, in the very frame it happens: centre
// drawn and simulated, every point around it, nothing left moving towards the portal. Then
// it drops onto the start ground and stays there: the portal is not passed again without a
// throw, and the distance is carried once.
TEST_F(RestartPortalTest, APassPutsTheWholeJellyAtTheStartAtRestAndCarriesTheDistanceOnce) {
    std::vector<Frame> seen;
    settle(200, seen);
    for (const Frame& f : seen) ASSERT_LT(farthestPoint(f.points, f.drawn), 1.5f) << "at the spawn";
    seen.clear();
    ASSERT_TRUE(passPortal(6, seen)) << "the flings never reached the portal";
    const Frame& pass = seen.back();
    EXPECT_GT(pass.carried, 15.f);
    EXPECT_LT(pass.carried, 21.f);
    EXPECT_LT((pass.drawn - kStart).magnitude(), 0.05f) << pass.drawn.x << ", " << pass.drawn.y;
    EXPECT_LT((pass.body - kStart).magnitude(), 0.05f) << pass.body.x << ", " << pass.body.y;
    EXPECT_LT(pass.velocity.magnitude(), 0.5f);
    EXPECT_LT(farthestPoint(pass.points, kStart), 1.5f);
    seen.clear();
    for (int i = 0; i < 200; ++i) {
        seen.push_back(frame());
        const Frame& f = seen.back();
        ASSERT_EQ(f.carried, pass.carried) << "passed again " << i << " frames later, at x " << f.drawn.x;
        ASSERT_LT(f.velocity.magnitude(), 15.f) << i << " frames after the pass";
        ASSERT_LT(std::fabs(f.drawn.x), 1.f) << i << " frames after the pass";
        ASSERT_LT(farthestPoint(f.points, f.drawn), 1.5f) << i << " frames after the pass";
    }
}

// Three passes in one game, then a death off the start's far end: each pass carries where
// the jelly met the portal, the camera comes back to the start after each, and the stored
// distance and record are the carried distance plus where the jelly died.
TEST_F(RestartPortalTest, SeveralPassesInOneGameAddUpAndTheRecordIsTheDistanceAtDeath) {
    std::vector<Frame> seen;
    settle(200, seen);
    float sum = 0.f;
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass + 1));
        seen.clear();
        ASSERT_TRUE(passPortal(6, seen));
        ASSERT_GE(seen.size(), 2u);
        const float before = seen[seen.size() - 2].body.x;  // the last frame short of the portal
        const float added = seen.back().carried - sum;
        EXPECT_NEAR(added, before, 2.5f);
        EXPECT_GT(added, 15.f);
        sum = seen.back().carried;
        settle(300, seen);
        // The camera glides back; a landing that stays put can be at rest before it arrives.
        auto cameraGap = [&] { return std::fabs(qv::Camera::main()->transform().position().x - centre().position().x); };
        for (int i = 0; i < 120 && cameraGap() >= 8.f; ++i) seen.push_back(frame());
        EXPECT_LT(cameraGap(), 8.f) << "the camera did not follow the jelly back to the start";
    }
    EXPECT_EQ(game().distanceStorage, sum);
    // Steep lobs, a few metres each, so the jelly goes off the far end close to it.
    for (int t = 0; t < 12 && game().State != GameManager::States::GAMEOVER; ++t) {
        fling(105.f, seen);
        for (int i = 0; i < 300 && game().State != GameManager::States::GAMEOVER; ++i) seen.push_back(frame());
    }
    ASSERT_EQ(game().State, GameManager::States::GAMEOVER) << "never fell off the start";
    const float stored = readSetting(SettingsKeys::distance);
    EXPECT_LT(stored - sum, -25.f) << "died at " << stored - sum;
    EXPECT_EQ(readSetting(SettingsKeys::maxDistance), stored);
}

}  // namespace
