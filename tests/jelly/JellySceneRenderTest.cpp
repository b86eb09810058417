/*
 * Loads a scene from the game's content, lets it settle, and compares colours in the rendered
 * picture with those the jelly should show. World points are turned into pixels through the
 * scene's camera, so a probe follows the jelly to wherever it came to rest. The content folder,
 * catalog and renderer are set up in the constructor, before a scene is asked for.
 */
#include "JellyFixture.h"
#include "platform/content/SceneCatalog.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/scene/SceneManager.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>

using namespace qv;

namespace {

// Channels are held as signed ints, so the difference taken in isWhite can go below zero.
struct Rgb {
    int r, g, b;
};

// The drop scene of the game's own content, drawn offscreen with the software renderer.
class JellyDropScene : public JellyFixture {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    JellyDropScene() : folder(QUIVVLE_CONTENT_DIR), catalog(folder) {
        engine().provide<qv::ResourceFolder>(&folder);
        catalog.load();
        catalog.install();
        device = makeSoftwareDevice(kWidth, kHeight);
        render = std::make_unique<RenderSystem>(*device);
        engine().addSubsystem(render.get());
        engine().provide<RenderSystem>(render.get());
    }

    // The colour drawn at a world point, through the camera's own mapping.
    Rgb pixelAtWorld(Vec3 world) {
        Vec3 screen = Camera::main()->worldToScreenPoint(world);
        // Screen y counts up from the bottom while the rows of the frame count down from the top.
        // Screen point (320.5, 100.2) gives column 320 and row 359 - 100 = 259, so its four bytes
        // start at (259 * 640 + 320) * 4 = 664320. The point must lie inside the picture and frame
        // must already be filled.
        int x = static_cast<int>(screen.x), y = kHeight - 1 - static_cast<int>(screen.y);
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        return {frame[i], frame[i + 1], frame[i + 2]};
    }

    // The order of these members matters: catalog is built from folder, and render refers to the
    // device, so it is destroyed before it.
    ResourceFolder folder;
    SceneCatalog catalog;
    std::unique_ptr<SoftwareDevice> device;
    std::unique_ptr<RenderSystem> render;
    std::vector<std::uint8_t> frame;
};

bool isRed(Rgb c) { return c.r > 140 && c.g < 110 && c.b < 120; }
bool isBlue(Rgb c) { return c.b > 100 && c.r < 90 && c.g < 120; }
// Brightness alone is not enough: (250, 240, 200) fails because red and blue lie 50 apart.
bool isWhite(Rgb c) { return c.r > 170 && c.g > 170 && c.b > 170 && std::abs(c.r - c.b) < 30; }

TEST_F(JellyDropScene, TheJellyRestsOnTheGroundWhereTheCameraSeesItInItsFlagsColours) {
    SceneManager::loadScene("JellyDrop");
    // This only requests the scene; the next call carries the load out at once.
    ASSERT_TRUE(SceneManager::loadPendingNow());
    step(150);
    // Read once after the last step, so all probes look at the same still picture.
    frame = device->readPixels();
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);

    GameObject* jelly = find("PlayerJelly");
    ASSERT_NE(jelly, nullptr);
    const Vec3 centre = jelly->transform().position();
    EXPECT_NEAR(centre.y, 0.45f, 0.12f) << "the jelly should have dropped onto the ground and settled";

    // The flag's taegeuk: red above the diagonal, blue below it, white field above them.
    struct Probe {
        const char* what;
        Vec3 offset;
        bool (*is)(Rgb);
    };
    const Probe probes[] = {{"red", {0.05f, 0.08f, 0.f}, isRed},
                            {"blue", {-0.05f, -0.08f, 0.f}, isBlue},
                            {"white", {0.f, 0.3f, 0.f}, isWhite}};
    for (const Probe& p : probes) {
        Rgb at = pixelAtWorld(centre + p.offset);
        EXPECT_TRUE(p.is(at)) << p.what << " at the jelly, got " << at.r << "," << at.g << "," << at.b;
        // Beside the jelly the same places show the scene behind it.
        Rgb beside = pixelAtWorld(centre + p.offset + Vec3{1.5f, 0.f, 0.f});
        // Guards against a backdrop of the probed colour, which would pass the first check with no
        // jelly drawn.
        EXPECT_FALSE(p.is(beside)) << p.what << " beside the jelly, got " << beside.r << "," << beside.g << "," << beside.b;
    }
}

}  // namespace
