/*
 * Checks how an orthographic camera maps world points to screen pixels and back, and which camera
 * is picked as the main one. The mapping is first pinned to worked-out points, then run there and
 * back at other frames and sizes, since a round trip alone would miss an error that cancels
 * itself. The frame comes from the static Screen size and the zoom from the camera, so both feed
 * the scale.
 */
#include "RenderFixture.h"

#include "platform/render/Camera.h"

using qv::Vec3;

namespace {
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}
}  // namespace

class CameraTest : public RenderFixture {};

TEST_F(CameraTest, KnownPointsInPixelsFromTheBottomLeft) {
    // 160 × 120 frame, size 1: 60 pixels per unit, the camera's x, y at the centre.
    struct Case {
        const char* name;
        Vec3 cameraAt;
        Vec3 world;
        Vec3 screen;
    };
    // For "up right", x is 80 + 1 × 60 = 140, y is 60 + 0.5 × 60 = 90 and depth is 0 − (−10) = 10.
    const Case cases[] = {
        {"centre", {0.f, 0.f, -10.f}, {0.f, 0.f, 0.f}, {80.f, 60.f, 10.f}},
        {"up right", {0.f, 0.f, -10.f}, {1.f, 0.5f, 0.f}, {140.f, 90.f, 10.f}},
        {"bottom-left corner", {0.f, 0.f, -10.f}, {-80.f / 60.f, -1.f, 0.f}, {0.f, 0.f, 10.f}},
        {"depth is distance along z", {0.f, 0.f, -10.f}, {0.f, 0.f, 5.f}, {80.f, 60.f, 15.f}},
        {"moved camera", {3.f, 1.f, -4.f}, {3.f, 1.f, 0.f}, {80.f, 60.f, 4.f}},
        {"moved camera, left of it", {3.f, 1.f, -4.f}, {2.f, 1.f, -1.f}, {20.f, 60.f, 3.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform().setPosition(c.cameraAt);
        expectNear(camera->worldToScreenPoint(c.world), c.screen);
        expectNear(camera->screenToWorldPoint(c.screen), c.world);
    }
}

TEST_F(CameraTest, RoundTripsAtOtherSizesAndFrames) {
    const struct {
        int w, h;
        float size;
    } frames[] = {{1280, 720, 5.f}, {720, 1280, 7.5f}, {333, 200, 0.25f}};
    const Vec3 points[] = {{0.f, 0.f, 0.f}, {12.5f, -3.25f, 2.f}, {-100.f, 40.f, -9.f}};
    camera->transform().setPosition({4.f, -2.f, -10.f});
    for (auto f : frames) {
        qv::Screen::setSize(f.w, f.h);
        camera->orthographicSize = f.size;
        // The frame height sets the scale, not the width: 720 / (2 × 5) = 72 pixels per unit.
        EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), f.h / (2.f * f.size));
        for (Vec3 p : points) expectNear(camera->screenToWorldPoint(camera->worldToScreenPoint(p)), p);
    }
}

TEST_F(CameraTest, ZeroSizeStillMapsBothWays) {
    // Half the visible height is zero here, so a plain height / (2 × size) would divide by zero;
    // the results need only be finite.
    camera->orthographicSize = 0.f;
    Vec3 s = camera->worldToScreenPoint({0.f, 0.f, 0.f});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    Vec3 w = camera->screenToWorldPoint({10.f, 10.f, 10.f});
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndSkipsDisabledOnes) {
    qv::GameObject* other = qv::GameObject::create("Other");
    auto* untagged = other->addComponent<qv::Camera>();
    EXPECT_EQ(qv::Camera::main(), camera);
    // A disabled tagged camera gives way to the untagged one, and with that object inactive too
    // the result is null.
    camera->setEnabled(false);
    EXPECT_EQ(qv::Camera::main(), untagged);
    other->setActive(false);
    EXPECT_EQ(qv::Camera::main(), nullptr);
}
