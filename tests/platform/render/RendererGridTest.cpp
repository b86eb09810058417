#include "RenderFixture.h"

#include "platform/render/NullDevice.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The frame shows x in [-4/3, 4/3] and y in [-1, 1]; the grid's cells are 4 units wide, so a
// sprite at x = 20 is five cells away from anything the view looks at.
class RendererGridTest : public RenderFixture {
protected:
    /// A sprite `units` wide and high, centred on its object, under `parent` at `local`.
    qv::SpriteRenderer* makeSprite(const char* name, qv::Vec3 local, qv::Transform* parent = nullptr, float units = 1.f) {
        qv::GameObject* o = qv::GameObject::create(name);
        if (parent) o->transform().setParent(parent, false);
        o->transform().setLocalPosition(local);
        auto* r = o->addComponent<qv::SpriteRenderer>();
        r->setSprite(sprite(units));
        return r;
    }
    static std::shared_ptr<qv::Sprite> sprite(float units) {
        const int pixels = static_cast<int>(units * 10.f);
        return qv::Sprite::fromTexture(qv::Texture::solid("solid", pixels, pixels, 0xFF0000FF), 10.f);
    }
    static bool offered(qv::RenderSystem& rs, const qv::Renderer* r) {
        const std::vector<qv::Renderer*>& list = rs.visibleRenderers();
        return std::find(list.begin(), list.end(), r) != list.end();
    }
};

// Each change, made after a frame that left the sprite out (it sits at x = 20, out of view),
// brings it into the frame; the next frame must draw it. The grid keeps the sprite in the cells
// it was last placed in, so every way the sprite can move must reach it.
TEST_F(RendererGridTest, ASpriteBroughtIntoViewIsDrawnInTheNextFrame) {
    qv::SpriteRenderer* s = nullptr;
    qv::Transform* holder = nullptr;
    qv::Transform* mid = nullptr;
    const struct {
        const char* name;
        std::function<void()> change;
        std::function<void()> before = [] {};
    } cases[] = {
        {"its own move", [&] { s->transform().setLocalPosition({-10.f, 0.f, 0.f}); }},
        {"its parent's move", [&] { mid->setLocalPosition({-10.f, 0.f, 0.f}); }},
        {"its parent's turn", [&] { mid->setLocalRotation(180.f); }},
        {"its grandparent's move", [&] { holder->setLocalPosition({-20.f, 0.f, 0.f}); }},
        {"its grandparent's shrinking", [&] { holder->setLocalScale({0.01f, 0.01f, 1.f}); }},
        // The first move leaves the parents' world poses stale; the second must still reach it.
        {"two moves of the grandparent", [&] {
             holder->setLocalPosition({-5.f, 0.f, 0.f});
             holder->setLocalPosition({-20.f, 0.f, 0.f});
         }},
        {"a move read back, then another", [&] {
             holder->setLocalPosition({-5.f, 0.f, 0.f});
             static_cast<void>(s->transform().position());
             holder->setLocalPosition({-20.f, 0.f, 0.f});
         }},
        {"a new parent in view", [&] {
             qv::GameObject* near = qv::GameObject::create("near");
             near->transform().setParent(holder, false);
             near->transform().setLocalPosition({-10.f, 0.f, 0.f});
             s->transform().setParent(&near->transform(), false);
         }},
        {"a wider sprite", [&] { s->setSprite(sprite(60.f)); }},
        {"tiled over a longer size", [&] { s->setSize({45.f, 1.f}); },
         [&] { s->setDrawMode(qv::SpriteRenderer::DrawMode::Tiled); }},
        {"the camera's move", [&] { camera->transform().setPosition({20.f, 0.f, -10.f}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform().setPosition({0.f, 0.f, -10.f});
        holder = &qv::GameObject::create("holder")->transform();
        mid = &qv::GameObject::create("mid")->transform();
        mid->setParent(holder, false);
        mid->setLocalPosition({10.f, 0.f, 0.f});
        s = makeSprite(c.name, {10.f, 0.f, 0.f}, mid);
        c.before();
        qv::NullDevice device(kWidth, kHeight);
        qv::RenderSystem rs(device);
        rs.render();
        ASSERT_EQ(device.stats().drawCalls, 0);
        ASSERT_FALSE(offered(rs, s));
        c.change();
        rs.render();
        EXPECT_EQ(device.stats().drawCalls, 1);
        qv::destroy(&holder->gameObject());
        step();
    }
}

TEST_F(RendererGridTest, ASpriteAddedOrShownInViewIsDrawnAndOneFarOffIsNotOffered) {
    qv::NullDevice device(kWidth, kHeight);
    qv::RenderSystem rs(device);
    auto* far = makeSprite("far", {20.f, 0.f, 0.f});
    auto* hidden = makeSprite("hidden", {0.f, 0.5f, 0.f});
    hidden->gameObject().setActive(false);
    rs.render();
    EXPECT_EQ(device.stats().drawCalls, 0);
    EXPECT_FALSE(offered(rs, far));

    hidden->gameObject().setActive(true);
    rs.render();
    EXPECT_EQ(device.stats().drawCalls, 1);

    // A clone of the far sprite put in view, and a new one made there.
    qv::instantiate(far->gameObject(), qv::Vec3{0.f, -0.5f, 0.f});
    makeSprite("new", {0.5f, 0.f, 0.f});
    rs.render();
    EXPECT_EQ(device.stats().drawCalls, 3);
    EXPECT_FALSE(offered(rs, far));

    // Gone, and its place in the grid with it: a renderer made after it is still found.
    qv::destroy(&hidden->gameObject());
    step();
    makeSprite("after", {-0.5f, 0.f, 0.f});
    rs.render();
    EXPECT_EQ(device.stats().drawCalls, 3);
}

// Frame after frame of random changes to a small world of nested sprites, the grid offers every
// sprite that reaches into the view and none that lies more than a cell beyond it.
TEST_F(RendererGridTest, EveryFrameOffersWhatAFullSearchFinds) {
    std::uint32_t seed = 11;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    auto anywhere = [&] { return qv::Vec3{static_cast<float>(next(41) - 20), static_cast<float>(next(21) - 10), 0.f}; };
    std::vector<qv::SpriteRenderer*> sprites;
    for (int i = 0; i < 30; ++i) {
        qv::Transform* parent = i > 0 && next(2) ? &sprites[static_cast<std::size_t>(next(i))]->transform() : nullptr;
        sprites.push_back(makeSprite("s", anywhere(), parent, 0.5f + static_cast<float>(next(3))));
    }
    qv::NullDevice device(kWidth, kHeight);
    qv::RenderSystem rs(device);
    for (int frame = 0; frame < 300; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        for (int c = 1 + next(3); c > 0; --c) {
            qv::SpriteRenderer* s = sprites[static_cast<std::size_t>(next(static_cast<int>(sprites.size())))];
            switch (next(6)) {
                case 0: s->transform().setLocalPosition(anywhere()); break;
                case 1: s->transform().setLocalRotation(static_cast<float>(next(360))); break;
                case 2: s->setSprite(sprite(0.5f + static_cast<float>(next(3)))); break;
                case 3: {
                    qv::Transform& other = sprites[static_cast<std::size_t>(next(static_cast<int>(sprites.size())))]->transform();
                    if (&other != &s->transform() && !other.isChildOf(s->transform())) s->transform().setParent(&other, next(2));
                    break;
                }
                case 4: {
                    const float k = 0.5f + 0.5f * static_cast<float>(next(3));
                    s->transform().setLocalScale({k, next(2) ? k : 1.f, 1.f});
                    break;
                }
                case 5: camera->transform().setPosition(anywhere() + qv::Vec3{0.f, 0.f, -10.f}); break;
            }
        }
        if (frame % 3 == 0) rs.render();  // some changes pile up over frames not drawn
        const qv::Vec2 at = camera->transform().position().xy();
        for (qv::SpriteRenderer* s : sprites) {
            qv::Vec2 lo, hi;
            ASSERT_EQ(s->worldExtent(lo, hi), qv::Renderer::Extent::Box);
            const bool inView = hi.x >= at.x - 4.f / 3.f && lo.x <= at.x + 4.f / 3.f && hi.y >= at.y - 1.f && lo.y <= at.y + 1.f;
            const float margin = 4.f + 0.01f;
            // One over more cells than a view goes to every view.
            const float cells = (std::floor(hi.x / 4.f) - std::floor(lo.x / 4.f) + 1.f) * (std::floor(hi.y / 4.f) - std::floor(lo.y / 4.f) + 1.f);
            const bool farOff = cells <= 16.f && (hi.x < at.x - 4.f / 3.f - margin || lo.x > at.x + 4.f / 3.f + margin ||
                                                  hi.y < at.y - 1.f - margin || lo.y > at.y + 1.f + margin);
            if (inView) {
                ASSERT_TRUE(offered(rs, s)) << "a sprite in view was not offered";
            }
            if (farOff) {
                ASSERT_FALSE(offered(rs, s)) << "a sprite far off was offered";
            }
        }
    }
}
