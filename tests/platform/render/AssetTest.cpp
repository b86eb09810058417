/*
 * Checks how materials, textures and sprite atlases load, how they treat damaged input, and how
 * they reach a device and the screen. The loading tests pass JSON text and a name lookup to
 * fromJson(), then read the result and the log, since a bad entry is dropped and reported while
 * the rest is kept. The PNG tests write to a temporary folder and load the file back. Upload tests
 * count what a device was asked for, and drawing tests render quads in software and compare
 * pixels.
 */
#include "RenderFixture.h"

#include "platform/render/NullDevice.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"

#include <filesystem>
#include <map>

namespace {
// The process id keeps test runs at the same time out of each other's files. Creating a folder
// that is already there is no error, so each test can call this again.
std::filesystem::path tempDir() {
    auto dir = std::filesystem::temp_directory_path() / ("qv-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Textures by name, as a resource folder would hand them out.
struct FakeTextures {
    std::map<std::string, std::shared_ptr<qv::Texture>> byName;
    std::shared_ptr<qv::Texture> operator()(const std::string& name) const {
        // Uses find() because operator[] would add an empty entry, and is not allowed in a const
        // method anyway. An unknown name gives null, which the loaders must cope with.
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second;
    }
};
}  // namespace

class AssetTest : public RenderFixture {};

TEST_F(AssetTest, MaterialFileGivesItsProperties) {
    FakeTextures textures;
    textures.byName["flags/kr"] = qv::Texture::solid("kr", 4, 4, 0xFFFFFFFF);
    auto m = qv::Material::fromJson(R"({ "shader": "Jelly/Glossy",
        "colors": { "_Color": [1, 0.5, 0.25], "_EmissionColor": [0, 0, 0, 0] },
        "floats": { "_Gloss": 0.6, "_Lightness": -0.2 },
        "textures": { "_MainTex": "flags/kr" },
        "offsets": { "_MainTex": [0.25, 0] } })", "jelly.json", textures);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader(), "Jelly/Glossy");
    // The file gives three numbers; the missing alpha becomes 1.
    EXPECT_EQ(m->color(), (qv::Color{1.f, 0.5f, 0.25f, 1.f}));
    EXPECT_FLOAT_EQ(m->getFloat("_Gloss"), 0.6f);
    EXPECT_EQ(m->mainTexture(), textures.byName["flags/kr"]);
    EXPECT_EQ(m->mainTextureOffset(), (qv::Vec2{0.25f, 0.f}));
    // A property set to all zeros still counts as present.
    EXPECT_TRUE(m->hasProperty("_EmissionColor"));
    EXPECT_FALSE(m->hasProperty("_Distortion"));
    // Reading a colour that was never set gives white, which leaves a tint unchanged.
    EXPECT_EQ(m->getColor("_Missing"), qv::Color::white());
}

TEST_F(AssetTest, MaterialFileWithBadEntriesKeepsTheGoodOnes) {
    FakeTextures none;
    // Each of the three sections has one bad entry, next to a single good colour that must
    // survive.
    auto m = qv::Material::fromJson(R"({ "colors": { "_Color": "red", "_Tint": [0, 1, 0] },
        "floats": { "_Gloss": "shiny" }, "textures": { "_MainTex": "missing" } })", "bad.json", none);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->getColor("_Tint"), (qv::Color{0.f, 1.f, 0.f, 1.f}));
    // A bad entry is left out altogether, not stored with some default value.
    EXPECT_FALSE(m->hasProperty("_Color"));
    EXPECT_FALSE(m->hasProperty("_Gloss"));
    EXPECT_TRUE(log().contains("bad colour _Color"));
    EXPECT_TRUE(log().contains("bad texture _MainTex"));
    // Text that cannot be parsed gives no material at all, unlike a file with bad entries.
    EXPECT_FALSE(qv::Material::fromJson("not json", "worse.json", none));
}

TEST_F(AssetTest, AtlasFindsSpritesByNameAndSkipsBrokenOnes) {
    FakeTextures textures;
    textures.byName["ground.png"] = qv::Texture::solid("ground", 256, 128, 0xFFFFFFFF);
    auto atlas = qv::SpriteAtlas::fromJson(R"({ "texture": "ground.png", "pixelsPerUnit": 64,
        "sprites": [ { "name": "grass_long", "x": 0, "y": 0, "w": 256, "h": 64 },
                     { "name": "sand_short", "x": 0, "y": 64, "w": 64, "h": 64, "pivot": [0, 1] },
                     { "name": "too_wide", "x": 200, "y": 0, "w": 100, "h": 10 },
                     { "x": 0, "y": 0, "w": 1, "h": 1 } ] })", "ground.json", textures);
    ASSERT_TRUE(atlas);
    // Two of the four entries are dropped: too_wide would end at 200 + 100 = 300 in a texture 256
    // wide, and the last one has no name.
    EXPECT_EQ(atlas->spriteCount(), 2);
    auto grass = atlas->getSprite("grass_long");
    ASSERT_TRUE(grass);
    // Pixels divided by pixelsPerUnit: 256 / 64 = 4 wide and 64 / 64 = 1 high.
    EXPECT_EQ(grass->worldSize(), (qv::Vec2{4.f, 1.f}));
    EXPECT_EQ(atlas->getSprite("sand_short")->pivot, (qv::Vec2{0.f, 1.f}));
    EXPECT_FALSE(atlas->getSprite("too_wide"));
    EXPECT_FALSE(atlas->getSprite("nothing"));
    EXPECT_TRUE(log().contains("too_wide lies outside its texture"));
}

TEST_F(AssetTest, PngRoundTripKeepsPixels) {
    auto path = (tempDir() / "t.png").string();
    // Four RGBA pixels. Those with alpha 128 and 40 would come back changed if colour were
    // multiplied by alpha on the way.
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 40};
    qv::Texture t("t", 2, 2, px);
    ASSERT_TRUE(t.savePng(path));
    auto back = qv::Texture::loadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "t");
    EXPECT_EQ(back->width(), 2);
    EXPECT_EQ(back->pixels(), px);
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_FALSE(qv::Texture::loadPng((tempDir() / "missing.png").string()));
}

TEST_F(AssetTest, WrongSizedPixelsAreRefused) {
    qv::Texture t("t", 1, 1, {1, 2, 3, 4});
    // 2 x 2 pixels need 16 bytes and only 4 are given, so the call must fail and leave the old
    // size and pixels in place.
    EXPECT_FALSE(t.setPixels(2, 2, {1, 2, 3, 4}));
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(t.pixels().size(), 4u);
}

TEST_F(AssetTest, TexturesUploadOncePerDeviceAndAgainAfterAChange) {
    auto t = qv::Texture::solid("t", 2, 2, 0xFF0000FF);
    qv::NullDevice a, b;
    auto id = t->deviceId(a);
    EXPECT_NE(id, 0u);
    // The second request is answered with the same id and no new upload, as the count of 1
    // confirms.
    EXPECT_EQ(t->deviceId(a), id);
    EXPECT_EQ(a.stats().texturesCreated, 1);
    // A texture lives on one device at a time: asking for it on b also frees the copy on a.
    t->deviceId(b);
    EXPECT_EQ(b.stats().texturesCreated, 1);
    EXPECT_EQ(a.stats().texturesLive, 0);  // moved to b
    // Dropping the last reference frees the device's copy, so it has to happen while b still
    // exists.
    t.reset();
    EXPECT_EQ(b.stats().texturesLive, 0);
}

TEST_F(AssetTest, ScreenshotHoldsTheFrameWithItsOverlays) {
    makeQuad("quad", {0.f, 0.f, 0.f}, {1.f, 0.f, 0.f});
    device = qv::makeSoftwareDevice(kWidth, kHeight);
    qv::RenderSystem rs(*device);
    // The triangle covers the top-left corner in blue, well away from the red quad sampled at the
    // centre, so both can be checked in one picture.
    rs.addOverlay([](qv::RenderDevice& d) {
        qv::DeviceVertex v[3] = {{0.f, 0.f, {0.f, 0.f, 1.f}}, {20.f, 0.f, {0.f, 0.f, 1.f}}, {0.f, 20.f, {0.f, 0.f, 1.f}}};
        int idx[3] = {0, 1, 2};
        d.drawTriangles(0, v, idx, qv::BlendMode::Alpha);
    });
    auto path = (tempDir() / "shot.png").string();
    // Only a request; the file is written during render(), after the overlays are drawn.
    rs.requestScreenshot(path);
    rs.render();
    ASSERT_TRUE(rs.screenshotWritten());
    auto shot = qv::Texture::loadPng(path);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), kWidth);
    // The pixel helpers read this buffer, so the checks below look at the saved file and not at
    // the live frame.
    pixels = shot->pixels();
    EXPECT_EQ(pixelAtWorld({0.f, 0.f, 0.f}), kRed);
    EXPECT_EQ(pixelAt(2.f, kHeight - 3.f), kBlue);  // the overlay, top-left
    EXPECT_TRUE(log().contains("screenshot written to"));
}

TEST_F(AssetTest, MaterialInstanceLeavesTheSharedMaterialAlone) {
    auto* a = makeQuad("a", {}, qv::Color::white());
    auto* b = makeQuad("b", {}, qv::Color::white());
    b->setSharedMaterial(a->sharedMaterialPtr());
    // material() gives b a copy of its own before the colour is set, so a keeps the shared white
    // one.
    b->material()->setColor({0.f, 1.f, 0.f});
    EXPECT_EQ(a->sharedMaterial()->color(), qv::Color::white());
    EXPECT_EQ(b->sharedMaterial()->color(), (qv::Color{0.f, 1.f, 0.f}));
    // The copy is made once; a second call must return the same one.
    EXPECT_EQ(b->material(), b->material());
}

TEST_F(AssetTest, MaterialLooksChangeTheDrawnColour) {
    struct Case {
        const char* name;
        const char* property;
        float value;
        // Bounds for the red byte, which starts at about 128. Going halfway to black gives about
        // 64 and halfway to white about 191, with a few levels of slack.
        int minRed, maxRed;
    };
    // A red quad at half red: lightness darkens or lightens it, gloss adds white.
    const Case cases[] = {{"plain", "", 0.f, 126, 129}, {"darker", "_Lightness", -0.5f, 60, 68},
                          {"lighter", "_Lightness", 0.5f, 185, 196}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* q = makeQuad(c.name, {}, {0.5f, 0.f, 0.f});
        // An empty property name leaves the material as built, for the plain case.
        if (*c.property) q->sharedMaterial()->setFloat(c.property, c.value);
        q->sharedMaterial()->setMainTexture(qv::Texture::solid("w", 2, 2, 0xFFFFFFFF));
        renderSoftware();
        // Pixels are packed with red in the top byte.
        int red = pixelAtWorld({0.f, 0.f, 0.f}) >> 24;
        EXPECT_GE(red, c.minRed);
        EXPECT_LE(red, c.maxRed);
        // All the quads sit at the origin, so one left behind would be drawn along with the next.
        qv::destroy(&q->gameObject());
        step();
    }
}

TEST_F(AssetTest, GlossBrightensTheUpperLeftOfAMesh) {
    auto* q = makeQuad("jelly", {}, {0.5f, 0.f, 0.f}, 1.5f);
    q->sharedMaterial()->setFloat("_Gloss", 1.f);
    renderSoftware();
    std::uint32_t lit = pixelAtWorld({-0.2f, 0.27f, 0.f}), plain = pixelAtWorld({0.5f, -0.5f, 0.f});
    EXPECT_GT(lit >> 8 & 0xFF, 60u);          // white added: green appears
    // Red 0x80 with full alpha and no green or blue: exactly the quad's own colour.
    EXPECT_EQ(plain, 0x800000FFu);            // away from the highlight, untouched
}

namespace {
// A device that refuses every texture, like a GPU out of memory.
class RefusingDevice final : public qv::RenderDevice {
public:
    int asked = 0;
    // Counts the request, then returns 0, the id that means no texture.
    qv::TextureId createTexture(int, int, const std::uint8_t*, const std::string&) override { return ++asked, 0; }
    void updateTexture(qv::TextureId, const std::uint8_t*) override {}
    void destroyTexture(qv::TextureId) override {}
    int width() const override { return 10; }
    int height() const override { return 10; }
    void setViewportSize(int, int) override {}
    void clear(qv::Color) override {}
    void drawTriangles(qv::TextureId, std::span<const qv::DeviceVertex>, std::span<const int>, qv::BlendMode) override {}
    void setClipRect(std::optional<qv::PixelRect>) override {}
    std::vector<std::uint8_t> readPixels() override { return {}; }
    void present() override {}
};
}  // namespace

TEST(TextureTest, ARefusedUploadIsNotRetriedEveryFrameButIsAfterNewPixels) {
    RefusingDevice device;
    auto t = qv::Texture::solid("big", 2, 2, 0xFFFFFFFF);
    EXPECT_EQ(t->deviceId(device), 0u);
    // The refusal is remembered: this call gets 0 without asking the device, so the count stays at
    // 1.
    EXPECT_EQ(t->deviceId(device), 0u);
    EXPECT_EQ(device.asked, 1);
    // New pixels clear the remembered refusal, since a smaller picture may well fit, and the next
    // request reaches the device again.
    t->setPixels(1, 1, {1, 2, 3, 4});
    EXPECT_EQ(t->deviceId(device), 0u);
    EXPECT_EQ(device.asked, 2);
}
