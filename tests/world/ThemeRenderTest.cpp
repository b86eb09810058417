#include "world/Themer.h"

#include "GameRegistry.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceFolder.h"
#include "platform/content/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/ColourVision.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Themes = Themer::Themes;

struct Rgb {
    int r = 0, g = 0, b = 0;
};
// Sum of the absolute channel differences, 0 to 765 for 8-bit channels. For example (10, 20, 30)
// against (13, 20, 25) gives 3 + 0 + 5 = 8.
int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Pixels are four bytes each, row after row; the fourth byte is dropped. x and y must lie inside
// the texture.
Rgb texel(const qv::Texture& t, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * t.width() + x) * 4;
    return {t.pixels()[i], t.pixels()[i + 1], t.pixels()[i + 2]};
}

// The level's first piece as a player meets it: the start ground and the first random piece,
// the game's camera and background, dressed by the game's own Themer and drawn offscreen.
class ThemeRenderTest : public EngineFixture, public ::testing::WithParamInterface<Themes> {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    ThemeRenderTest() : folder(QUIVVLE_CONTENT_DIR) {
        registerAllComponents(qv::ComponentRegistry::global());
        engine().provide<qv::ResourceFolder>(&folder);
        device = qv::makeSoftwareDevice(kWidth, kHeight);
        render = std::make_unique<qv::RenderSystem>(*device);
        engine().addSubsystem(render.get());
        engine().provide<qv::RenderSystem>(render.get());

        qv::GameObject* cam = qv::GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({5.f, 3.f, -10.f});
        cam->addComponent<qv::Camera>()->orthographicSize = 6.5f;
        qv::GameObject* bg = qv::GameObject::create("Background");
        bg->setTag("Background");
        bg->transform().setParent(&cam->transform());
        bg->transform().setLocalPosition({0.f, 0.f, 30.f});
        bg->transform().setLocalScale({kQuadWidth, kQuadHeight, 1.f});
        bg->addComponent<qv::MeshFilter>()->primitive = qv::MeshFilter::Primitive::Quad;
        auto* bgRenderer = bg->addComponent<qv::MeshRenderer>();
        bgRenderer->setSharedMaterial(qv::Resources::load<qv::Material>("materials/Background").shared());
        bgRenderer->sortingOrder = -100;
        for (auto [piece, x] : {std::pair{"level/Start", 0.f}, std::pair{"level/Hop", 9.f}})
            qv::instantiate(*qv::Resources::loadTemplate(piece), qv::Vec3{x, 0.f, 1.f}, 0.f, nullptr);
    }

    /// Dresses the pieces in the theme and draws a frame of them into `frame`.
    Themer* drawIn(Themes theme) {
        Themer* themer = Themer::Instance();
        themer->theme = theme;
        themer->ApplyTheme(false);
        step(1);
        frame = device->readPixels();
        return themer;
    }

    // Row 0 of the frame is the top while screen y grows upwards, hence the flip. World y -2.5 is
    // 1 unit above the bottom of the view, about 27 pixels up, so row 359 - 27 = 332. The point
    // must be in view and the frame already read.
    Rgb pixelAtWorld(qv::Vec3 world) {
        qv::Vec3 screen = qv::Camera::main()->worldToScreenPoint(world);
        int x = static_cast<int>(screen.x), y = kHeight - 1 - static_cast<int>(screen.y);
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return {frame[i], frame[i + 1], frame[i + 2]};
    }

    // Both the quad's scale and the sky's texel sum use these, so the two cannot drift apart.
    static constexpr float kQuadWidth = 34.f, kQuadHeight = 15.f;
    qv::ResourceFolder folder;
    // Declared before the render system, which is built on a reference to it and so is destroyed
    // first.
    std::unique_ptr<qv::SoftwareDevice> device;
    std::unique_ptr<qv::RenderSystem> render;
    std::vector<std::uint8_t> frame;
};

TEST_P(ThemeRenderTest, GroundBackgroundAndPropsShowInTheThemesOwnColours) {
    const Themes theme = GetParam();
    const std::string name = Themer::themeName(theme);
    Themer* themer = drawIn(theme);
    ASSERT_EQ(frame.size(), std::size_t(kWidth) * kHeight * 4);

    // Ground: a point deep in the start piece's fill shows this theme's fill tile, nearer to
    // it than to any other theme's.
    const qv::SpriteAtlas& atlas = *themer->GroundSpriteAtlas.get();
    const qv::Vec3 inGround{-2.f, -2.5f, 0.f};
    const Rgb ground = pixelAtWorld(inGround);
    auto fillMean = [&](const std::string& theme) {
        auto s = atlas.getSprite(theme + "_fill");
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = 0; y < s->rect.height; ++y)
            for (int x = 0; x < s->rect.width; ++x, ++n) {
                Rgb t = texel(*s->texture, static_cast<int>(s->rect.x) + x, static_cast<int>(s->rect.y) + y);
                r += t.r, g += t.g, b += t.b;
            }
        return Rgb{int(r / n), int(g / n), int(b / n)};
    };
    for (int other = 0; other <= static_cast<int>(Themes::stone); ++other) {
        if (other == static_cast<int>(theme)) continue;
        const std::string otherName = Themer::themeName(static_cast<Themes>(other));
        EXPECT_LT(distance(ground, fillMean(name)), distance(ground, fillMean(otherName)))
            << name << " ground looks like " << otherName;
    }

    // Background: a point of the sky shows the theme's picture at the texel the quad maps it to
    // (nearest sampling may take a neighbour), and not what another theme's picture has there.
    const qv::Vec3 inSky{8.f, 8.5f, 0.f};
    const float u = (inSky.x - (5.f - kQuadWidth / 2.f)) / kQuadWidth, v = (inSky.y - (3.f - kQuadHeight / 2.f)) / kQuadHeight;
    const Rgb sky = pixelAtWorld(inSky);
    for (const auto& picture : themer->backgrounds) {
        const qv::Texture& t = *picture.get();
        Rgb expected = texel(t, static_cast<int>(u * t.width()), static_cast<int>((1.f - v) * t.height()));
        if (t.name() == "bg_" + name) {
            EXPECT_LT(distance(sky, expected), 30) << name << " sky " << sky.r << "," << sky.g << "," << sky.b;
        } else {
            EXPECT_GT(distance(sky, expected), 30) << name << " sky looks like " << t.name();
        }
    }

    // Props: this theme's stand on the piece, drawn in their own colours; no other theme's do.
    int seen = 0;
    for (int other = 0; other <= static_cast<int>(Themes::stone); ++other) {
        const std::string otherName = Themer::themeName(static_cast<Themes>(other));
        auto props = qv::findGameObjectsWithTag("d_" + otherName);
        if (otherName != name) {
            EXPECT_TRUE(props.empty()) << otherName << " props show under " << name;
            continue;
        }
        for (qv::GameObject* prop : props) {
            qv::Vec3 at = prop->transform().position();
            if (at.x < -6.f || at.x > 16.f) continue;
            // One standing in front of another may cover it.
            bool crowded = false;
            for (qv::GameObject* near : props)
                crowded = crowded || (near != prop && std::fabs(near->transform().position().x - at.x) < 1.4f);
            if (crowded) continue;
            // A texel inside a patch of one opaque colour, so the sample does not hang on
            // which neighbour the renderer picks; dx, dy from the sprite's bottom-left.
            auto* r = prop->getComponent<qv::SpriteRenderer>();
            const qv::Sprite& s = *r->sprite().get();
            const float scale = prop->transform().lossyScale().x;
            auto at_ = [&](int dx, int dy) {
                int tx = static_cast<int>(s.rect.x) + dx, ty = static_cast<int>(s.rect.y + s.rect.height) - 1 - dy;
                const std::size_t i = (static_cast<std::size_t>(ty) * s.texture->width() + tx) * 4;
                return std::array<int, 4>{s.texture->pixels()[i], s.texture->pixels()[i + 1], s.texture->pixels()[i + 2],
                                          s.texture->pixels()[i + 3]};
            };
            auto solid = [&](int dx, int dy) {
                auto c = at_(dx, dy);
                for (int oy = -5; oy <= 5; ++oy)
                    for (int ox = -5; ox <= 5; ++ox) {
                        auto n = at_(dx + ox, dy + oy);
                        if (n[3] < 255 || std::abs(n[0] - c[0]) + std::abs(n[1] - c[1]) + std::abs(n[2] - c[2]) > 24) return false;
                    }
                return true;
            };
            int bestX = -1, bestY = -1;
            for (int dy = 6; dy < s.rect.height - 6 && bestX < 0; dy += 2)
                for (int dx = 6; dx < s.rect.width - 6; dx += 2)
                    if (solid(dx, dy)) {
                        bestX = dx, bestY = dy;
                        break;
                    }
            if (bestX < 0) continue;
            float wx = ((bestX + 0.5f) / s.rect.width - 0.5f) * s.worldSize().x * scale * (r->flipX() ? -1.f : 1.f);
            float wy = (bestY + 0.5f) / s.rect.height * s.worldSize().y * scale;
            Rgb drawn = pixelAtWorld(at + qv::Vec3{wx, wy, 0.f});
            auto c = at_(bestX, bestY);
            Rgb own{c[0], c[1], c[2]};
            EXPECT_LT(distance(drawn, own), 60) << prop->name() << " at " << at.x;
            ++seen;
        }
    }
    EXPECT_GE(seen, 1) << name;
}

// The ground's top against what shows right above it (the background's far hills and sky), on
// the start piece: the edge the jelly lands on must be seen at a glance, in every theme.
TEST_P(ThemeRenderTest, TheGroundsTopStandsOutFromTheBackgroundAboveIt) {
    const Themes theme = GetParam();
    drawIn(theme);
    auto colour = [](Rgb c) { return qv::Color::bytes(c.r, c.g, c.b); };
    std::vector<float> differences;
    for (float x = -5.f; x <= 4.f; x += 0.25f)
        for (float dy : {0.04f, 0.08f, 0.12f})
            differences.push_back(qv::ColourVision::difference(colour(pixelAtWorld({x, -dy, 0.f})),
                                                               colour(pixelAtWorld({x, 0.1f + 2.f * dy, 0.f}))));
    // The median: a prop standing on the ground covers a few columns.
    std::nth_element(differences.begin(), differences.begin() + differences.size() / 2, differences.end());
    const float median = differences[differences.size() / 2];
    // About 10 is plain at a glance; a white snow top on the white fields measured 2.2.
    EXPECT_GE(median, 7.f) << Themer::themeName(theme) << ": the ground's top is lost against the background";
}

// The last argument makes the theme's name part of the test's name, so a failure tells which theme
// broke.
INSTANTIATE_TEST_SUITE_P(EveryTheme, ThemeRenderTest,
                         ::testing::Values(Themes::dirt, Themes::grass, Themes::planet, Themes::sand, Themes::snow,
                                           Themes::stone),
                         [](const auto& info) { return Themer::themeName(info.param); });

}  // namespace
