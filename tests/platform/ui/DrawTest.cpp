/*
 * Draws small canvases into a 480 by 270 software frame and compares single pixels with expected
 * colours. A test builds its elements, calls render() to clear, draw and copy the pixels out, and
 * only then samples them with at(). The last test uses the plain UI fixture with a NullDevice and
 * inspects the list of drawn textures instead.
 */
#include "UiFixture.h"

#include "platform/render/NullDevice.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

using namespace qv;

namespace {

/// Draws the user interface into an offscreen frame and reads pixels back, bottom-left origin.
class DrawTest : public UiFixture {
protected:
    void SetUp() override {
        device = makeSoftwareDevice(kWidth, kHeight);
        ASSERT_NE(device, nullptr);
    }
    void render() {
        device->clear(Color::black());
        ui.draw(*device);
        pixels = device->readPixels();
    }
    std::array<int, 3> at(int x, int y) const {
        // The buffer holds the top row first, four bytes per pixel, so y is flipped: at(0, 0)
        // reads row 269 and starts at byte 269 * 480 * 4 = 516480. There is no bounds check, and
        // render() must have filled the buffer first.
        std::size_t i = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    GameObject* filled(const std::string& name, GameObject* parent, const Placement& p, Color c) {
        GameObject* o = makeElement(name, parent, p);
        o->getComponent<Image>()->color = c;
        return o;
    }

    static constexpr int kWidth = 480, kHeight = 270;
    std::unique_ptr<SoftwareDevice> device;
    std::vector<std::uint8_t> pixels;
    UiSystem ui;
};

const std::array<int, 3> kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

TEST_F(DrawTest, CanvasesDrawBySortingOrderAndElementsInHierarchyOrder) {
    const Placement centre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400.f, 400.f}};
    GameObject* high = makeCanvas("High", 3);  // made first, drawn last
    filled("Top", high, centre, Color(1.f, 0.f, 0.f));
    GameObject* low = makeCanvas("Low", 0);
    GameObject* back = filled("Back", low, {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {}, {0.f, 0.f}}, Color(0.f, 0.f, 1.f));
    // At a quarter scale this child covers x 140 to 340, while the red square covers only 190 to
    // 290. Column 150 therefore shows the child alone, and (20, 20) lies outside both, on the
    // stretched parent.
    filled("Child", back, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {800.f, 400.f}}, Color(0.f, 1.f, 0.f));
    render();

    EXPECT_EQ(at(240, 135), kRed);    // the higher canvas over everything
    EXPECT_EQ(at(150, 135), kGreen);  // the child over its parent
    EXPECT_EQ(at(20, 20), kBlue);
}

TEST_F(DrawTest, RoundedImagesLeaveTheirCornersOpen) {
    GameObject* canvas = makeCanvas();
    GameObject* button =
        filled("Button", canvas, {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {}, {0.f, 0.f}}, Color(0.f, 1.f, 0.f));
    auto* image = button->getComponent<Image>();
    image->shape = Image::Shape::RoundedRect;
    image->cornerRadius = 120.f;  // 30 screen pixels at a quarter of the reference size
    image->shadow = false;
    image->gloss = false;
    render();

    EXPECT_EQ(at(0, 0), kBlack);
    EXPECT_EQ(at(kWidth - 1, kHeight - 1), kBlack);
    // The corner arc is centred at (30, 30) with radius 30. This pixel is about 36 away from that
    // centre, so it stays black.
    EXPECT_EQ(at(4, 4), kBlack);  // inside the square corner, outside the rounding
    EXPECT_EQ(at(40, 2), kGreen);  // along the edge, past the corner
    EXPECT_EQ(at(kWidth / 2, kHeight / 2), kGreen);
}

TEST_F(DrawTest, AFullyTransparentTouchRegionDrawsNothingButStillCatchesPointers) {
    GameObject* canvas = makeCanvas();
    GameObject* region =
        filled("TouchArea", canvas, {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {}, {0.f, 0.f}}, Color(1.f, 1.f, 1.f, 0.f));
    render();
    EXPECT_EQ(at(240, 135), kBlack);
    EXPECT_EQ(UiSystem::raycast({240.f, 135.f}), region);
}

TEST_F(UiFixture, TheNullBackendGetsTheSameDrawsWithoutPixels) {
    NullDevice device(1280, 720);
    GameObject* canvas = makeCanvas();
    GameObject* label = makeElement("Distance", canvas, {}, true);
    label->addComponent<Text>()->text = "07.3m / <b>80.0m </b>";
    UiSystem ui;
    ui.draw(device);
    ASSERT_EQ(device.drawnTextures().size(), 2u);  // the plain image, then the label's raster
    EXPECT_EQ(device.drawnTextures()[0], 0u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test on the texture name.
    EXPECT_EQ(device.textureName(device.drawnTextures()[1]).rfind("text:", 0), 0u);
}

}  // namespace
