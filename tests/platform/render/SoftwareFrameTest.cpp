#include "RenderFixture.h"

#include <array>

#include "platform/render/GeometryBatch.h"
#include "platform/render/Texture.h"

namespace {
// A texture whose left half is red and right half blue.
std::shared_ptr<qv::Texture> halves() {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 2; ++y)
        for (std::uint32_t c : {kRed, kRed, kBlue, kBlue})
            for (int shift : {24, 16, 8, 0}) px.push_back(static_cast<std::uint8_t>(c >> shift));
    return std::make_shared<qv::Texture>("halves", 4, 2, std::move(px));
}
}  // namespace

class SoftwareFrameTest : public RenderFixture {};

TEST_F(SoftwareFrameTest, AColouredQuadIsWhereTheCameraSays) {
    makeQuad("quad", {0.5f, 0.25f, 0.f}, {1.f, 0.f, 0.f});
    renderSoftware();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
    EXPECT_EQ(pixelAtWorld({0.5f, 0.25f, 0.f}), kRed);
    EXPECT_EQ(pixelAtWorld({0.1f, -0.15f, 0.f}), kRed);   // just inside the lower-left corner
    EXPECT_EQ(pixelAtWorld({0.9f, 0.65f, 0.f}), kRed);    // just inside the upper-right corner
    EXPECT_EQ(pixelAtWorld({-0.1f, 0.25f, 0.f}), kBlack);  // left of it
    EXPECT_EQ(pixelAtWorld({0.5f, 0.85f, 0.f}), kBlack);   // above it
    EXPECT_EQ(device->stats().failedDraws, 0);
}

TEST(SoftwareDeviceTest, ATriangleReachingFarOutsideTheFrameKeepsItsTextureInPlace) {
    // The software rasteriser maps textures wrongly on triangles reaching far outside the
    // frame (a background quad seen up close); the device cuts them to the frame first.
    // Red grows with u, green with v (rows counted from the top).
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) px.insert(px.end(), {static_cast<std::uint8_t>(x / 2), static_cast<std::uint8_t>(y / 2), 0, 255});
    auto ramp = std::make_shared<qv::Texture>("ramp", 512, 512, px);
    auto device = qv::makeSoftwareDevice(1280, 720);
    ASSERT_TRUE(device);
    const float hw = 1843.f, hh = 792.f;  // a quad 3686 × 1584 pixels around the frame's centre
    qv::DeviceVertex v[4] = {{640.f - hw, 360.f + hh, {}, 0.f, 1.f}, {640.f - hw, 360.f - hh, {}, 0.f, 0.f},
                             {640.f + hw, 360.f - hh, {}, 1.f, 0.f}, {640.f + hw, 360.f + hh, {}, 1.f, 1.f}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    device->clear(qv::Color::black());
    device->drawTriangles(ramp->deviceId(*device), v, idx, qv::BlendMode::Alpha);
    std::vector<std::uint8_t> frame = device->readPixels();
    for (int y : {100, 360, 600})
        for (int x : {100, 640, 1200}) {
            const std::uint8_t* p = &frame[(static_cast<std::size_t>(y) * 1280 + x) * 4];
            EXPECT_NEAR(p[0], (x - 640.f + hw) / (2.f * hw) * 255.f, 3.f) << x << ", " << y;
            EXPECT_NEAR(p[1], (y - 360.f + hh) / (2.f * hh) * 255.f, 3.f) << x << ", " << y;
        }
}

TEST(SoftwareDeviceTest, AFrameFillingPictureKeepsItsTextureInBothHalves) {
    // The software rasteriser's products wrap for a large triangle with a large texture: half
    // of the background drew as noise at 1920 x 1080.
    struct Case { int width, height, side; };
    for (Case c : {Case{1920, 1080, 512}, Case{1280, 720, 1024}, Case{2560, 1440, 1024}}) {
        std::vector<std::uint8_t> px;
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x)
                px.insert(px.end(), {static_cast<std::uint8_t>(x * 256 / c.side), static_cast<std::uint8_t>(y * 256 / c.side), 0, 255});
        auto ramp = std::make_shared<qv::Texture>("ramp", c.side, c.side, px);
        auto device = qv::makeSoftwareDevice(c.width, c.height);
        ASSERT_TRUE(device);
        // Each half on its own, as the scrolling background's tiles reach the device: SDL draws
        // a quad it recognises as a rectangle another way.
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        qv::DeviceVertex v[4] = {{0.f, h, {}, 0.f, 1.f}, {0.f, 0.f, {}, 0.f, 0.f}, {w, 0.f, {}, 1.f, 0.f}, {w, h, {}, 1.f, 1.f}};
        device->clear(qv::Color::black());
        for (std::array<int, 3> half : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}})
            device->drawTriangles(ramp->deviceId(*device), v, half, qv::BlendMode::Alpha);
        std::vector<std::uint8_t> frame = device->readPixels();
        for (float fy : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
            for (float fx : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
                const int x = static_cast<int>(fx * w) + 3, y = static_cast<int>(fy * h) + 3;  // off any seam
                const std::uint8_t* p = &frame[(static_cast<std::size_t>(y) * c.width + x) * 4];
                EXPECT_NEAR(p[0], x / w * 255.f, 4.f) << c.width << "x" << c.height << " side " << c.side << " at " << x << ", " << y;
                EXPECT_NEAR(p[1], y / h * 255.f, 4.f) << c.width << "x" << c.height << " side " << c.side << " at " << x << ", " << y;
            }
    }
}

TEST(SoftwareDeviceTest, APictureCoveringTheFrameLeavesNoCrackWhereItIsCut) {
    // The scrolling background as it reaches the device: a quad larger than the frame, its
    // picture repeating from an offset (so the batch cuts it where the copies meet), the frame
    // cutting it again and the device cutting what is too large for the rasteriser. Where two
    // cut pieces did not meet exactly, a dotted line of the clear colour crossed the sky.
    struct Case {
        int width, height, side;
        float uOffset;
    };
    const Case cases[] = {{1280, 720, 512, 0.f},   {1280, 720, 1024, 0.f},   {1280, 720, 1024, 0.37f},
                          {1920, 1080, 512, 0.37f}, {1920, 1080, 1024, 0.f}, {1920, 1080, 1024, 0.37f},
                          {2520, 1080, 1024, 0.61f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", a " + std::to_string(c.side) +
                     "-pixel picture from u " + std::to_string(c.uOffset));
        std::vector<std::uint8_t> px(static_cast<std::size_t>(c.side) * c.side * 4, 200);
        for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        auto flat = std::make_shared<qv::Texture>("flat", c.side, c.side, px);
        auto device = qv::makeSoftwareDevice(c.width, c.height);
        ASSERT_TRUE(device);
        // 1.7 frames wide and high, a little off the frame's centre, as the camera leaves it.
        const float hw = c.width * 0.85f, hh = c.height * 0.85f, cx = c.width * 0.5f + 13.3f, cy = c.height * 0.5f - 7.7f;
        const qv::Color white = qv::Color::white();
        const qv::TiledVertex v[4] = {{cx - hw, cy + hh, white, c.uOffset, 0.f}, {cx - hw, cy - hh, white, c.uOffset, 1.f},
                                      {cx + hw, cy - hh, white, c.uOffset + 1.f, 1.f},
                                      {cx + hw, cy + hh, white, c.uOffset + 1.f, 0.f}};
        qv::GeometryBatch batch;
        batch.addTriangle(v[0], v[1], v[2]);
        batch.addTriangle(v[0], v[2], v[3]);
        device->clear(qv::Color::black());
        batch.flush(*device, flat->deviceId(*device), qv::BlendMode::Alpha);
        const std::vector<std::uint8_t> frame = device->readPixels();
        int cracks = 0, wrong = 0;
        for (std::size_t i = 0; i + 3 < frame.size(); i += 4) {
            if (frame[i] == 0) ++cracks;
            else if (frame[i] < 195 || frame[i] > 205) ++wrong;
        }
        EXPECT_EQ(cracks, 0) << "pixels left in the clear colour";
        EXPECT_EQ(wrong, 0) << "pixels not of the picture";
    }
}

TEST_F(SoftwareFrameTest, TheBackgroundIsTheCameraColour) {
    camera->backgroundColor = {0.f, 0.f, 1.f};
    renderSoftware();
    EXPECT_EQ(pixelAt(5.f, 5.f), kBlue);
}

TEST_F(SoftwareFrameTest, RotationAndScaleOfTheTransformApply) {
    auto* r = makeQuad("bar", {0.f, 0.f, 0.f}, {1.f, 0.f, 0.f});
    r->transform().setLocalScale({0.2f, 1.6f, 1.f});   // a tall thin bar…
    r->transform().setLocalRotation(90.f);             // …turned on its side
    renderSoftware();
    EXPECT_EQ(pixelAtWorld({0.7f, 0.f, 0.f}), kRed);
    EXPECT_EQ(pixelAtWorld({0.f, 0.5f, 0.f}), kBlack);
}

TEST_F(SoftwareFrameTest, TextureCoordinatesJustOutsideTheRangeStillDraw) {
    // SDL draws nothing at all for a coordinate of 1.0001; the device clamps it.
    qv::DeviceVertex v[3] = {{10.f, 10.f, qv::Color{1.f, 0.f, 0.f}, -0.0001f, 0.f},
                             {100.f, 10.f, qv::Color{1.f, 0.f, 0.f}, 1.0001f, 0.f},
                             {10.f, 100.f, qv::Color{1.f, 0.f, 0.f}, 0.f, 1.0001f}};
    int idx[3] = {0, 1, 2};
    device = qv::makeSoftwareDevice(kWidth, kHeight);
    auto white = qv::Texture::solid("white", 2, 2, 0xFFFFFFFF);
    device->clear(qv::Color::black());
    device->drawTriangles(white->deviceId(*device), v, idx, qv::BlendMode::Alpha);
    EXPECT_EQ(device->stats().failedDraws, 0);
    pixels = device->readPixels();
    EXPECT_EQ(pixelAt(20.f, kHeight - 20.f), kRed);
}

TEST_F(SoftwareFrameTest, ScaledTextureRepeatsAcrossTheMesh) {
    auto* r = makeQuad("stripes", {0.f, 0.f, 0.f}, qv::Color::white(), 2.f, halves());
    r->sharedMaterial()->setTextureScale("_MainTex", {2.f, 1.f});
    renderSoftware();
    // Two copies across two units: red, blue, red, blue in half-unit bands.
    const std::pair<float, std::uint32_t> bands[] = {{-0.75f, kRed}, {-0.25f, kBlue}, {0.25f, kRed}, {0.75f, kBlue}};
    for (auto [x, colour] : bands) EXPECT_EQ(pixelAtWorld({x, 0.f, 0.f}), colour) << "at x " << x;
    EXPECT_EQ(device->stats().failedDraws, 0);
}

TEST_F(SoftwareFrameTest, TextureOffsetScrollsThePicture) {
    auto* r = makeQuad("scroll", {0.f, 0.f, 0.f}, qv::Color::white(), 2.f, halves());
    r->sharedMaterial()->setMainTextureOffset({0.5f, 0.f});
    renderSoftware();
    EXPECT_EQ(pixelAtWorld({-0.5f, 0.f, 0.f}), kBlue);
    EXPECT_EQ(pixelAtWorld({0.5f, 0.f, 0.f}), kRed);
}

TEST(GeometryBatchTest, RepeatedCoordinatesAreSplitIntoPiecesThatEachReadOneCopy) {
    struct Case {
        const char* name;
        float u0, u1, v0, v1;
        int copies;
    };
    const Case cases[] = {{"one copy", 0.f, 1.f, 0.f, 1.f, 1},
                          {"three across", 0.f, 3.f, 0.f, 1.f, 3},
                          {"two by two, shifted", 0.5f, 2.5f, -0.5f, 1.5f, 9},
                          {"negative", -2.f, 0.f, 0.f, 1.f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qv::GeometryBatch batch;
        // A 100 × 100 pixel square as two triangles.
        qv::TiledVertex a{0.f, 0.f, {}, c.u0, c.v0}, b{100.f, 0.f, {}, c.u1, c.v0}, d{100.f, 100.f, {}, c.u1, c.v1},
            e{0.f, 100.f, {}, c.u0, c.v1};
        batch.addTriangle(a, b, d);
        batch.addTriangle(a, d, e);
        double area = 0.0;
        const auto& v = batch.vertices();
        const auto& idx = batch.indices();
        for (std::size_t k = 0; k < idx.size(); k += 3) {
            const auto &p = v[idx[k]], &q = v[idx[k + 1]], &r = v[idx[k + 2]];
            area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5;
        }
        for (const auto& p : v) {
            EXPECT_GE(p.u, 0.f);
            EXPECT_LE(p.u, 1.f);
            EXPECT_GE(p.v, 0.f);
            EXPECT_LE(p.v, 1.f);
        }
        EXPECT_NEAR(area, 10000.0, 1e-2);  // nothing lost, nothing doubled
        EXPECT_GE(idx.size() / 3, static_cast<std::size_t>(2 * (c.copies > 1 ? c.copies : 1)));
    }
}

TEST(GeometryBatchTest, NonFiniteCoordinatesDrawAsTheFirstTexel) {
    qv::GeometryBatch batch;
    float nan = std::nanf("");
    batch.addTriangle({0.f, 0.f, {}, nan, 0.f}, {1.f, 0.f, {}, 1.f, 0.f}, {0.f, 1.f, {}, 0.f, 1e30f});
    ASSERT_EQ(batch.indices().size(), 3u);
    for (const auto& p : batch.vertices()) EXPECT_TRUE(p.u >= 0.f && p.u <= 1.f && p.v >= 0.f && p.v <= 1.f);
}
