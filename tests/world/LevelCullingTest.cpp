#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The scripted first game from the menu, its level, theme, stars, moving pieces and restart
// included: in every frame, each active renderer whose box reaches into the view is among those
// the render system draws. The renderers' grid keeps most of the level where it was last
// placed, so a piece that moved or changed without the grid hearing of it would be missing.
TEST(LevelCullingTest, EveryFrameOfThePlaythroughDrawsEachRendererInView) {
    TempFolder data;
    BackendOptions backendOptions;
    backendOptions.inputScript = QUIVVLE_TEST_FIXTURES "/e2e/playthrough.input";
    HeadlessGame game(HeadlessGame::options(1, data.path().string()), backendOptions);
    game.start("Main");
    auto* rs = qv::Engine::find<qv::RenderSystem>();
    ASSERT_NE(rs, nullptr);
    std::size_t mostInView = 0, mostActive = 0;
    for (int frame = 1; frame <= 2700; ++frame) {
        game.runtime.run(1);
        const qv::Camera* cam = qv::Camera::main();
        if (!cam) continue;
        const qv::Vec2 at = cam->transform().position().xy();
        const float ppu = cam->pixelsPerUnit();
        const qv::Vec2 half{0.5f * static_cast<float>(rs->device().width()) / ppu,
                            0.5f * static_cast<float>(rs->device().height()) / ppu};
        std::vector<qv::Renderer*> drawn = rs->visibleRenderers();
        std::sort(drawn.begin(), drawn.end());
        std::size_t inView = 0, active = 0;
        for (qv::Renderer* r : qv::allComponentsOfType<qv::Renderer>()) {
            if (!r->isActiveAndEnabled()) continue;
            ++active;
            qv::Vec2 lo, hi;
            if (r->worldExtent(lo, hi) != qv::Renderer::Extent::Box) continue;
            if (hi.x < at.x - half.x || lo.x > at.x + half.x || hi.y < at.y - half.y || lo.y > at.y + half.y) continue;
            ++inView;
            ASSERT_TRUE(std::binary_search(drawn.begin(), drawn.end(), r))
                << "frame " << frame << ": " << r->gameObject().name() << " reaches into the view but is not drawn";
        }
        mostInView = std::max(mostInView, inView);
        mostActive = std::max(mostActive, active);
    }
    // The game was played: a level of many renderers, a few dozen of them in view at a time.
    EXPECT_GT(mostActive, 300u);
    EXPECT_GT(mostInView, 10u);
}

}  // namespace
