/*
 * Builds jellies in a running engine and compares the points, springs, mesh, weights and followers
 * they end up with against numbers worked out by hand. A typical case gets its body from
 * builtJelly, which turns gravity off and runs one frame, so the points still sit where the build
 * put them when they are read. Cases that must prepare the object before its build use makeJelly
 * and run that frame themselves. Where a test changes the body afterwards without running a frame,
 * it calls UpdateVertexPositions or UpdateChildren by hand before reading the result. Tables that
 * build several bodies discard one before the next is made.
 */
#include "JellyFixture.h"
#include "jelly/JellyResizeListener.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Scene.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

using namespace qv;

namespace {

// Wide enough for literals rounded to six decimals, such as 0.216506 or 0.083333, and far smaller
// than the spacing of points or vertices.
constexpr float kEps = 1e-4f;

// Compares the straight-line distance, so a drift in z fails as surely as one in x or y. A NaN
// coordinate fails too, because a comparison with NaN is false.
MATCHER_P(Near, expected, "") { return Vec3::distance(arg, expected) < kEps; }

// The result is in the jelly's own frame, before its transform's scale is applied. The index is
// not checked, so the tests first make sure of the point count or build a layout whose count is
// fixed.
Vec3 pointAt(JellyObject& jelly, int i) { return jelly.LocalPosition(*jelly.points()[i]); }

using Layout = JellyFixture;

// Twelve points stand 30 degrees apart on a radius of 0.25, and point i lies at 120 - 30 * i
// degrees. Point 0 is therefore at 120 degrees, (-0.125, 0.216506), point 1 at 90 and point 4 at 0
// degrees, which is (0.25, 0).
TEST_F(Layout, DefaultRingPutsPointOneOnTopAndRunsClockwise) {
    JellyObject* jelly = builtJelly();
    ASSERT_EQ(jelly->pointCount(), 12);
    struct Case { int index; Vec3 local; };
    const Case cases[] = {{1, {0.f, 0.25f}},       {4, {0.25f, 0.f}},  {7, {0.f, -0.25f}},
                          {10, {-0.25f, 0.f}},     {0, {-0.125f, 0.216506f}}, {2, {0.125f, 0.216506f}}};
    for (const Case& c : cases) EXPECT_THAT(pointAt(*jelly, c.index), Near(c.local)) << "point " << c.index;
    for (int i = 0; i < 12; ++i) {
        GameObject& p = *jelly->points()[i];
        EXPECT_NEAR(pointAt(*jelly, i).magnitude(), 0.25f, kEps);
        // A collider of radius 0.25 on a ring of radius 0.25 reaches 0.5 from the centre, which is
        // half the width of the unscaled mesh.
        EXPECT_FLOAT_EQ(p.getComponent<CircleCollider2D>()->radius(), 0.25f);
        EXPECT_EQ(p.name(), "ReferencePoint");
        EXPECT_EQ(p.transform().parent(), &jelly->transform());
        EXPECT_NE(p.getComponent<JellyObject::thisPropagateCollisions>(), nullptr);
        // Equality, not a bit test: rotation is frozen while both position axes stay free for the
        // springs to move.
        EXPECT_EQ(p.getComponent<Rigidbody2D>()->constraints(), RigidbodyConstraints2D::FreezeRotation);
    }
}

// Uses makeJelly because the points take these settings when they are built. The tag, layer and
// body modes have to be in place before the first frame runs.
TEST_F(Layout, PointsTakeTheJellysTagLayerAndBodyModes) {
    JellyObject* jelly = makeJelly();
    jelly->gameObject().setTag("Player");
    jelly->gameObject().setLayer(3);
    auto* centre = jelly->gameObject().getComponent<Rigidbody2D>();
    centre->setInterpolation(RigidbodyInterpolation2D::Interpolate);
    centre->setCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    // The build happens in this frame. Reading the points before it would find none.
    step(1);
    ASSERT_EQ(jelly->pointCount(), 12);
    for (const auto& p : jelly->points()) {
        EXPECT_EQ(p->tag(), "Player");
        EXPECT_EQ(p->layer(), 3);
        EXPECT_EQ(p->getComponent<Rigidbody2D>()->interpolation(), RigidbodyInterpolation2D::Interpolate);
        EXPECT_EQ(p->getComponent<Rigidbody2D>()->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);
    }
}

// Scale enters twice: the build doubles the local radius from 0.25 to 0.5, and the jelly's
// transform doubles it again to 1 in the world.
TEST_F(Layout, ScaleTwoDoublesRingAndColliderInTheJellysFrame) {
    JellyObject* jelly = builtJelly({}, {}, {2.f, 2.f, 2.f});
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(pointAt(*jelly, i).magnitude(), 0.5f, kEps);
        EXPECT_FLOAT_EQ(jelly->points()[i]->getComponent<CircleCollider2D>()->radius(), 0.5f);
    }
    // Through the scaled transform the ring lies 1 unit from the centre in the world.
    EXPECT_NEAR(Vec3::distance(jelly->points()[1]->transform().position(), jelly->transform().position()), 1.f, kEps);
}

// Leaves the other fields at their defaults, which give 4 rows of 4 points.
JellyObject* rectangle(JellyFixture& f) {
    return f.builtJelly([](JellyObject& j) { j.shapeType = JellyObject::ShapeTypes::Rectangle; });
}

// Four points share a span of 0.5, so neighbours are 0.5 / 3 = 0.166667 apart. Index 6 is row 1,
// column 2 and lies at (0.083333, 0.083333). Rows count downwards here, while the rows of mesh
// vertices count upwards.
TEST_F(Layout, DefaultGridRunsRowMajorFromTheTopLeft) {
    JellyObject* jelly = rectangle(*this);
    ASSERT_EQ(jelly->pointCount(), 16);
    const float xs[] = {-0.25f, -0.083333f, 0.083333f, 0.25f};
    const float ys[] = {0.25f, 0.083333f, -0.083333f, -0.25f};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_THAT(pointAt(*jelly, row * 4 + col), Near(Vec3{xs[col], ys[row]})) << row << "," << col;
}

// The objects each point's springs pull towards, in the order they were added.
std::vector<const GameObject*> springTargets(const GameObject& point) {
    std::vector<const GameObject*> out;
    // The connected body is dereferenced unchecked, so this relies on each spring having one.
    for (auto* s : point.getComponents<SpringJoint2D>()) out.push_back(&s->connectedBody()->gameObject());
    return out;
}

// A point is tied to the centre first and then to the point before it in index order, not to its
// neighbours in the grid. Point 4 starts the second row and so joins point 3 at the far end of the
// first. Point 0 has no predecessor and closes the loop to point 15.
TEST_F(Layout, ChainJoinsRowsEndToStartAndClosesFromFirstToLast) {
    JellyObject* jelly = rectangle(*this);
    const GameObject* centre = &jelly->gameObject();
    auto pt = [&](int i) -> const GameObject* { return jelly->points()[i].get(); };
    struct Case { int point; std::vector<const GameObject*> targets; };
    // Comparing whole vectors checks the number of springs and the order in which they were added,
    // as well as their targets.
    const Case cases[] = {{0, {centre, pt(15)}}, {1, {centre, pt(0)}}, {4, {centre, pt(3)}}, {15, {centre, pt(14)}}};
    for (const Case& c : cases) EXPECT_EQ(springTargets(*pt(c.point)), c.targets) << "point " << c.point;
}

// Twelve points with two springs each, one to the centre and one along the chain, make 24. A
// spring is relaxed when its target spot on the other body is where the point already stands, so a
// fresh body has nothing pulling it out of shape.
TEST_F(Layout, RingHasTwentyFourRelaxedSpringsWithTheJellysSettings) {
    JellyObject* jelly = builtJelly([](JellyObject& j) {
        j.springFrequency = 3.5f;
        j.springDampingRatio = 0.4f;
    });
    int springs = 0;
    for (int i = 0; i < 12; ++i) {
        GameObject& p = *jelly->points()[i];
        for (auto* s : p.getComponents<SpringJoint2D>()) {
            ++springs;
            const GameObject& other = s->connectedBody()->gameObject();
            // The offset from the other body to this point, in the jelly's frame. For point 1 and
            // the centre it is (0, 0.25) - (0, 0) = (0, 0.25).
            Vec3 expected = jelly->LocalPosition(p) - jelly->LocalPosition(other);
            EXPECT_THAT(Vec3(s->connectedAnchor()), Near(expected)) << "point " << i << " to " << other.name();
            EXPECT_THAT(Vec3(s->anchor()), Near(Vec3{}));
            EXPECT_FLOAT_EQ(s->frequency(), 3.5f);
            EXPECT_FLOAT_EQ(s->dampingRatio(), 0.4f);
            // The offset is already held by the connected anchor, so the rest length has to be
            // close to nothing. A longer one would push the point away from its place.
            EXPECT_LE(s->distance(), 0.005f);
        }
    }
    EXPECT_EQ(springs, 24);
}

// Neighbouring points are about 0.13 apart and their colliders have radius 0.25, so they overlap
// from the start and would push the ring apart if they collided.
TEST_F(Layout, EveryPairOfPointsIgnoresEachOther) {
    JellyObject* jelly = builtJelly();
    int ignored = 0;
    for (int i = 0; i < 12; ++i)
        for (int j = i; j < 12; ++j)
            ignored += physics.isIgnoringCollision(*jelly->points()[i]->getComponent<CircleCollider2D>(),
                                                   *jelly->points()[j]->getComponent<CircleCollider2D>());
    // The inner loop starts at i, so a collider paired with itself counts too: 12 * 13 / 2 = 78.
    EXPECT_EQ(ignored, 78);
}

using MeshBuild = JellyFixture;

// A grid of w x h cells has (w + 1) * (h + 1) vertices and 6 * w * h indices, so 3 x 2 gives 12
// and 36. The first cell is two clockwise triangles: 0, w + 1, w + 2 and then 0, w + 2, 1. The
// uneven 3 x 2 case would expose a swap of width and height.
TEST_F(MeshBuild, GridVerticesUvsAndTriangles) {
    struct Case {
        int width, height;
        int vertices, indices;
        std::vector<int> firstSix;
    };
    const Case cases[] = {{5, 5, 36, 150, {0, 6, 7, 0, 7, 1}}, {1, 1, 4, 6, {0, 2, 3, 0, 3, 1}}, {3, 2, 12, 36, {0, 4, 5, 0, 5, 1}}};
    for (const Case& c : cases) {
        JellyObject* jelly = builtJelly([&](JellyObject& j) {
            j.width = c.width;
            j.height = c.height;
        });
        const auto& v = jelly->restVertices();
        const auto& uv = jelly->meshUv();
        const auto& t = jelly->meshTriangles();
        ASSERT_EQ(int(v.size()), c.vertices) << c.width << "x" << c.height;
        ASSERT_EQ(int(t.size()), c.indices);
        EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + 6), c.firstSix);
        EXPECT_THAT(v.front(), Near(Vec3{-0.5f, -0.5f}));
        EXPECT_THAT(v.back(), Near(Vec3{0.5f, 0.5f}));
        EXPECT_EQ(uv.front(), Vec2(0.f, 0.f));
        EXPECT_EQ(uv.back(), Vec2(1.f, 1.f));
        // Vertex (row 1, column 1) sits one cell up and right of the corner.
        int w = c.width;
        // A row holds w + 1 vertices, so row 1, column 1 is (w + 1) + 1 = w + 2. In the 1 x 1 case
        // that is vertex 3, the far corner itself.
        EXPECT_THAT(v[w + 2], Near(Vec3{-0.5f + 1.f / c.width, -0.5f + 1.f / c.height}));
        EXPECT_EQ(uv[w + 2], Vec2(1.f / c.width, 1.f / c.height));
        const auto& mesh = *jelly->gameObject().getComponent<MeshFilter>()->mesh();
        EXPECT_EQ(mesh.triangles(), t);
        EXPECT_EQ(mesh.uv(), uv);
        discard(jelly);
    }
}

// Vertices run row by row from the bottom left, six to a row. Vertex 8 is row 1, column 2 and
// rests at (-0.1, -0.3).
TEST_F(MeshBuild, DefaultGridCoordinatesStepByAFifth) {
    JellyObject* jelly = builtJelly();
    const float at[] = {-0.5f, -0.3f, -0.1f, 0.1f, 0.3f, 0.5f};
    for (int r = 0; r <= 5; ++r)
        for (int c = 0; c <= 5; ++c) EXPECT_THAT(jelly->restVertices()[r * 6 + c], Near(Vec3{at[c], at[r]}));
}

// Checks both point layouts, since the weights depend on where the points lie. With the points
// still in their built places there is no displacement to spread, so the drawn vertices have to
// equal the rest vertices.
TEST_F(MeshBuild, WeightsSumToOneAndReproduceTheRestPose) {
    for (auto shape : {JellyObject::ShapeTypes::Circle, JellyObject::ShapeTypes::Rectangle}) {
        JellyObject* jelly = builtJelly([&](JellyObject& j) { j.shapeType = shape; });
        const auto& rest = jelly->restVertices();
        const auto& moved = drawn(*jelly);
        // Stops the test here on a mismatch, because the loop indexes both arrays with the same i.
        ASSERT_EQ(moved.size(), rest.size());
        for (size_t i = 0; i < rest.size(); ++i) {
            float sum = 0.f;
            for (int j = 0; j < jelly->pointCount(); ++j) sum += jelly->weight(int(i), j);
            EXPECT_NEAR(sum, 1.f, 1e-5f) << "vertex " << i;
            EXPECT_THAT(moved[i], Near(rest[i])) << "vertex " << i;
        }
        discard(jelly);
    }
}

TEST_F(MeshBuild, NearestPointDominatesAVertex) {
    JellyObject* jelly = builtJelly();
    // The top-middle vertices (0.1, 0.5) and (-0.1, 0.5) lean on point 1 at (0, 0.25) most.
    for (int v : {32, 33}) {
        // Finds the largest weight. The strict comparison keeps the lower index on a tie, so point
        // 1 has to beat point 0 outright. Vertex 32 at (-0.1, 0.5) is about 0.269 from point 1 and
        // 0.285 from point 0, a narrow margin.
        int best = 0;
        for (int j = 1; j < 12; ++j)
            if (jelly->weight(v, j) > jelly->weight(v, best)) best = j;
        EXPECT_EQ(best, 1) << "vertex " << v;
    }
}

// Follows from the weights summing to one: equal displacements blend back into that same
// displacement, whichever points a vertex leans on. A sum of 0.9 would leave the mesh lagging a
// tenth behind.
TEST_F(MeshBuild, UniformDisplacementMovesEveryVertexByTheSameVector) {
    JellyObject* jelly = builtJelly();
    const Vec3 d{0.07f, -0.03f, 0.f};
    for (const auto& p : jelly->points()) p->transform().translate(d);
    // No frame runs after the points are moved, so the mesh has to be refreshed by hand.
    jelly->UpdateVertexPositions();
    const auto& rest = jelly->restVertices();
    for (size_t i = 0; i < rest.size(); ++i) EXPECT_THAT(drawn(*jelly)[i], Near(rest[i] + d)) << "vertex " << i;
}

TEST_F(MeshBuild, OnePointMovedDragsItsNearestVertexByItsOwnDisplacement) {
    JellyObject* jelly = builtJelly([](JellyObject& j) {
        // Four cells across put a column of vertices at x = 0, straight above and below the
        // centre. The default of five cells has none there. With five vertices to a row, (0, 0.5)
        // is 4 * 5 + 2 = 22 and (0, -0.5) is 2.
        j.width = j.height = 4;
        j.mappingDetail = 30.f;
    });
    const Vec3 d{0.f, 0.1f, 0.f};
    jelly->points()[1]->transform().translate(d);
    jelly->UpdateVertexPositions();
    // With a steep exponent the top-middle vertex (0, 0.5) follows point 1 below it almost
    // exactly, and the bottom-middle one (0, -0.5) does not move.
    EXPECT_NEAR(drawn(*jelly)[22].y - jelly->restVertices()[22].y, 0.1f, 1e-3f);
    EXPECT_THAT(drawn(*jelly)[2], Near(jelly->restVertices()[2]));
}

// The second case scales x alone, which shows that the axes are handled separately: the bounds
// become 2 wide but stay 1 high.
TEST_F(MeshBuild, ScaleEntersTheGridAndTheDrawnTransform) {
    struct Case { Vec3 scale; Vec3 min, max; };
    const Case cases[] = {{{2.f, 2.f, 2.f}, {-1.f, -1.f}, {1.f, 1.f}}, {{2.f, 1.f, 1.f}, {-1.f, -0.5f}, {1.f, 0.5f}}};
    for (const Case& c : cases) {
        JellyObject* jelly = builtJelly({}, {}, c.scale);
        const Bounds& b = jelly->gameObject().getComponent<MeshFilter>()->mesh()->bounds();
        EXPECT_THAT(b.min, Near(c.min));
        EXPECT_THAT(b.max, Near(c.max));
        Vec3 worldLeft = jelly->transform().transformPoint(b.min), worldRight = jelly->transform().transformPoint(b.max);
        // The grid is sx wide in the jelly's frame and drawn through its scale: sx² in the world.
        EXPECT_NEAR(worldRight.x - worldLeft.x, c.scale.x * c.scale.x, kEps);
        discard(jelly);
    }
}

// Sits on the jelly's own object and records what it is told. The tests add it after the build and
// still expect the call, and the recorded value is the new scale, not the change.
class SizeProbe final : public Component, public JellyResizeListener {
    QV_COMPONENT(SizeProbe)
public:
    std::vector<float> sizes;
    void Resize(float size) override { sizes.push_back(size); }
};

using Resizing = JellyFixture;

// For a size of 2 the jelly rises by 0.1 * 2, from y 2 to 2.2, with x and z untouched. The rebuild
// happens inside the call, so the new points can be read without running a frame.
TEST_F(Resizing, ChangeSizeLiftsScalesWeighsTellsThePullerAndRebuilds) {
    JellyObject* jelly = builtJelly({}, {1.f, 2.f, 3.f});
    auto* probe = jelly->gameObject().addComponent<SizeProbe>();
    // The old addresses serve for identity only. They can't be reused by new points during the
    // checks, because the old objects stay alive until the frame ends.
    std::set<const GameObject*> before;
    ASSERT_EQ(jelly->pointCount(), 12);
    for (const auto& p : jelly->points()) before.insert(p.get());

    jelly->ChangeSize(2.f);
    EXPECT_THAT(jelly->transform().localPosition(), Near(Vec3{1.f, 2.2f, 3.f}));
    EXPECT_EQ(jelly->transform().localScale(), Vec3(2.f, 2.f, 2.f));
    EXPECT_FLOAT_EQ(jelly->gameObject().getComponent<Rigidbody2D>()->mass(), 2.f);
    EXPECT_EQ(probe->sizes, std::vector<float>{2.f});
    ASSERT_EQ(jelly->pointCount(), 12);
    for (const auto& p : jelly->points()) {
        EXPECT_EQ(before.count(p.get()), 0u);
        EXPECT_NEAR(jelly->LocalPosition(*p).magnitude(), 0.5f, kEps);
    }
    EXPECT_THAT(jelly->restVertices().back(), Near(Vec3{1.f, 1.f}));
    // Both sets stand until the end of the frame; then only the new one is left.
    EXPECT_EQ(jelly->transform().childCount(), 24);
    step(1);
    EXPECT_EQ(jelly->transform().childCount(), 12);
    // A handle turns false once its object is destroyed, so this shows that the end of the frame
    // removed the old points and not the new ones.
    for (const auto& p : jelly->points()) EXPECT_TRUE(p);
}

// Old and new points lie in the same places after a rebuild. If the old colliders still took part,
// they would overlap the new ones and push them away. Gravity is off, so nothing else should move
// a point.
TEST_F(Resizing, OldPointsLeaveTheSimulationAtOnceSoStepsBeforeTheFrameEndsLeaveTheNewOnesBe) {
    JellyObject* jelly = builtJelly();
    jelly->ReBuild();
    std::vector<Vec3> placed;
    for (const auto& p : jelly->points()) placed.push_back(p->transform().position());
    // A contact handler may rebuild between two fixed steps of one frame.
    physics.fixedStep(0.02f);
    // Calling the fixed step directly leaves the frame open, so the old objects are still waiting
    // for their removal during both steps.
    physics.fixedStep(0.02f);
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_THAT(jelly->points()[i]->transform().position(), Near(placed[i])) << "point " << i;
}

// An absolute size lifts by 0.1 * |size|, so -1 still gives +0.1. A delta lifts by 0.5 * delta, so
// -0.5 lowers the jelly by 0.25. The delta is added to the current scale of 1, giving 0.5 and 2. A
// scale of -1 can't serve as a mass, which ends at 0.0001 instead.
TEST_F(Resizing, LiftUsesTheMagnitudeOfTheSizeButTheSignOfTheDelta) {
    struct Case { const char* name; bool delta; float value; float dy; Vec3 scale; float mass; };
    const Case cases[] = {{"ChangeSize(-1)", false, -1.f, 0.1f, {-1.f, -1.f, -1.f}, 0.0001f},
                          {"ChangeSize_Delta(-0.5)", true, -0.5f, -0.25f, {0.5f, 0.5f, 0.5f}, 0.5f},
                          {"ChangeSize_Delta(1)", true, 1.f, 0.5f, {2.f, 2.f, 2.f}, 2.f}};
    for (const Case& c : cases) {
        JellyObject* jelly = builtJelly();
        auto* probe = jelly->gameObject().addComponent<SizeProbe>();
        c.delta ? jelly->ChangeSize_Delta(c.value) : jelly->ChangeSize(c.value);
        EXPECT_NEAR(jelly->transform().localPosition().y, c.dy, kEps) << c.name;
        EXPECT_EQ(jelly->transform().localScale(), c.scale) << c.name;
        EXPECT_FLOAT_EQ(jelly->gameObject().getComponent<Rigidbody2D>()->mass(), c.mass) << c.name;
        EXPECT_EQ(probe->sizes, std::vector<float>{c.scale.x}) << c.name;
        discard(jelly);
    }
}

using Followers = JellyFixture;

// The offset is stored as centre minus follower, so a hat placed at -1 is recorded as +1. An
// update subtracts it again: (5, 3) - (1, 0) = (4, 3).
TEST_F(Followers, AFollowerKeepsItsOffsetFromTheCentre) {
    JellyObject* jelly = builtJelly();
    GameObject* hat = GameObject::create("Hat");
    jelly->AddChildObject(hat, {-1.f, 0.f, 0.f});
    EXPECT_THAT(hat->transform().position(), Near(Vec3{-1.f, 0.f}));
    jelly->transform().setPosition({5.f, 3.f, 0.f});
    jelly->UpdateChildren();
    EXPECT_THAT(hat->transform().position(), Near(Vec3{4.f, 3.f}));
    // A rebuild keeps the recorded offset.
    jelly->ReBuild();
    EXPECT_THAT(jelly->followerOffsets().at(0), Near(Vec3{1.f, 0.f}));
}

TEST_F(Followers, EmptyEntriesGoAtStartAndDestroyedOnesAreSkipped) {
    physics.setGravity({0.f, 0.f});
    Handle<GameObject> gone(GameObject::create("Gone"));
    destroy(gone.get());
    // The object goes at the end of this frame, which leaves its handle empty before the jelly
    // receives it.
    step(1);
    GameObject* stays = GameObject::create("Stays");
    stays->transform().setPosition({0.f, 2.f, 0.f});
    // Filled in before the build, because the list is tidied and the offsets are taken at start.
    JellyObject* jelly = makeJelly([&](JellyObject& j) { j.childObjects = {nullptr, gone, stays}; });
    step(1);
    ASSERT_EQ(jelly->childObjects.size(), 1u);
    EXPECT_EQ(jelly->childObjects[0].get(), stays);

    GameObject* later = GameObject::create("Later");
    jelly->AddChildObject(later, {1.f, 0.f, 0.f});
    destroy(later);
    // This follower dies after the start has tidied the list, so the update below meets an empty
    // entry and has to pass over it without disturbing the others.
    step(1);
    jelly->transform().setPosition({3.f, 0.f, 0.f});
    jelly->UpdateChildren();
    EXPECT_THAT(stays->transform().position(), Near(Vec3{3.f, 2.f}));
}

// The object is put together by hand so that the stray can hang under it before the jelly
// component starts. The 12 children left are the new points, which the clearing must not catch.
TEST_F(Followers, CreationClearsWhateverHangsUnderTheJelly) {
    GameObject* o = GameObject::create("Jelly");
    o->addComponent<Rigidbody2D>();
    o->addComponent<MeshFilter>();
    // A handle can be asked whether its object still exists. A raw pointer would dangle after the
    // frame.
    Handle<GameObject> strayHandle(GameObject::create("Stray"));
    strayHandle->transform().setParent(&o->transform());
    auto* jelly = o->addComponent<JellyObject>();
    step(1);
    EXPECT_FALSE(strayHandle);
    EXPECT_EQ(jelly->transform().childCount(), 12);
}

TEST_F(Followers, AllVelocityZeroStopsTheCentreAndEveryPoint) {
    JellyObject* jelly = builtJelly();
    // Without this, a jelly with no points would pass the loops below untested.
    ASSERT_EQ(jelly->pointCount(), 12);
    jelly->gameObject().getComponent<Rigidbody2D>()->setVelocity({3.f, 4.f});
    for (const auto& p : jelly->points()) p->getComponent<Rigidbody2D>()->setVelocity({-1.f, 2.f});
    jelly->allVelocityZero();
    EXPECT_EQ(jelly->gameObject().getComponent<Rigidbody2D>()->velocity(), Vec2());
    for (const auto& p : jelly->points()) EXPECT_EQ(p->getComponent<Rigidbody2D>()->velocity(), Vec2());
}

using Guards = JellyFixture;

// Zero and negative counts mean no points, and the mesh then keeps its rest shape. A lone point
// has its centre spring but no chain spring, since it would join itself. Cell counts below one act
// as one, hence 4 vertices in the last case.
TEST_F(Guards, EmptyOrOneSidedLayoutsBuildFiniteBodiesAndMeshes) {
    using S = JellyObject::ShapeTypes;
    struct Case {
        const char* name;
        std::function<void(JellyObject&)> configure;
        int points;
        int vertices;
        int springs;
    };
    // The negative grid sets both counts to -2 because their product is +4, which a check on the
    // product alone would accept.
    const Case cases[] = {
        {"empty circle", [](JellyObject& j) { j.referencePointsCount = 0; }, 0, 36, 0},
        {"negative circle", [](JellyObject& j) { j.referencePointsCount = -3; }, 0, 36, 0},
        {"lone point", [](JellyObject& j) { j.referencePointsCount = 1; }, 1, 36, 1},
        {"empty grid", [](JellyObject& j) { j.shapeType = S::Rectangle; j.referencePointRows = 0; }, 0, 36, 0},
        {"negative grid", [](JellyObject& j) { j.shapeType = S::Rectangle; j.referencePointRows = -2; j.referencePointColumns = -2; }, 0, 36, 0},
        {"one row", [](JellyObject& j) { j.shapeType = S::Rectangle; j.referencePointRows = 1; }, 4, 36, 8},
        {"one column", [](JellyObject& j) { j.shapeType = S::Rectangle; j.referencePointColumns = 1; }, 4, 36, 8},
        {"no cells", [](JellyObject& j) { j.width = 0; j.height = -1; }, 12, 4, 24},
    };
    for (const Case& c : cases) {
        JellyObject* jelly = builtJelly(c.configure);
        EXPECT_EQ(jelly->pointCount(), c.points) << c.name;
        EXPECT_EQ(int(jelly->restVertices().size()), c.vertices) << c.name;
        int springs = 0;
        for (const auto& p : jelly->points()) springs += int(p->getComponents<SpringJoint2D>().size());
        EXPECT_EQ(springs, c.springs) << c.name;
        // Gives the physics time to act. A spring built out of balance would pull the points, and
        // with them the vertices, off the rest pose compared below.
        step(3);
        const auto& v = drawn(*jelly);
        ASSERT_EQ(int(v.size()), c.vertices) << c.name;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_TRUE(std::isfinite(v[i].x) && std::isfinite(v[i].y)) << c.name << " vertex " << i;
            EXPECT_THAT(v[i], Near(jelly->restVertices()[i])) << c.name << " vertex " << i;
        }
        for (const auto& p : jelly->points()) {
            Vec3 at = jelly->LocalPosition(*p);
            EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << c.name;
        }
        discard(jelly);
    }
}

// An even spread divides the span by the count minus one, which is zero for a single row or
// column. That axis takes the middle, 0, instead.
TEST_F(Guards, OneRowOrColumnRunsThroughTheMiddleWithTheOtherAxisSpreadAsUsual) {
    const float spread[] = {-0.25f, -0.083333f, 0.083333f, 0.25f};
    JellyObject* row = builtJelly([](JellyObject& j) {
        j.shapeType = JellyObject::ShapeTypes::Rectangle;
        j.referencePointRows = 1;
    });
    for (int i = 0; i < 4; ++i) EXPECT_THAT(pointAt(*row, i), Near(Vec3{spread[i], 0.f})) << "point " << i;
    discard(row);
    JellyObject* column = builtJelly([](JellyObject& j) {
        j.shapeType = JellyObject::ShapeTypes::Rectangle;
        j.referencePointColumns = 1;
        j.referencePointXSpacing = 3.f;  // no spread to scale: the column stays on the centre line
    });
    // Rows run downwards, so the heights are the negated spread: point 0 is at y 0.25 and point 3
    // at -0.25.
    for (int i = 0; i < 4; ++i) EXPECT_THAT(pointAt(*column, i), Near(Vec3{0.f, -spread[i]})) << "point " << i;
}

// A weight that grows as the distance shrinks has no finite value at distance zero. Such a vertex
// gives the point it touches a weight of exactly 1 and the others exactly 0, which is why the
// comparison has no tolerance.
TEST_F(Guards, AVertexOnAPointBelongsToThatPointAlone) {
    // Radius 0 puts the four points of a 2 x 2 grid exactly on the mesh's corners.
    JellyObject* jelly = builtJelly([](JellyObject& j) {
        j.shapeType = JellyObject::ShapeTypes::Rectangle;
        j.referencePointRows = 2;
        j.referencePointColumns = 2;
        j.referencePointRadius = 0.f;
    });
    // Grid point 0 is the top-left (vertex 30), 3 the bottom-right (vertex 5).
    struct Case { int vertex, point; };
    for (Case c : {Case{30, 0}, Case{35, 1}, Case{0, 2}, Case{5, 3}}) {
        for (int j = 0; j < 4; ++j) EXPECT_EQ(jelly->weight(c.vertex, j), j == c.point ? 1.f : 0.f) << c.vertex;
    }
    // The remaining vertices share their weight as usual, so the special case for the corners must
    // not upset their sums.
    for (size_t i = 0; i < jelly->restVertices().size(); ++i) {
        float sum = 0.f;
        for (int j = 0; j < 4; ++j) sum += jelly->weight(int(i), j);
        EXPECT_NEAR(sum, 1.f, 1e-5f) << "vertex " << i;
    }
    for (const Vec3& v : drawn(*jelly)) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

}  // namespace
