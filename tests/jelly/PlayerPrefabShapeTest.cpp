/*
 * Drops and flings the game's own player template in 0.02 s frames and fails when its ring of
 * points crosses itself, loses too much area or its drawn mesh folds over. A test first calls
 * place(), which spawns the jelly and measures the rest shape that watch() later compares with.
 * watch() gathers the worst values of many frames into a Worst, and expectKeptItsShape() judges
 * them. The test that flings many jellies in turn empties the scene with clear() between runs.
 */
#include "jelly/PlayerPrefabFixture.h"
#include "jelly/RingShape.h"
#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using qv::Vec2;

/// The worst a jelly's shape went through over a run.
struct Worst {
    // Goes below zero when the ring turns inside out, because watch() keeps the sign of the area.
    float leastArea = 1.f;   // of the rest area
    bool crossed = false;    // two edges of the ring crossed
    int flipped = 0;         // drawn mesh triangles folded over, at most at once
    float mostDeformed = 0;  // |aspect - 1|
};

class PlayerPrefabShape : public PlayerPrefabFixture {
protected:
    std::vector<Vec2> ring() const {
        std::vector<Vec2> pts;
        for (const auto& p : jelly->points()) pts.push_back(p->getComponent<qv::Rigidbody2D>()->position());
        return pts;
    }

    // Gives nullptr when the template can't be loaded or the first frame built no points, so tests
    // assert on the result before they call watch().
    qv::GameObject* place(qv::Vec3 at) {
        player = spawn(at);
        if (!player) return nullptr;
        jelly = player->getComponent<JellyObject>();
        engine().frame(0.02f);  // built
        if (jelly->points().empty()) return nullptr;  // every check here walks the points
        // The sign is dropped here but kept in watch(), which negates the clockwise area. With a
        // rest area of 2, a signed area of -1.5 gives a ratio of 0.75, while an inverted ring at
        // +1.5 gives -0.75 and fails the 0.7 limit.
        restArea = std::fabs(ring_shape::signedArea(ring()));
        restMesh = jelly->restVertices();
        return player;
    }

    /// Runs physics steps and notes the worst shape in any of them.
    void watch(int steps, Worst& worst) {
        auto& filter = *player->getComponent<qv::MeshFilter>();
        for (int s = 0; s < steps; ++s) {
            engine().frame(0.02f);
            const std::vector<Vec2> pts = ring();
            const float area = -ring_shape::signedArea(pts);
            worst.leastArea = std::min(worst.leastArea, area / restArea);
            worst.crossed = worst.crossed || ring_shape::crossesItself(pts);
            worst.flipped = std::max(worst.flipped, ring_shape::flippedTriangles(restMesh, filter.mesh()->vertices(),
                                                                                 jelly->meshTriangles()));
            worst.mostDeformed = std::max(worst.mostDeformed, std::fabs(ring_shape::aspect(pts) - 1.f));
        }
    }

    /// Everything but the camera goes, for the next run.
    void clear() {
        // The test loop makes no camera of its own, so the one present at the start has to last
        // through all the runs. player and jelly point at destroyed objects from here until the
        // next place().
        for (qv::GameObject* o : qv::allObjects())
            if (o->tag() != "MainCamera") qv::destroy(o);
        step(1);
    }

    qv::GameObject* player = nullptr;
    JellyObject* jelly = nullptr;
    float restArea = 0.f;
    std::vector<qv::Vec3> restMesh;
};

// The checks are non-fatal, so a bad direction is reported by name and the remaining directions
// still run.
void expectKeptItsShape(const Worst& w, const std::string& what) {
    EXPECT_FALSE(w.crossed) << what << ": the ring crossed itself";
    EXPECT_EQ(w.flipped, 0) << what << ": the drawn picture folded over";
    EXPECT_GE(w.leastArea, 0.7f) << what << ": squashed flat";
}

// Unit vector, turning counter-clockwise from +x: 90 degrees gives about (0, 1).
Vec2 direction(float degrees) {
    return {std::cos(degrees * qv::mathf::kDegToRad), std::sin(degrees * qv::mathf::kDegToRad)};
}

// halfWidth alone decides whether the room is closed; ceiling is read only when there are walls.
struct Room {
    const char* name;
    float halfWidth;  // inner walls at ±halfWidth (0: none)
    float ceiling;    // inner ceiling height (0: none)
};

TEST_F(PlayerPrefabShape, AFullPullInEveryDirectionKeepsTheJellyWholeOnTheGroundAndOffWalls) {
    const Room rooms[] = {{"flat ground", 0.f, 0.f}, {"between walls", 3.f, 6.f}};
    for (const Room& room : rooms) {
        Worst all;
        for (int k = 0; k < 24; ++k) {
            // Runs from 3 to 348 degrees. From k = 12 (183 degrees) on, the launch points
            // downwards and drives the jelly into the floor.
            const float degrees = 15.f * static_cast<float>(k) + 3.f;  // off the axes
            makeBlock("Floor", "Ground", {0.f, -0.5f}, {400.f, 1.f});
            if (room.halfWidth > 0.f) {
                // Blocks are placed by their centres: for halfWidth 3 the left one sits at -3.5
                // and is 1 wide, so its inner face is at -3. The ceiling is 8 wide and so reaches
                // over both walls, leaving no gap in the corners.
                makeBlock("Left", "Ground", {-room.halfWidth - 0.5f, 5.f}, {1.f, 12.f});
                makeBlock("Right", "Ground", {room.halfWidth + 0.5f, 5.f}, {1.f, 12.f});
                makeBlock("Ceiling", "Ground", {0.f, room.ceiling + 0.5f}, {2.f * room.halfWidth + 2.f, 1.f});
            }
            ASSERT_NE(place({0.f, 0.6f, 0.f}), nullptr);
            watch(60, all);  // settles on the floor
            pullFully(*player, direction(degrees));
            // A fresh record, so the landing before the pull doesn't count towards this
            // direction's verdict.
            Worst w;
            watch(200, w);
            expectKeptItsShape(w, std::string(room.name) + ", " + std::to_string(static_cast<int>(degrees)) + " degrees");
            all.mostDeformed = std::max(all.mostDeformed, w.mostDeformed);
            clear();
        }
        // A jelly too stiff to deform would pass the shape checks without testing anything, so the
        // room as a whole must show some squash.
        EXPECT_GT(all.mostDeformed, 0.1f) << room.name << ": the jelly hardly gave";
    }
}

TEST_F(PlayerPrefabShape, TheSpawnDropLandsWithoutFlattening) {
    makeBlock("Floor", "Ground", {0.f, -0.5f}, {400.f, 1.f});
    ASSERT_NE(place({0.f, 6.f, 0.f}), nullptr);
    Worst w;
    watch(150, w);
    expectKeptItsShape(w, "spawn drop");
}

TEST_F(PlayerPrefabShape, LeftAloneOnFlatGroundItSettlesAndSleepsWithinTwoSecondsOfLanding) {
    makeBlock("Floor", "Ground", {0.f, -0.5f}, {400.f, 1.f});
    ASSERT_NE(place({0.f, 6.f, 0.f}), nullptr);
    std::vector<qv::Rigidbody2D*> bodies{player->getComponent<qv::Rigidbody2D>()};
    for (const auto& p : jelly->points()) bodies.push_back(p->getComponent<qv::Rigidbody2D>());
    auto& contacts = *player->getComponent<JellyObjectCollision_Custom>();
    int landed = -1, still = -1;
    // Gives up after 1500 frames, which is 30 s of game time, and stops early once the jelly is
    // still.
    for (int s = 0; s < 1500 && still < 0; ++s) {
        engine().frame(0.02f);
        if (landed < 0 && contacts.isOnGround()) landed = s;
        float mass = 0.f, speed = 0.f;
        bool asleep = true;
        for (qv::Rigidbody2D* b : bodies) {
            mass += b->mass();
            // Weighted by mass, so a light point that still trembles counts for little: masses 1
            // and 3 at speeds 0.002 and 0 average 0.0005, which is under the limit. Sleep is asked
            // of each body separately.
            speed += b->mass() * b->velocity().magnitude();
            asleep = asleep && !b->isAwake();
        }
        if (landed >= 0 && speed / mass < 0.001f && asleep) still = s;
    }
    ASSERT_GE(landed, 0);
    ASSERT_GE(still, 0) << "never came to rest";
    // Counted from the first ground contact, not from the spawn: 90 frames between the two make
    // 1.8 s.
    EXPECT_LE((still - landed) * 0.02f, 2.f);
}

}  // namespace
