#include "flow/GameFixture.h"
#include "flow/GameManager.h"
#include "jelly/JellyObject.h"
#include "jelly/JellyObjectCollision_Custom.h"
#include "jelly/JellyObjectPuller.h"
#include "jelly/PullHint.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/services/OverlayParts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/ScreenGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

// The game scene as a phone's browser shows it: the device's pixels, its pixel ratio, the
// game's own content and backends, the jelly dropped on to the start and come to rest.
namespace {

struct Device {
    const char* name;
    int width, height;  // pixels
    float pixelRatio;   // 0: a desktop window
};

void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }

// Held sideways, in the device's independent pixels: 740 x 360, 915 x 412, 640 x 360, 873 x 393.
const Device kPhones[] = {{"740x360 phone", 2220, 1080, 3.f},
                          {"915x412 phone", 2402, 1081, 2.625f},
                          {"640x360 phone", 1920, 1080, 3.f},
                          {"873x393 phone", 2400, 1080, 2.75f}};

// The bottom band where a phone's own gestures (home, app switch) start.
constexpr float kSwipeZonePoints = 48.f;

struct Game : ScreenGame {
    qv::GameObject* player = nullptr;

    explicit Game(const Device& d) : ScreenGame(realContent(), d.width, d.height, d.pixelRatio) {
        start("Game");
        runtime.run(150);  // dropped on to the start and come to rest
        player = GameManager::Instance()->player();
        EXPECT_NE(player, nullptr);
    }

    qv::Camera& camera() const { return *qv::Camera::main(); }
    /// Screen pixels per independent pixel (1 on a desktop, which has none of its own).
    static float points(const Device& d) { return d.pixelRatio > 0.f ? d.pixelRatio : 1.f; }
};

/// The jelly's drawn width in world units: its ring of reference points and their radius.
float jellyWidth(const qv::GameObject& player) {
    const auto& points = player.getComponent<JellyObject>()->points();
    float left = 1e9f, right = -1e9f;
    for (const auto& p : points) {
        if (!p) continue;
        left = std::min(left, p->transform().position().x);
        right = std::max(right, p->transform().position().x);
    }
    return right - left + 2.f * 0.12f;
}

/// The screen rectangle, in pixels, that holds the jelly's whole drawn ring as it is drawn now.
qv::Rect ringOnScreen(const qv::GameObject& player, const qv::Camera& camera) {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    const float radius = 0.12f * camera.pixelsPerUnit();
    for (const auto& p : player.getComponent<JellyObject>()->points()) {
        if (!p) continue;
        const qv::Vec3 at = camera.worldToScreenPoint(p->transform().position());
        left = std::min(left, at.x - radius);
        right = std::max(right, at.x + radius);
        bottom = std::min(bottom, at.y - radius);
        top = std::max(top, at.y + radius);
    }
    return {left, bottom, right - left, top - bottom};
}

/// Presses on the jelly's centre and drags the finger along `way` (a unit vector on the
/// screen) one independent pixel at a time until the pull is at full strength; gives where the
/// finger came to.
qv::Vec3 pullToFullStrength(Game& game, const Device& d, qv::Vec2 way) {
    auto& puller = *game.player->getComponent<JellyObjectPuller>();
    const float fullForce = puller.maxPullDistance * puller.forceMultiplier;
    const qv::Vec2 centre = game.player->getComponent<qv::Rigidbody2D>()->position();
    const qv::Vec3 press = game.camera().worldToScreenPoint({centre.x, centre.y, 0.f});
    puller.processTouch(press, 0);
    EXPECT_EQ(puller.State, JellyObjectPuller::States::PULLING);
    qv::Vec3 finger = press;
    for (float reach = 0.f; puller.launchForce().magnitude() < fullForce * 0.999f && reach < 2000.f;
         reach += d.pixelRatio) {
        finger = {press.x + way.x * reach, press.y + way.y * reach, 0.f};
        puller.processTouch(finger, 1);
    }
    return finger;
}

/// Throws the resting jelly at full strength at the given angle (0 ahead, 90 straight up).
void throwAtFullStrength(Game& game, const Device& d, float degrees) {
    const float away = (degrees + 180.f) * qv::mathf::kDegToRad;
    const qv::Vec3 finger = pullToFullStrength(game, d, {std::cos(away), std::sin(away)});
    game.player->getComponent<JellyObjectPuller>()->processTouch(finger, 2);
}

// The close view holds every full-strength throw: from the launch until the jelly lands or
// dies, every frame shows its whole ring, and while the camera follows it moves on every frame,
// never standing on one frame and jumping on the next. One run per phone, so they share cores.
class PhoneThrowTest : public testing::TestWithParam<Device> {};

TEST_P(PhoneThrowTest, EveryFullStrengthThrowStaysInViewUntilItLands) {
    const Device& d = GetParam();
    for (float degrees = 0.f; degrees <= 90.f; degrees += 15.f) {
        SCOPED_TRACE(std::to_string(static_cast<int>(degrees)) + " degrees");
        Game game(d);
        ASSERT_NE(game.player, nullptr);
        const auto& collision = *game.player->getComponent<JellyObjectCollision_Custom>();
        throwAtFullStrength(game, d, degrees);
        std::vector<qv::Vec3> cameraPlaces;
        bool leftGround = false;
        for (int f = 0; f < 600; ++f) {
            game.runtime.run(1);
            const qv::Rect ring = ringOnScreen(*game.player, game.camera());
            if (ring.x < 0.f || ring.y < 0.f || ring.x + ring.width > d.width || ring.y + ring.height > d.height) {
                ADD_FAILURE() << "frame " << f << ": the ring spans x " << ring.x << ".." << ring.x + ring.width
                              << ", y " << ring.y << ".." << ring.y + ring.height << " of " << d.width << " x "
                              << d.height;
                break;
            }
            cameraPlaces.push_back(game.camera().transform().position());
            if (collision.dead()) break;
            if (!collision.isOnGround()) {
                leftGround = true;
            } else if (leftGround) {
                break;
            }
        }
        EXPECT_TRUE(leftGround) << "the jelly never flew";
        // A stall: the camera moved into a frame, stood still on it, and moved on after it.
        for (std::size_t f = 2; f + 1 < cameraPlaces.size(); ++f) {
            const bool stalled = cameraPlaces[f - 2] != cameraPlaces[f - 1] && cameraPlaces[f] == cameraPlaces[f - 1] &&
                                 cameraPlaces[f + 1] != cameraPlaces[f];
            EXPECT_FALSE(stalled) << "the camera stood still on frame " << f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneThrowTest, testing::ValuesIn(kPhones), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

TEST(PhoneFramingTest, OnAPhoneTheJellyIsBiggerThanAThumbTipAndTheLevelAheadStillShows) {
    for (const Device& d : kPhones) {
        SCOPED_TRACE(d.name);
        Game game(d);
        ASSERT_NE(game.player, nullptr);
        qv::Camera& camera = game.camera();
        // A fingertip is about 40 independent pixels wide: the jelly it presses shows around it.
        const float widthPoints = jellyWidth(*game.player) * camera.pixelsPerUnit() / d.pixelRatio;
        EXPECT_GE(widthPoints, 40.f) << "the jelly is drawn " << widthPoints << " independent pixels wide";
        // What lies ahead: from the jelly to the screen's right edge, in metres.
        const float rightEdge = camera.transform().position().x + camera.orthographicSize * camera.aspect();
        const float ahead = rightEdge - game.player->transform().position().x;
        EXPECT_GE(ahead, 11.f) << "only " << ahead << " m of the level ahead show";
    }
}

// The finger, pulling from the resting jelly's centre, reaches full strength before it comes
// down into the phone's own swipe zone, whichever way down it pulls; and that full strength is
// the very launch the desktop's full pull gives.
TEST(PhoneFramingTest, AFullPullInAnyDownwardDirectionStaysAboveTheBottomEdgeZone) {
    for (const Device& d : kPhones) {
        SCOPED_TRACE(d.name);
        Game game(d);
        ASSERT_NE(game.player, nullptr);
        auto& puller = *game.player->getComponent<JellyObjectPuller>();
        const float fullForce = puller.maxPullDistance * puller.forceMultiplier;
        for (float degrees = 180.f; degrees <= 360.f; degrees += 15.f) {
            SCOPED_TRACE(std::to_string(static_cast<int>(degrees)) + " degrees");
            const qv::Vec2 way{std::cos(degrees * qv::mathf::kDegToRad), std::sin(degrees * qv::mathf::kDegToRad)};
            const qv::Vec3 finger = pullToFullStrength(game, d, way);
            EXPECT_NEAR(puller.launchForce().magnitude(), fullForce, fullForce * 0.002f);
            EXPECT_GE(finger.y, kSwipeZonePoints * d.pixelRatio)
                << "full strength only " << finger.y / d.pixelRatio << " independent pixels above the bottom edge";
            puller.CancelPull();
        }
    }
}

// A desktop window and a tablet keep the scene's own view, and a pull there is as long as the
// world's: half the full reach gives half the strength.
TEST(PhoneFramingTest, ADesktopWindowAndATabletKeepTheScenesFraming) {
    const Device others[] = {{"desktop 1280x720", 1280, 720, 0.f}, {"1024x768 tablet", 2048, 1536, 2.f}};
    for (const Device& d : others) {
        SCOPED_TRACE(d.name);
        Game game(d);
        ASSERT_NE(game.player, nullptr);
        qv::Camera& camera = game.camera();
        EXPECT_FLOAT_EQ(camera.orthographicSize, 6.5f);
        EXPECT_FLOAT_EQ(camera.transform().position().y, 3.f);
        auto& puller = *game.player->getComponent<JellyObjectPuller>();
        const qv::Vec2 centre = game.player->getComponent<qv::Rigidbody2D>()->position();
        puller.processTouch(camera.worldToScreenPoint({centre.x, centre.y, 0.f}), 0);
        const float half = puller.maxPullDistance * 0.5f;
        puller.processTouch(camera.worldToScreenPoint({centre.x - half, centre.y, 0.f}), 1);
        EXPECT_NEAR(puller.launchForce().magnitude(), half * puller.forceMultiplier, puller.forceMultiplier * 0.02f);
        puller.CancelPull();
    }
}

// The first game's hint, on a phone's close view: the fingertip lands on the jelly and the
// words stand whole on the screen.
TEST(PhoneFramingTest, OnAPhoneThePullHintPressesOnTheJellyAndItsWordsAreWhole) {
    for (const Device& d : kPhones) {
        SCOPED_TRACE(d.name);
        Game game(d);
        ASSERT_NE(game.player, nullptr);
        qv::GameObject* hint = qv::OverlayParts::findOpen(PullHint::kObjectName);
        ASSERT_NE(hint, nullptr);
        const qv::Vec3 jelly = game.camera().worldToScreenPoint(game.player->transform().position());
        float nearest = 1e9f;
        for (int f = 0; f < 140; ++f) {
            game.runtime.run(1);
            const qv::Rect r = hint->transform().find("Finger")->gameObject().getComponent<qv::RectTransform>()->worldRect();
            nearest = std::min(nearest, qv::Vec2::distance({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, jelly.xy()));
        }
        EXPECT_LT(nearest / d.pixelRatio, 4.f) << "the fingertip never comes down on the jelly";
        qv::GameObject& words = hint->transform().find("Text")->gameObject();
        const qv::Rect r = words.getComponent<qv::RectTransform>()->worldRect();
        const float scale = words.getComponentInParent<qv::Canvas>()->scaleFactor();
        const float textWidth = words.getComponent<qv::Text>()->preferredSize().x * scale;
        const float middle = r.x + r.width * 0.5f;
        EXPECT_GE(middle - textWidth * 0.5f, 0.f) << "cut at the left";
        EXPECT_LE(middle + textWidth * 0.5f, static_cast<float>(d.width)) << "cut at the right";
    }
}

}  // namespace
