/*
 * Draws sprites and lines and checks what reaches the picture. makeSprite and makeLine put an
 * object in the scene, a test changes its draw mode, size, pivot, width or colour, and
 * renderSoftware() draws a frame that pixelAtWorld() or redRun() then reads, so a later change
 * needs another render to show. The triangle test looks at no picture and calls draw() on a
 * NullDevice, and the last test renders into a larger device of its own.
 */
#include "RenderFixture.h"

#include "platform/render/LineRenderer.h"
#include "platform/render/NullDevice.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

class SpriteAndLineTest : public RenderFixture {
protected:
    // The sprite's side in world units is pixels / ppu: 30 px at 60 per unit give 0.5.
    qv::SpriteRenderer* makeSprite(float pixels, float ppu, std::uint32_t colour = 0xFF0000FF) {
        qv::GameObject* o = qv::GameObject::create("sprite");
        auto* r = o->addComponent<qv::SpriteRenderer>();
        auto tex = qv::Texture::solid("solid", static_cast<int>(pixels), static_cast<int>(pixels), colour);
        r->setSprite(qv::Sprite::fromTexture(tex, ppu));
        return r;
    }
    qv::LineRenderer* makeLine(qv::Vec3 a, qv::Vec3 b, float width) {
        qv::GameObject* o = qv::GameObject::create("line");
        auto* l = o->addComponent<qv::LineRenderer>();
        l->setPositions({a, b});
        l->startWidth = l->endWidth = width;
        auto m = std::make_shared<qv::Material>("line");
        m->setColor({1.f, 0.f, 0.f});
        l->setSharedMaterial(m);
        return l;
    }
    // Height in pixels of the red run in the frame column at screen x.
    int redRun(float x) const {
        int run = 0;
        // Each red pixel adds 1, touching or not, so the sum is a line's height only while nothing
        // else red crosses the column.
        for (int y = 0; y < kHeight; ++y) run += pixelAt(x, static_cast<float>(y)) == kRed;
        return run;
    }
};

TEST_F(SpriteAndLineTest, TiledSpriteRepeatsAtItsNaturalSizeAndCutsTheLastTile) {
    struct Case {
        const char* name;
        qv::Vec2 size;
        // Two triangles a tile, a cut tile counting as a whole one: 2.5 × 1 needs 3 tiles and so 6
        // triangles, 2 × 2 needs 4 and so 8.
        int triangles;
    };
    // A 1 × 1 unit sprite (100 px at 100 px per unit).
    const Case cases[] = {{"exact", {3.f, 1.f}, 6}, {"part tile", {2.5f, 1.f}, 6}, {"two rows", {2.f, 2.f}, 8},
                          {"smaller than one", {0.5f, 0.5f}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* r = makeSprite(100.f, 100.f);
        r->setDrawMode(qv::SpriteRenderer::DrawMode::Tiled);
        r->setSize(c.size);
        qv::NullDevice device(kWidth, kHeight);
        qv::ViewTransform view{{0.f, 0.f}, -10.f, 60.f, kWidth, kHeight, 0.f};
        r->draw(device, view);
        EXPECT_EQ(device.stats().triangles, c.triangles);
        EXPECT_EQ(r->localRect().width, c.size.x);
        qv::destroy(&r->gameObject());
    }
}

TEST_F(SpriteAndLineTest, TiledSpriteFillsItsAreaOnScreen) {
    auto* r = makeSprite(30.f, 60.f);  // half a unit square
    r->setDrawMode(qv::SpriteRenderer::DrawMode::Tiled);
    // 3.5 tiles of 0.5, centred on the object: the area ends at x = ±0.875, so ±0.8 is inside and
    // 0.95 outside.
    r->setSize({1.75f, 0.5f});
    renderSoftware();
    EXPECT_EQ(pixelAtWorld({-0.8f, 0.f, 0.f}), kRed);
    EXPECT_EQ(pixelAtWorld({0.8f, 0.f, 0.f}), kRed);
    EXPECT_EQ(pixelAtWorld({0.95f, 0.f, 0.f}), kBlack);
    EXPECT_EQ(device->stats().failedDraws, 0);
}

TEST_F(SpriteAndLineTest, SpritePivotAndFlip) {
    auto* r = makeSprite(60.f, 60.f);  // one unit
    r->sprite()->pivot = {0.f, 0.f};    // the object's position is the sprite's bottom-left
    renderSoftware();
    EXPECT_EQ(pixelAtWorld({0.5f, 0.5f, 0.f}), kRed);
    EXPECT_EQ(pixelAtWorld({-0.5f, 0.5f, 0.f}), kBlack);
    // The flip mirrors about the pivot, not the sprite's middle: the square goes from x 0..1 to x
    // -1..0.
    r->setFlipX(true);
    renderSoftware();
    EXPECT_EQ(pixelAtWorld({-0.5f, 0.5f, 0.f}), kRed);
    EXPECT_EQ(pixelAtWorld({0.5f, 0.5f, 0.f}), kBlack);
}

TEST_F(SpriteAndLineTest, LineWidthFollowsTheMultiplier) {
    auto* line = makeLine({-1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 0.1f);
    const std::pair<float, int> cases[] = {{1.f, 6}, {2.f, 12}, {0.75f, 4}};  // × 0.1 units × 60 px
    for (auto [multiplier, pixelsHigh] : cases) {
        line->widthMultiplier = multiplier;
        EXPECT_FLOAT_EQ(line->widthAt(0), 0.1f * multiplier);
        renderSoftware();
        EXPECT_NEAR(redRun(80.f), pixelsHigh, 1) << "multiplier " << multiplier;
    }
}

TEST_F(SpriteAndLineTest, LineWidthRunsFromStartToEnd) {
    auto* line = makeLine({-1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 0.f);
    // The count has to grow first, since setPosition refuses an index past the end.
    line->setPositionCount(3);
    line->setPosition(2, {1.f, 0.f, 0.f});
    line->setPosition(1, {0.f, 0.f, 0.f});
    line->setPosition(0, {-1.f, 0.f, 0.f});
    line->startWidth = 0.4f;
    line->endWidth = 0.f;
    EXPECT_FLOAT_EQ(line->widthAt(1), 0.2f);
    renderSoftware();
    // At 60 px per unit the widths 0.4, 0.2 and 0 are about 24, 12 and 0 px at the three points.
    EXPECT_GT(redRun(20.f), redRun(80.f));
    EXPECT_GT(redRun(80.f), redRun(140.f));
}

TEST_F(SpriteAndLineTest, LocalLinePointsFollowTheObject) {
    auto* line = makeLine({0.f, 0.f, 0.f}, {0.5f, 0.f, 0.f}, 0.2f);
    line->useWorldSpace = false;
    // Puts the line at x -1..-0.5, y 0.5. The black check below lies where the points would be if
    // they were read as world positions.
    line->transform().setPosition({-1.f, 0.5f, 0.f});
    renderSoftware();
    EXPECT_EQ(pixelAtWorld({-0.75f, 0.5f, 0.f}), kRed);
    EXPECT_EQ(pixelAtWorld({0.25f, 0.f, 0.f}), kBlack);
}

TEST_F(SpriteAndLineTest, LineColourIsTheMaterialColourTimesTheLineColour) {
    auto* line = makeLine({-1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 0.5f);
    line->sharedMaterial()->setColor({1.f, 1.f, 0.f});
    // (1, 1, 0) × (1, 0, 1) = (1, 0, 0): neither colour is red alone, so red proves the product.
    line->startColor = line->endColor = {1.f, 0.f, 1.f};
    renderSoftware();
    EXPECT_EQ(pixelAtWorld({0.f, 0.f, 0.f}), kRed);
}

TEST_F(SpriteAndLineTest, SetPositionOutOfRangeIsRefused) {
    auto* line = makeLine({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 0.1f);
    line->setPosition(5, {9.f, 9.f, 9.f});
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_TRUE(log().contains("line point 5 out of range"));
}

// The jelly lab's ground: 128-pixel tiles of 1.28 units across 19.2, seen 100 pixels to the
// unit. Where a tile's right edge was rounded apart from the next one's left edge, a column of
// the picture behind showed through (at x 1087).
TEST_F(SpriteAndLineTest, TiledSpriteLeavesNoColumnBetweenItsTiles) {
    constexpr int kFrameWidth = 1280, kFrameHeight = 720;
    qv::Screen::setSize(kFrameWidth, kFrameHeight);
    camera->transform().setPosition({0.f, 2.4f, -10.f});
    // Half the view's height: 7.2 units on 720 rows make 100 px per unit, and 1280 columns show x
    // -6.4..6.4.
    camera->orthographicSize = 3.6f;
    auto* r = makeSprite(128.f, 100.f);
    r->setDrawMode(qv::SpriteRenderer::DrawMode::Tiled);
    // 15 whole tiles from x -9.6 to 9.6, wider than the view, so a column that is not red is a
    // gap.
    r->setSize({19.2f, 1.28f});
    r->transform().setPosition({0.f, -0.64f, 0.f});

    std::unique_ptr<qv::SoftwareDevice> frame = qv::makeSoftwareDevice(kFrameWidth, kFrameHeight);
    ASSERT_TRUE(frame);
    qv::RenderSystem rs(*frame);
    std::vector<std::uint8_t> shown;
    rs.addOverlay([&](qv::RenderDevice& d) { shown = d.readPixels(); });
    rs.render();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kFrameWidth) * kFrameHeight * 4);
    // Screen y counts up from the bottom, rows count down from the top: the tiles' middle is about
    // 56 px up, near row 663.
    const int row = kFrameHeight - 1 - static_cast<int>(camera->worldToScreenPoint({0.f, -0.64f, 0.f}).y);
    std::vector<int> gaps;
    for (int x = 0; x < kFrameWidth; ++x) {
        const std::uint8_t* p = &shown[(static_cast<std::size_t>(row) * kFrameWidth + x) * 4];
        if (!(p[0] == 255 && p[1] == 0 && p[2] == 0)) gaps.push_back(x);
    }
    // The message is built only when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(gaps.empty()) << "first column not covered: " << gaps.front();
}
