/*
 * Checks how local position, turn and scale combine along a parent chain into world values, and
 * how they are worked back. The objects are detached, so no frame has to run. Pairs of objects
 * cover composing, inverting and changing parents; a three-level chain covers world values that
 * were read once and must be fresh after an ancestor changes. Comparisons of turned values allow
 * 1e-4, since sines and cosines round.
 */
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace qv;

namespace {

void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Transforms need no engine: detached objects are enough.
struct Pair {
    // The two start unrelated; each test links them itself with setParent, while the pointers here
    // go on owning both objects.
    std::unique_ptr<GameObject> parent = GameObject::makeDetached("parent");
    std::unique_ptr<GameObject> child = GameObject::makeDetached("child");
    Transform& p() { return parent->transform(); }
    Transform& c() { return child->transform(); }
};

TEST(Transform, RotationIsAnticlockwiseDegreesAboutZ) {
    auto o = GameObject::makeDetached("o");
    // A quarter turn takes right from (1, 0) to (0, 1) and up from (0, 1) to (-1, 0); a clockwise
    // turn would flip both signs.
    o->transform().setLocalRotation(90.f);
    expectNear(o->transform().right(), {0.f, 1.f, 0.f}, "right");
    expectNear(o->transform().up(), {-1.f, 0.f, 0.f}, "up");
}

TEST(Transform, WorldValuesComposeTranslationRotationAndScale) {
    Pair t;
    t.p().setLocalPosition({10.f, 0.f, 1.f});
    t.p().setLocalRotation(90.f);
    t.p().setLocalScale({2.f, 3.f, 1.f});
    // false keeps the child's local values as they are, so the local numbers set next apply
    // directly under the parent.
    t.c().setParent(&t.p(), false);
    t.c().setLocalPosition({1.f, 1.f, 0.5f});
    t.c().setLocalRotation(10.f);
    // Scale first (2, 3), then a quarter turn (-3, 2), then the parent's offset.
    expectNear(t.c().position(), {7.f, 2.f, 1.5f}, "position");
    EXPECT_NEAR(t.c().rotation(), 100.f, 1e-4f);
    expectNear(t.c().lossyScale(), {2.f, 3.f, 1.f}, "scale");
}

TEST(Transform, InverseTransformPointUndoesTransformPointWithScale) {
    Pair t;
    t.p().setLocalPosition({-4.f, 2.f, 0.f});
    t.p().setLocalRotation(33.f);
    t.p().setLocalScale({0.5f, 4.f, 2.f});
    t.c().setParent(&t.p(), false);
    t.c().setLocalRotation(-120.f);
    t.c().setLocalScale({3.f, 1.f, 1.f});
    const Vec3 world{5.f, -7.f, 3.f};
    // The parent's scale is uneven and the child is turned inside it, so the inverse has to undo
    // both levels in reverse order to get back to the same point.
    expectNear(t.c().transformPoint(t.c().inverseTransformPoint(world)), world, "round trip");
    t.c().setPosition(world);
    expectNear(t.c().position(), world, "setPosition");
    t.c().setRotation(45.f);
    EXPECT_NEAR(t.c().rotation(), 45.f, 1e-4f);
}

TEST(Transform, ZeroScaleGivesTheOriginInsteadOfNonsense) {
    auto o = GameObject::makeDetached("o");
    // A zero scale has no inverse: dividing 3 by 0 would give infinity. The whole result becomes
    // the origin, y included, although y has a usable scale.
    o->transform().setLocalScale({0.f, 1.f, 1.f});
    Vec3 p = o->transform().inverseTransformPoint({3.f, 4.f, 0.f});
    EXPECT_EQ(p, Vec3{});
}

struct ReparentCase {
    const char* name;
    bool worldPositionStays;
};

class Reparent : public ::testing::TestWithParam<ReparentCase> {};

TEST_P(Reparent, KeepsWorldOrLocalPlacement) {
    Pair t;
    t.p().setLocalPosition({3.f, -2.f, 0.f});
    t.p().setLocalRotation(30.f);
    t.p().setLocalScale({2.f, 2.f, 1.f});
    t.c().setLocalPosition({1.f, 5.f, 0.f});
    t.c().setLocalRotation(15.f);
    t.c().setLocalScale({4.f, 6.f, 1.f});

    t.c().setParent(&t.p(), GetParam().worldPositionStays);

    EXPECT_EQ(t.c().parent(), &t.p());
    ASSERT_EQ(t.p().childCount(), 1);
    if (GetParam().worldPositionStays) {
        // To stay put, the child's local values must be rewritten: turn 15 - 30 = -15, scale (4,
        // 6) / 2 = (2, 3).
        expectNear(t.c().position(), {1.f, 5.f, 0.f}, "world position kept");
        EXPECT_NEAR(t.c().rotation(), 15.f, 1e-4f);
        expectNear(t.c().lossyScale(), {4.f, 6.f, 1.f}, "world scale kept");
    } else {
        expectNear(t.c().localPosition(), {1.f, 5.f, 0.f}, "local position kept");
        EXPECT_NEAR(t.c().localRotation(), 15.f, 1e-4f);
        expectNear(t.c().localScale(), {4.f, 6.f, 1.f}, "local scale kept");
        // Scaled by 2 the point is (2, 10), turned by 30 degrees about (-3.27, 9.66), and offset
        // by (3, -2) it lands near (-0.27, 7.66).
        expectNear(t.c().position(), t.p().transformPoint({1.f, 5.f, 0.f}), "moved with the parent");
    }

    // And back out to the root.
    Vec3 before = t.c().position();
    t.c().setParent(nullptr, true);
    expectNear(t.c().position(), before, "leaving keeps the world position");
    EXPECT_EQ(t.p().childCount(), 0);
}

// Test names may hold only letters, digits and underscores, and the case names contain spaces, so
// the names are made from the flag.
INSTANTIATE_TEST_SUITE_P(Transform, Reparent,
                         ::testing::Values(ReparentCase{"keep world", true}, ReparentCase{"keep local", false}),
                         [](const auto& info) { return info.param.worldPositionStays ? "KeepWorld" : "KeepLocal"; });

TEST(Transform, RefusesToBecomeItsOwnDescendant) {
    Pair t;
    t.c().setParent(&t.p());
    // This would close a loop, and a walk up the parents would never end. The call leaves both
    // links as they were.
    t.p().setParent(&t.c());
    EXPECT_EQ(t.p().parent(), nullptr);
    EXPECT_EQ(t.c().parent(), &t.p());
}

TEST(Transform, ChildrenKeepTheirOrderAndAreFoundByName) {
    auto root = GameObject::makeDetached("root");
    GameObject* a = root->createDetachedChild("a");
    GameObject* b = root->createDetachedChild("b");
    GameObject* deep = b->createDetachedChild("deep");
    EXPECT_EQ(root->transform().child(0), &a->transform());
    EXPECT_EQ(b->transform().siblingIndex(), 1);
    EXPECT_EQ(root->transform().find("b"), &b->transform());
    EXPECT_EQ(root->transform().find("b/deep"), &deep->transform());
    EXPECT_EQ(root->transform().find("deep"), nullptr) << "only direct children by plain name";
    EXPECT_TRUE(deep->transform().isChildOf(root->transform()));
}

}  // namespace

// World values are kept between reads; a move anywhere up the chain must reach a grandchild
// that was read before the move.
struct AncestorMove {
    const char* name;
    std::function<void(Transform& root, Transform& middle)> move;
    Vec3 grandchildPosition;
    float grandchildRotation;
    Vec3 grandchildScale;
};

class StaleWorld : public ::testing::TestWithParam<AncestorMove> {};

TEST_P(StaleWorld, GrandchildFollowsAMoveAboveIt) {
    auto root = GameObject::makeDetached("root");
    GameObject* middle = root->createDetachedChild("middle");
    GameObject* leaf = middle->createDetachedChild("leaf");
    middle->transform().setLocalPosition({1.f, 0.f, 0.f});
    leaf->transform().setLocalPosition({1.f, 0.f, 0.f});
    Transform& t = leaf->transform();
    // This read and the next come before the move so that any stored world values and inverse are
    // filled; without them stale values could not show.
    expectNear(t.position(), {2.f, 0.f, 0.f}, "before");
    EXPECT_NEAR(t.inverseTransformPoint({2.f, 0.f, 0.f}).x, 0.f, 1e-4f);

    GetParam().move(root->transform(), middle->transform());
    expectNear(t.position(), GetParam().grandchildPosition, "position");
    EXPECT_NEAR(t.rotation(), GetParam().grandchildRotation, 1e-4f);
    expectNear(t.lossyScale(), GetParam().grandchildScale, "scale");
    expectNear(t.inverseTransformPoint(GetParam().grandchildPosition), {}, "inverse");
}

// The leaf starts at (2, 0, 0), one unit each from middle and leaf. A quarter turn of the root
// takes it to (0, 2, 0), doubling gives (4, 0, 0), and middle at world x -3 puts it at -2.
INSTANTIATE_TEST_SUITE_P(Transform, StaleWorld,
                         ::testing::Values(
                             AncestorMove{"RootMoves", [](Transform& r, Transform&) { r.setLocalPosition({0.f, 5.f, 0.f}); },
                                          {2.f, 5.f, 0.f}, 0.f, {1.f, 1.f, 1.f}},
                             AncestorMove{"RootTurns", [](Transform& r, Transform&) { r.setLocalRotation(90.f); },
                                          {0.f, 2.f, 0.f}, 90.f, {1.f, 1.f, 1.f}},
                             AncestorMove{"RootScales", [](Transform& r, Transform&) { r.setLocalScale({2.f, 2.f, 1.f}); },
                                          {4.f, 0.f, 0.f}, 0.f, {2.f, 2.f, 1.f}},
                             AncestorMove{"MiddleSetsWorldPosition",
                                          [](Transform&, Transform& m) { m.setPosition({-3.f, 0.f, 0.f}); },
                                          {-2.f, 0.f, 0.f}, 0.f, {1.f, 1.f, 1.f}},
                             AncestorMove{"MiddleLeavesMovedRoot",
                                          [](Transform& r, Transform& m) {
                                              r.setLocalPosition({0.f, 5.f, 0.f});
                                              // Leaving with false drops the root's offset of 5
                                              // instead of folding it into middle, so the leaf is
                                              // back at (2, 0, 0).
                                              m.setParent(nullptr, false);
                                          },
                                          {2.f, 0.f, 0.f}, 0.f, {1.f, 1.f, 1.f}}),
                         [](const auto& info) { return std::string(info.param.name); });
