// The autoplayer's eye on what moves: the game's own crusher and spinning bar, watched frame by
// frame in the game scene, and where it says they will be held against where they then are.

#include "Runtime.h"
#include "autoplay/MovingHazards.h"
#include "flow/GameFixture.h"
#include "platform/content/Resources.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

class MovingHazardsTest : public ::testing::Test, public HeadlessGame {
protected:
    MovingHazardsTest() : HeadlessGame(realContent()) {
        start("Game");
        runtime.run(1);
        // Far from the jelly's start, so nothing but time moves them.
        for (const auto& [piece, x] : {std::pair{"level/Crusher", kCrusherX}, std::pair{"level/Spinner", kSpinnerX}})
            if (const qv::GameObject* original = qv::Resources::loadTemplate(piece))
                qv::instantiate(*original, {x, 0.f, 1.f}, 0.f, nullptr);
    }
    void watchFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            runtime.run(1);
            hazards.watch(++frame, kView);
        }
    }
    /// Whether a disc touches something deadly, or what carries it, as the world now stands.
    static bool touchesNow(qv::Vec2 centre, float radius) {
        std::vector<qv::Vec2> probes{centre};
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * 0.3927f;
            probes.push_back(centre + qv::Vec2{std::cos(a), std::sin(a)} * radius);
        }
        for (qv::Vec2 p : probes)
            for (const qv::Collider2D* c : qv::Physics2D::overlapPoint(p)) {
                const qv::GameObject& owner = c->gameObject();
                if (c->isTrigger()) continue;
                if (owner.tag() == "hazard" || owner.name() == "Block") return true;
            }
        return false;
    }

    static constexpr float kCrusherX = 40.f;
    static constexpr float kSpinnerX = 60.f;
    static constexpr qv::Rect kView{30.f, -2.f, 40.f, 12.f};
    qv::Log::Capture log;
    MovingHazards hazards;
    int frame = 0;
};

TEST_F(MovingHazardsTest, OnceItsCycleIsKnownWhereAHazardWillBeIsWhereItThenIs) {
    // A crusher's cycle is over five seconds; both are known well within fifteen.
    watchFrames(900);
    EXPECT_EQ(hazards.moving(), 2);
    EXPECT_FALSE(hazards.learning({kCrusherX, 2.f}, 3.f));
    EXPECT_FALSE(hazards.learning({kSpinnerX, 3.f}, 3.f));

    // Discs in the crusher's column (below, beside and under the teeth's whole travel) and
    // around the bar's sweep, foretold from now up to one and a half crusher cycles ahead.
    struct Foretold {
        int due;
        qv::Vec2 at;
        bool hit;
    };
    std::vector<Foretold> foretold;
    constexpr float kRadius = 0.3f;
    for (int lead : {12, 45, 90, 150, 240, 330, 420, 500}) {
        for (float y = 0.4f; y <= 4.6f; y += 0.3f)
            for (float dx : {-0.9f, 0.5f, 1.9f}) {
                const qv::Vec2 at{kCrusherX + dx, y};
                foretold.push_back({frame + lead, at, hazards.hits(at, kRadius, static_cast<float>(lead))});
            }
        for (int i = 0; i < 24; ++i) {
            const float a = static_cast<float>(i) * 0.2618f;
            const qv::Vec2 at = qv::Vec2{kSpinnerX, 3.3f} + qv::Vec2{std::cos(a), std::sin(a)} * 1.4f;
            foretold.push_back({frame + lead, at, hazards.hits(at, kRadius, static_cast<float>(lead))});
        }
    }
    int agreed = 0, hits = 0, misses = 0;
    const int last = frame + 500;
    while (frame < last) {
        watchFrames(1);
        for (const Foretold& p : foretold) {
            if (p.due != frame) continue;
            const bool now = touchesNow(p.at, kRadius);
            agreed += now == p.hit;
            (now ? hits : misses) += 1;
        }
    }
    const int total = static_cast<int>(foretold.size());
    ASSERT_GT(hits, total / 10) << "the probes meet the hazards often enough to tell";
    ASSERT_GT(misses, total / 10) << "and miss them often enough";
    // A disc that grazes an edge may go either way; a cycle misjudged by a frame or two is
    // already wrong at three times as many.
    EXPECT_GE(agreed, total * 99 / 100) << agreed << " of " << total << " foretold right";
}

TEST_F(MovingHazardsTest, ThePlacesAHazardSweepsAreNoPlaceToStayEvenWhileItIsAway) {
    watchFrames(900);
    // Under the crusher's teeth on its ground, and in the bar's circle: at some time deadly.
    EXPECT_TRUE(hazards.inSweep({kCrusherX + 0.5f, 0.5f}, 0.5f));
    EXPECT_TRUE(hazards.inSweep({kSpinnerX + 1.5f, 3.3f}, 0.2f));
    // Beside the crusher's column on the same ground, and under the bar's circle: never.
    EXPECT_FALSE(hazards.inSweep({kCrusherX - 2.5f, 0.5f}, 0.5f));
    EXPECT_FALSE(hazards.inSweep({kSpinnerX, 0.5f}, 0.5f));
}

}  // namespace
