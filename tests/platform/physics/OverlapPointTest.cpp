/*
 * Asks the physics world which colliders lie under a point and checks the answer against shapes
 * whose edges are worked out by hand. The points sit just inside or just outside an edge, so a
 * wrong size, scale, offset or rotation changes the result. Many tests change a component or
 * transform and query at once with no step between, so the query itself must see the change. The
 * last test steps the world instead, to check that a collider follows the transforms above it.
 */
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/scene/Scene.h"

using namespace qv;

namespace {

class OverlapPointTest : public PhysicsFixture {};

// The trigger is found like a solid collider. The first point is about 0.22 from the ball's
// centre, well within its radius of 0.5; the second is near a corner of the ground, which reaches
// 5 to each side and 0.5 up.
TEST_F(OverlapPointTest, FindsTriggersAndSolidsButNothingBeside) {
    GameObject* jelly = ball("Jelly", {3, 4}, 0.5f);
    auto* centre = jelly->getComponent<CircleCollider2D>();
    centre->setIsTrigger(true);
    GameObject* ground = GameObject::create("Ground");
    ground->addComponent<BoxCollider2D>()->setSize({10, 1});

    std::vector<Collider2D*> hits = physics.overlapPoint({3.2f, 4.1f});
    // Stops on any other count, since the next line reads the first hit.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], centre);
    EXPECT_EQ(Physics2D::overlapPointFirst({-4.9f, 0.4f}), ground->getComponent<BoxCollider2D>());
    EXPECT_TRUE(physics.overlapPoint({3.6f, 4.f}).empty());  // inside the AABB margin, outside the circle
    EXPECT_TRUE(physics.overlapPoint({0.f, 2.f}).empty());
}

// The point is 0.2 from A's centre, inside A's box and 0.3 from B's centre. Three hits mean that
// two colliders on one object both count and that none comes twice.
TEST_F(OverlapPointTest, OverlappingCollidersAreAllReportedOnce) {
    GameObject* a = ball("A", {0, 0}, 1.f);
    a->addComponent<BoxCollider2D>()->setSize({1, 1});
    ball("B", {0.5f, 0}, 1.f, false);
    EXPECT_EQ(physics.overlapPoint({0.2f, 0}).size(), 3u);
}

// Either switch is enough to hide the collider, its own or its object's, and enabling it again
// brings it back.
TEST_F(OverlapPointTest, DisabledOrInactiveCollidersAreNotFound) {
    GameObject* a = ball("A", {0, 0});
    a->getComponent<CircleCollider2D>()->setEnabled(false);
    EXPECT_TRUE(physics.overlapPoint({0, 0}).empty());
    a->getComponent<CircleCollider2D>()->setEnabled(true);
    EXPECT_EQ(physics.overlapPoint({0, 0}).size(), 1u);
    a->setActive(false);
    EXPECT_TRUE(physics.overlapPoint({0, 0}).empty());
}

TEST_F(OverlapPointTest, CircleRadiusGrowsWithTheLargestScaleAndFollowsRuntimeChanges) {
    GameObject* o = ball("O", {0, 0}, 0.5f, false);
    // The largest scale is 3, so the radius of 0.5 becomes 1.5, between the points at 1.4 and 1.6.
    // With the radius set to 1 it becomes 3, which takes in 2.9.
    o->transform().setLocalScale({-1.f, 3.f, 1.f});
    EXPECT_EQ(physics.overlapPoint({1.4f, 0}).size(), 1u);
    EXPECT_TRUE(physics.overlapPoint({1.6f, 0}).empty());
    o->getComponent<CircleCollider2D>()->setRadius(1.f);
    EXPECT_EQ(physics.overlapPoint({2.9f, 0}).size(), 1u);
}

// Offset 1 and width 2 give a local x from 0 to 2, and the scale of 2 stretches offset and width
// together to 0 to 4. The turn of 90 degrees comes last.
TEST_F(OverlapPointTest, BoxFollowsOffsetScaleAndRotation) {
    GameObject* o = GameObject::create("Box");
    auto* box = o->addComponent<BoxCollider2D>();
    box->setSize({2, 1});
    box->setOffset({1, 0});
    o->transform().setLocalScale({2, 1, 1});
    o->transform().setRotation(90.f);
    // Local x runs up the world y axis: the box spans y in [0, 4] and x in [-0.5, 0.5].
    EXPECT_EQ(physics.overlapPoint({0.f, 3.9f}).size(), 1u);
    // Just below the box's lower end: had the offset been lost, the box would be centred on the
    // origin and this point inside it.
    EXPECT_TRUE(physics.overlapPoint({0.f, -0.1f}).empty());
    EXPECT_TRUE(physics.overlapPoint({0.6f, 2.f}).empty());
}

// A Box2D polygon shape is convex, so one shape cannot hold this outline. The two points in the
// arms must be hit, and the middle of the missing quarter must not.
TEST_F(OverlapPointTest, ConcavePolygonLeavesItsNotchEmpty) {
    GameObject* o = GameObject::create("L");
    // An L: the square [0,2]x[0,2] without its top-right quarter, wound clockwise.
    o->addComponent<PolygonCollider2D>()->setPoints({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}});
    EXPECT_EQ(physics.overlapPoint({0.5f, 1.5f}).size(), 1u);
    EXPECT_EQ(physics.overlapPoint({1.5f, 0.5f}).size(), 1u);
    EXPECT_TRUE(physics.overlapPoint({1.5f, 1.5f}).empty());
}

// Each outline has no area, whether from too few points or from points on one line, so no fixture
// is built and the log names the object.
TEST_F(OverlapPointTest, DegenerateOutlinesBuildNothingAndSayWhy) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"two points", {{0, 0}, {1, 0}}},
        {"a line", {{0, 0}, {1, 0}, {2, 0}}},
        {"repeated corner", {{0, 0}, {0, 0}, {0, 0.001f}}},
    };
    for (const Case& c : cases) {
        // The case's name becomes the object's name and so part of the message, which keeps one
        // case from passing on the message of another.
        GameObject* o = GameObject::create(c.what);
        auto* poly = o->addComponent<PolygonCollider2D>();
        poly->setPoints(c.points);
        EXPECT_TRUE(poly->fixtures().empty()) << c.what;
        EXPECT_TRUE(log().contains(std::string("outline on \"") + c.what + "\" has no area")) << c.what;
    }
}

// The collider must leave its old place as well as appear at the new one, with no step run after
// the move.
TEST_F(OverlapPointTest, CollidersWithoutABodyFollowTheirTransform) {
    GameObject* o = ball("Static", {0, 0}, 0.5f, false);
    o->transform().setPosition(Vec3{10, 0, 0});
    EXPECT_EQ(physics.overlapPoint({10, 0}).size(), 1u);
    EXPECT_TRUE(physics.overlapPoint({0, 0}).empty());
}

// A collider with no body of its own is looked at again only when something it is made from
// has moved since it last matched; each change here, made after it matched, comes from a
// transform above it or from its own, and must show where the world finds it.
TEST_F(OverlapPointTest, AColliderFollowsWhateverAboveItMovesTurnsScalesOrAdoptsIt) {
    // Each change is a plain function, so its lambda captures nothing and gets the three
    // transforms passed in. For the root's scale of 3 the centre moves to 6 and the radius grows
    // to 1.5; the point 7.2 is then inside, but would not be if the radius had stayed 0.5.
    const struct {
        const char* name;
        void (*change)(Transform& root, Transform& middle, Transform& leaf);
        Vec2 now;  // where the leaf's circle (radius 0.5, 2 to the right of the root) is found
        Vec2 gone;
    } cases[] = {
        {"its own move", [](Transform&, Transform&, Transform& l) { l.setLocalPosition({2.f, 3.f, 0.f}); }, {2.f, 3.f}, {2.f, 0.f}},
        {"the parent's move", [](Transform&, Transform& m, Transform&) { m.setLocalPosition({0.f, 4.f, 0.f}); }, {2.f, 4.f}, {2.f, 0.f}},
        {"the root's turn", [](Transform& r, Transform&, Transform&) { r.setLocalRotation(90.f); }, {0.f, 2.f}, {2.f, 0.f}},
        {"the root's scale", [](Transform& r, Transform&, Transform&) { r.setLocalScale({3.f, 3.f, 1.f}); }, {7.2f, 0.f}, {2.f, 0.f}},
        {"a new parent", [](Transform& r, Transform& m, Transform& l) {
             // The leaf ends under the same parent it started with, after a stay under the root.
             // Its local place of 2 is kept each time, so with the middle at -5 it is found at -3.
             m.setParent(nullptr);
             m.setLocalPosition({-5.f, 0.f, 0.f});
             l.setParent(&r, false);
             l.setParent(&m, false);
         }, {-3.f, 0.f}, {2.f, 0.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = GameObject::create("Root");
        GameObject* middle = GameObject::create("Middle");
        middle->transform().setParent(&root->transform());
        GameObject* leaf = ball("Leaf", {2.f, 0.f}, 0.5f, false);
        leaf->transform().setParent(&middle->transform());
        // Lets the collider match its transforms and settle first, so that the change below is
        // made to one already up to date.
        fixedSteps(2);
        // Without this, a leaf that was never found at its starting place would make the later
        // check for an empty place meaningless.
        ASSERT_EQ(Physics2D::overlapPointFirst({2.f, 0.f}), leaf->getComponent<CircleCollider2D>());
        c.change(root->transform(), middle->transform(), leaf->transform());
        fixedSteps(1);
        EXPECT_EQ(Physics2D::overlapPointFirst(c.now), leaf->getComponent<CircleCollider2D>());
        EXPECT_EQ(Physics2D::overlapPointFirst(c.gone), nullptr);
        destroy(root);
        // Destroyed by itself because the last case takes the middle out from under the root.
        destroy(middle);
        // Runs a step before the next case puts its own leaf at the same starting place.
        fixedSteps(1);
    }
}

}  // namespace
