/*
 * Checks where elements land on screen once anchors, pivots, margins and the canvas scale are
 * applied, and how the scale itself is chosen. Tests place an element, run layoutFor with a screen
 * size and compare screenRect or the transform with pixel values worked out by hand. A second
 * layout often follows in the same test, since a result must also hold when the screen changes or
 * the element has been moved. The last part covers CompactRect, which swaps an element's place
 * when the canvas is compact.
 */
#include "UiFixture.h"

#include "platform/math/Rect.h"
#include "platform/ui/CompactRect.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

struct LayoutCase {
    const char* name;
    Placement placement;
    bool nestedInMarginPanel;  // under a panel stretched to the canvas with 20 px margins
    Rect at1920x1080;          // screen pixels, bottom-left origin
    Rect at2340x1080;          // a wide phone: the canvas scales by sqrt(2340 / 1920)
};

// The size is relative to the anchored area: -40 about a centred pivot takes 20 off each side, so
// 1920 x 1080 leaves 1880 x 1040.
const Placement kMarginPanel{{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-40.f, -40.f}};

// On the wide screen the scale is sqrt(1.21875), about 1.10397. The centred case becomes 200 *
// 1.10397 = 220.794 wide and starts at 1170 - 110.397 = 1059.603. In the nested case at 1920 x
// 1080 the panel's top-left corner is 20, 1060, so the element starts at x 20 + 10 = 30 and its
// bottom is at 1060 - 10 - 60 = 990.
const LayoutCase kCases[] = {
    {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 100.f}}, false,
     {860.f, 490.f, 200.f, 100.f}, {1059.603f, 484.801f, 220.794f, 110.397f}},
    {"pinned to the top-right corner", {{1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {-20.f, -20.f}, {100.f, 50.f}}, false,
     {1800.f, 1010.f, 100.f, 50.f}, {2207.524f, 1002.722f, 110.397f, 55.199f}},
    {"stretched with margins", kMarginPanel, false, {20.f, 20.f, 1880.f, 1040.f},
     {22.079f, 22.079f, 2295.841f, 1035.841f}},
    {"bottom bar stretched across", {{0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 10.f}, {0.f, 120.f}}, false,
     {0.f, 10.f, 1920.f, 120.f}, {0.f, 11.040f, 2340.f, 132.476f}},
    {"top-left of a margin panel", {{0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {10.f, -10.f}, {300.f, 60.f}}, true,
     {30.f, 990.f, 300.f, 60.f}, {33.119f, 980.643f, 331.191f, 66.238f}},
};

// The tolerance leaves room for expected values that are rounded to three decimals.
void expectRect(const Rect& actual, const Rect& expected, const char* name) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << name;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << name;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << name;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << name;
}

class RectLayoutTest : public UiFixture {};

TEST_F(RectLayoutTest, AnchorsAndPivotsHoldAtTwoScreenSizes) {
    for (const LayoutCase& c : kCases) {
        GameObject* canvas = makeCanvas();
        GameObject* parent = c.nestedInMarginPanel ? makeElement("Panel", canvas, kMarginPanel) : canvas;
        GameObject* e = makeElement(c.name, parent, c.placement);

        layoutFor(1920, 1080);
        expectRect(screenRect(e), c.at1920x1080, c.name);
        // The same element is laid out again at the new size, so nothing from the first layout may
        // add up into the second.
        layoutFor(2340, 1080);
        expectRect(screenRect(e), c.at2340x1080, c.name);
        destroy(canvas);
        step();
    }
}

TEST_F(RectLayoutTest, ElementPositionIsItsPivotInScreenPixels) {
    // World code places effects at an element's position taken as a screen point.
    GameObject* canvas = makeCanvas();
    // Anchor and pivot are both the top-left corner, so the position is that corner plus the
    // offset. At 1280 x 720 the scale is 2/3, which gives y = 720 - 20 = 700.
    GameObject* counter = makeElement("Counter", canvas, {{0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {40.f, -30.f}, {200.f, 80.f}});
    layoutFor(1280, 720);
    Vec3 p = counter->transform().position();
    EXPECT_NEAR(p.x, 40.f * 2.f / 3.f, 0.01f);
    EXPECT_NEAR(p.y, 720.f - 30.f * 2.f / 3.f, 0.01f);
    EXPECT_FLOAT_EQ(p.z, 0.f);
}

TEST_F(RectLayoutTest, MovingTheTransformDirectlySurvivesTheNextLayout) {
    GameObject* canvas = makeCanvas();
    GameObject* cover = makeElement("Image", canvas);
    layoutFor(1920, 1080);
    // Moves the element behind the layout's back. The next layout must take the new position into
    // anchoredPosition instead of putting the element back in the centre.
    cover->transform().setPosition({300.f, 200.f, 0.f});
    layoutFor(1920, 1080);
    EXPECT_NEAR(cover->transform().position().x, 300.f, 0.01f);
    EXPECT_NEAR(cover->transform().position().y, 200.f, 0.01f);
    // It is now anchored there: the centre anchor at 960, 540 plus the offset.
    EXPECT_NEAR(cover->getComponent<RectTransform>()->anchoredPosition.x, -660.f, 0.01f);
    EXPECT_NEAR(cover->getComponent<RectTransform>()->anchoredPosition.y, -340.f, 0.01f);
}

TEST_F(RectLayoutTest, AScaledElementScalesAboutItsPivot) {
    GameObject* canvas = makeCanvas();
    // The pivot is the middle of the bottom edge and sits at 960, 540. At half size the element
    // reaches 50 to either side and 50 upwards, while its bottom edge stays at 540.
    GameObject* button = makeElement("Button", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.f}, {0.f, 0.f}, {200.f, 100.f}});
    button->transform().setLocalScale({0.5f, 0.5f, 1.f});
    layoutFor(1920, 1080);
    expectRect(screenRect(button), {910.f, 540.f, 100.f, 50.f}, "half size, pivot at the bottom");
}

struct ScaleCase {
    float width, height, match, scale;
};

// Match 0 follows the width, 2340 / 1920 = 1.21875, and match 1 the height, 1080 / 1080 = 1; at
// 0.5 the result is sqrt(1.21875 * 1), about 1.10397. A screen of size zero gives 1, so the scale
// stays usable.
TEST(CanvasScaleTest, MatchesWidthHeightOrTheLogarithmicBlend) {
    const ScaleCase cases[] = {
        {1920.f, 1080.f, 0.5f, 1.f},     {1280.f, 720.f, 0.5f, 2.f / 3.f}, {3840.f, 2160.f, 0.5f, 2.f},
        {2340.f, 1080.f, 0.f, 1.21875f}, {2340.f, 1080.f, 1.f, 1.f},       {2340.f, 1080.f, 0.5f, 1.1039701f},
        // Twice as wide and half as high: the blend keeps scale 1.
        {3840.f, 540.f, 0.5f, 1.f},      {1080.f, 1920.f, 0.f, 0.5625f},   {0.f, 0.f, 0.5f, 1.f},
    };
    for (const ScaleCase& c : cases)
        EXPECT_NEAR(Canvas::scaleFor({c.width, c.height}, {1920.f, 1080.f}, c.match), c.scale, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
}

}  // namespace

namespace {

using qv::CompactRect;

class CompactRectTest : public UiFixture {
protected:
    void TearDown() override {
        // The pixel ratio is set on Screen itself and outlives the fixture, so it is put back to
        // 0, the value the desktop case uses, before the next test runs.
        qv::Screen::setPixelRatio(0.f);
        UiFixture::TearDown();
    }
};

// A phone's 740 x 360 independent pixels leave a canvas of 1542 x 750 reference pixels: the
// element takes its compact place there, and its own again on the desktop's 1920 x 1080.
TEST_F(CompactRectTest, APhoneCanvasTakesTheCompactPlaceAndTheDesktopItsOwn) {
    qv::GameObject* canvas = makeCanvas();
    qv::GameObject* row = makeElement("Row", canvas, {.anchoredPosition = {0.f, 200.f}, .sizeDelta = {660.f, 90.f}});
    auto* compact = row->addComponent<CompactRect>();
    compact->anchoredPosition = {0.f, 120.f};
    compact->sizeDelta = {660.f, 100.f};
    // On the phone 2220 x 1080 pixels at ratio 3 are 740 x 360 points, and 360 / 750 gives the
    // factor 0.48: the centre is at 180 + 120 * 0.48 = 237.6. On the desktop the scale is 2/3, so
    // 660 x 90 becomes 440 x 60.
    const struct {
        const char* name;
        float pixelRatio;
        qv::Vec2 centre, size;  // in points: pixels over the ratio (1 on the desktop)
    } cases[] = {
        {"phone", 3.f, {370.f, 180.f + 120.f * 0.48f}, {660.f * 0.48f, 48.f}},
        {"desktop", 0.f, {640.f, 360.f + 200.f * 2.f / 3.f}, {440.f, 60.f}},
        {"phone again", 3.f, {370.f, 180.f + 120.f * 0.48f}, {660.f * 0.48f, 48.f}},
    };
    // The cases run in order on one row: the second shows that its own place was kept while the
    // compact one was in use, the third that the switch works again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qv::Screen::setPixelRatio(c.pixelRatio);
        const float ratio = c.pixelRatio > 0.f ? c.pixelRatio : 1.f;
        if (c.pixelRatio > 0.f) layoutFor(2220, 1080);
        else layoutFor(1280, 720);
        EXPECT_EQ(canvas->getComponent<qv::Canvas>()->isCompact(), c.pixelRatio > 0.f);
        const qv::Rect r = screenRect(row);
        EXPECT_NEAR((r.x + r.width / 2) / ratio, c.centre.x, 0.01f);
        EXPECT_NEAR((r.y + r.height / 2) / ratio, c.centre.y, 0.01f);
        EXPECT_NEAR(r.width / ratio, c.size.x, 0.01f);
        EXPECT_NEAR(r.height / ratio, c.size.y, 0.01f);
    }
    // The last case was the phone, so the RectTransform itself now holds the compact size; code
    // reading it there sees that and not the 660 x 90 it was made with.
    EXPECT_EQ(row->getComponent<qv::RectTransform>()->sizeDelta, (qv::Vec2{660.f, 100.f}));
}

}  // namespace
