/*
 * Checks which renderers a frame draws and in what order: lower sorting layer first, then lower
 * sorting order, then greater depth from the camera, then earlier creation. The tests fill the
 * fixture's scene with quads and either read the sorted list from a render system or draw a frame
 * and look at draw calls, callbacks or pixels. Several change the scene between frames of one
 * render system, because results kept from the last frame must not go stale. Loops that share a
 * scene either destroy a case's quads and step, or leave earlier quads out of the comparison.
 */
#include "RenderFixture.h"

#include "platform/render/NullDevice.h"
#include "platform/render/SpriteRenderer.h"


#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DrawOrderTest : public RenderFixture {};

TEST_F(DrawOrderTest, SortsByLayerThenOrderThenFartherFirst) {
    // Each row sets a strong key against a weaker one: "front layer" has the lowest order and a
    // far z yet comes last, and "high order" is the farthest of all yet follows the rest of layer
    // 0. The two ties differ in nothing but creation.
    struct Entry {
        const char* name;
        int layer;
        int order;
        float z;
    };
    // Listed in creation order; the expected draw order is below.
    const Entry entries[] = {
        {"front layer", 1, -5, 50.f}, {"near", 0, 0, -5.f}, {"far", 0, 0, 20.f},
        {"high order", 0, 3, 100.f},  {"tie a", 0, 0, 0.f}, {"tie b", 0, 0, 0.f},
    };
    for (const Entry& e : entries) {
        auto* r = makeQuad(e.name, {0.f, 0.f, e.z}, qv::Color::white());
        r->sortingLayer = e.layer;
        r->sortingOrder = e.order;
    }
    qv::NullDevice device(kWidth, kHeight);
    qv::RenderSystem rs(device);
    std::vector<std::string> names;
    for (qv::Renderer* r : rs.visibleRenderers())
        if (r->gameObject().name() != "Main Camera") names.push_back(r->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"far", "tie a", "tie b", "near", "high order", "front layer"}));
}

// The order is kept from frame to frame while nothing it is made from changes; each change
// below, made after a frame was drawn, must show in the next frame's order.
TEST_F(DrawOrderTest, AChangeBetweenFramesReordersTheNextFrame) {
    // Every case makes its own quads; those of earlier cases stay in the scene and are left out
    // of what is compared.
    std::vector<qv::MeshRenderer*> q;
    std::vector<const qv::Renderer*> mine;
    // Notes the quad in `mine`, by which the comparison picks out this case's quads, and hands it
    // back as a mesh renderer so that a change can write to it.
    auto make = [&](const char* name, float z) {
        mine.push_back(makeQuad(name, {0.f, 0.f, z}, qv::Color::white()));
        return static_cast<qv::MeshRenderer*>(const_cast<qv::Renderer*>(mine.back()));
    };
    // The changes capture `q` by reference, so they act on the three quads the loop has just made.
    // Those start level at z = 2 and stand as a, b, c by creation alone; any other expected order
    // comes from the change.
    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> order;
    } cases[] = {
        {"nothing", [] {}, {"a", "b", "c"}},
        {"an order raised", [&] { q[0]->sortingOrder = 1; }, {"b", "c", "a"}},
        {"a layer lowered", [&] { q[2]->sortingLayer = -1; }, {"c", "a", "b"}},
        {"moved farther", [&] { q[1]->transform().setPosition({0.f, 0.f, 9.f}); }, {"b", "a", "c"}},
        {"one hidden", [&] { q[1]->gameObject().setActive(false); }, {"a", "c"}},
        {"one added", [&] { make("d", 8.f); }, {"d", "a", "b", "c"}},
        {"one replaced by a nearer one",
         [&] {
             // One quad goes and one comes, so the number of renderers ends up the same as before:
             // noticing this change takes more than comparing counts.
             qv::destroy(&q[0]->gameObject());
             step(1);
             make("e", -1.f);
         },
         {"b", "c", "e"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        q.clear();
        mine.clear();
        for (const char* name : {"a", "b", "c"}) q.push_back(make(name, 2.f));
        qv::NullDevice device(kWidth, kHeight);
        qv::RenderSystem rs(device);
        // Draws once so that there is an order to keep. Without this frame the change would come
        // before the first sort and the case would prove nothing about reuse.
        rs.render();
        c.change();
        std::vector<std::string> names;
        for (qv::Renderer* r : rs.visibleRenderers())
            if (std::find(mine.begin(), mine.end(), r) != mine.end()) names.push_back(r->gameObject().name());
        EXPECT_EQ(names, c.order);
    }
}

// Frame after frame of small changes and a few large ones, each frame's order is the one a
// fresh sort of that frame's renderers gives.
TEST_F(DrawOrderTest, EveryFramesOrderIsTheOneAFreshSortGives) {
    // No quad is destroyed in this test, only switched off, so these pointers hold for all 200
    // frames.
    std::vector<qv::MeshRenderer*> quads;
    std::uint32_t seed = 7;
    // A small generator with a fixed seed, so a failing frame fails again on the next run. The
    // product wraps, which is well defined for unsigned numbers, and the shift drops the low bits,
    // which repeat soonest. Gives 0 to n - 1; n must be above 0.
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    // The ranges are narrow on purpose: 5 depths by 4 orders make 20 combinations, so 40 starting
    // quads must contain ties, and the creation order gets tested too.
    auto add = [&] {
        quads.push_back(makeQuad("q", {0.f, 0.f, static_cast<float>(next(5))}, qv::Color::white()));
        quads.back()->sortingOrder = next(4);
    };
    for (int i = 0; i < 40; ++i) add();
    qv::NullDevice device(kWidth, kHeight);
    qv::RenderSystem rs(device);
    for (int frame = 0; frame < 200; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // One to three changes a frame; every 50th frame reorders nearly every quad.
        const int changes = frame % 50 == 49 ? 40 : 1 + next(3);
        for (int c = 0; c < changes; ++c) {
            qv::MeshRenderer* q = quads[static_cast<std::size_t>(next(static_cast<int>(quads.size())))];
            switch (next(6)) {
                case 0: q->sortingOrder = next(4); break;
                case 1: q->sortingLayer = next(2); break;
                case 2: q->transform().setPosition({0.f, 0.f, static_cast<float>(next(5))}); break;
                case 3: q->gameObject().setActive(!q->gameObject().activeSelf()); break;
                case 4: add(); break;
                case 5: quads.push_back(qv::instantiate(q->gameObject())->getComponent<qv::MeshRenderer>()); break;
            }
        }
        std::vector<const qv::Renderer*> expected;
        for (qv::Renderer* r : qv::allComponentsOfType<qv::Renderer>())
            if (r->isActiveAndEnabled()) expected.push_back(r);
        // World z can stand in for depth because the camera does not move in this test. The serial
        // number settles what is left, so no two renderers compare equal and std::sort, which is
        // not stable, has just one possible result.
        std::sort(expected.begin(), expected.end(), [](const qv::Renderer* a, const qv::Renderer* b) {
            if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            const float za = a->transform().position().z, zb = b->transform().position().z;
            if (za != zb) return za > zb;
            return a->serial() < b->serial();
        });
        // Compared before this frame is rendered, with the list still carrying what was kept from
        // the frame before. Rendering afterwards sets up the next round.
        const std::vector<qv::Renderer*>& drawn = rs.visibleRenderers();
        ASSERT_EQ(std::vector<const qv::Renderer*>(drawn.begin(), drawn.end()), expected);
        rs.render();
    }
}

TEST_F(DrawOrderTest, DepthIsMeasuredFromTheCamera) {
    // With the camera at z = 10, z = 0 lies behind it (depth −10) and z = 20 in front (depth 10).
    camera->transform().setPosition({0.f, 0.f, 10.f});
    // Both quads are 10 away from the camera. Were depth an unsigned distance they would tie, and
    // z0, created first, would lead; only the signed depth puts z20 first. The quad behind the
    // camera still counts in the list.
    makeQuad("z0", {0.f, 0.f, 0.f}, qv::Color::white());
    makeQuad("z20", {0.f, 0.f, 20.f}, qv::Color::white());
    qv::NullDevice device(kWidth, kHeight);
    qv::RenderSystem rs(device);
    auto order = rs.visibleRenderers();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0]->gameObject().name(), "z20");
}

TEST_F(DrawOrderTest, HiddenRenderersAreNotDrawn) {
    auto* disabled = makeQuad("disabled", {}, qv::Color::white());
    disabled->setEnabled(false);
    makeQuad("inactive", {}, qv::Color::white())->gameObject().setActive(false);
    makeQuad("shown", {}, qv::Color::white());
    qv::NullDevice device(kWidth, kHeight);
    qv::RenderSystem rs(device);
    rs.render();
    // All three quads sit at the same place, so position cannot be what hides two of them: one is
    // switched off by its component, the other by its object.
    EXPECT_EQ(device.stats().drawCalls, 1);
    EXPECT_EQ(device.presentedFrames(), 1);
}

TEST_F(DrawOrderTest, SoftwareFrameShowsTheNearerQuadOnTop) {
    makeQuad("far red", {0.f, 0.f, 5.f}, {1.f, 0.f, 0.f});
    makeQuad("near blue", {0.25f, 0.f, 1.f}, {0.f, 0.f, 1.f});
    renderSoftware();
    EXPECT_EQ(pixelAtWorld({-0.4f, 0.f, 0.f}), kRed);
    // Red is centred on 0 and shows at -0.4, so it reaches x = 0.2 as well. Blue there means that
    // the nearer quad covered it.
    EXPECT_EQ(pixelAtWorld({0.2f, 0.f, 0.f}), kBlue);
}

TEST_F(DrawOrderTest, OverlaysDrawAfterTheWorldInTheirOrder) {
    qv::NullDevice device(kWidth, kHeight);
    qv::RenderSystem rs(device);
    std::vector<int> calls;
    // The number each callback records is its expected place, not its turn of being added. Order
    // -1 runs before 10, and the two at 10 keep the order in which they were added.
    rs.addOverlay([&](qv::RenderDevice&) { calls.push_back(2); }, 10);
    int first = rs.addOverlay([&](qv::RenderDevice&) { calls.push_back(1); }, -1);
    rs.addOverlay([&](qv::RenderDevice&) { calls.push_back(3); }, 10);
    rs.render();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    rs.removeOverlay(first);
    calls.clear();
    rs.render();
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
}

TEST_F(DrawOrderTest, OnlyRenderersReachingIntoTheFrameAreDrawn) {
    // The frame shows x in [-4/3, 4/3] and y in [-1, 1].
    struct Case {
        const char* name;
        qv::Vec3 at;
        float rotation;
        int drawCalls;
    };
    // The quads are 1 wide, so 1.8 starts at 1.3, inside the edge at 1.33, while 1.9 starts at
    // 1.4, outside. At 1.95 an upright quad would start at 1.45, but turned by 45 degrees its
    // corner reaches 0.71 from the centre, to 1.24.
    const Case cases[] = {{"centre", {0.f, 0.f, 0.f}, 0.f, 1},
                          {"just overlapping the right edge", {1.8f, 0.f, 0.f}, 0.f, 1},
                          {"right of the frame", {1.9f, 0.f, 0.f}, 0.f, 0},
                          {"below the frame", {0.f, -1.6f, 0.f}, 0.f, 0},
                          {"turned, so a corner reaches in", {1.95f, 0.f, 0.f}, 45.f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* q = makeQuad(c.name, c.at, qv::Color::white(), 1.f);
        q->transform().setRotation(c.rotation);
        qv::NullDevice device(kWidth, kHeight);
        qv::RenderSystem rs(device);
        rs.render();
        EXPECT_EQ(device.stats().drawCalls, c.drawCalls);
        // Draw calls count whatever is in the scene, so a quad left over from this case would add
        // to the next one's number.
        qv::destroy(&q->gameObject());
        step();
    }
}

// Whether a renderer reaches into the frame is worked out once and kept while nothing it is
// made from changes. Each change here, made after a frame that left the quad out (it sits right
// of the frame), brings it in; the next frame draws it. Sprites and meshes share the rule.
TEST_F(DrawOrderTest, ARendererLeftOutReturnsOnceAChangeBringsItIntoTheFrame) {
    qv::MeshRenderer* q = nullptr;
    qv::Transform* parent = nullptr;
    // For example, the parent's move takes the left edge from 1.4 to 0.4, doubling the scale or
    // the mesh takes it to 0.9, and the camera's move shifts the frame's right edge to 2.33. The
    // parent's turn swings the quad's centre to about (1.34, 1.34), where it overlaps the frame's
    // top right corner.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"its own move", [&] { q->transform().setLocalPosition({0.5f, 0.f, 0.f}); }},
        {"its parent's move", [&] { parent->setLocalPosition({-1.f, 0.f, 0.f}); }},
        {"its parent's turn", [&] { parent->setLocalRotation(45.f); }},
        {"its own growth", [&] { q->transform().setLocalScale({2.f, 2.f, 1.f}); }},
        {"a bigger mesh", [&] { q->gameObject().getComponent<qv::MeshFilter>()->setMesh(qv::Mesh::quad(2.f, 2.f)); }},
        {"the camera's move", [&] { camera->transform().setPosition({1.f, 0.f, -10.f}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform().setPosition({0.f, 0.f, -10.f});
        qv::GameObject* holder = qv::GameObject::create("Holder");
        parent = &holder->transform();
        q = makeQuad(c.name, {1.9f, 0.f, 0.f}, qv::Color::white(), 1.f);  // 1.4 to 2.4, the frame ends at 1.33
        q->transform().setParent(parent);
        qv::NullDevice device(kWidth, kHeight);
        qv::RenderSystem rs(device);
        rs.render();
        // Confirms that the quad really was left out first; otherwise the single draw call after
        // the change would show nothing.
        ASSERT_EQ(device.stats().drawCalls, 0);
        c.change();
        rs.render();
        EXPECT_EQ(device.stats().drawCalls, 1);
        // The quad is the holder's child and goes with it, so the next case again starts from a
        // frame with nothing to draw.
        qv::destroy(holder);
        step();
    }
}
