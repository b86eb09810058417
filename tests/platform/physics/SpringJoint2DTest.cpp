#include "platform/physics/SpringJoint2D.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/physics/PhysicsFixture.h"

#include <box2d/box2d.h>

#include <cmath>

using namespace qv;

namespace {

class SpringJoint2DTest : public PhysicsFixture {
protected:
    SpringJoint2D* spring(GameObject* from, GameObject* to, float distance, float hz, float damping = 0.f) {
        auto* s = from->addComponent<SpringJoint2D>();
        s->setConnectedBody(to ? to->getComponent<Rigidbody2D>() : nullptr);
        s->setDistance(distance);
        s->setFrequency(hz);
        s->setDampingRatio(damping);
        return s;
    }
};

TEST_F(SpringJoint2DTest, ZeroLengthSpringAtRestStaysAtRest) {
    physics.setGravity({0, 0});
    GameObject* centre = ball("centre", {0, 0});
    GameObject* point = ball("point", {0, 0.25f}, 0.25f);
    // Relaxed as built: the anchor on the centre sits where the point is.
    SpringJoint2D* s = spring(point, centre, 0.f, 2.f);
    s->setConnectedAnchor({0, 0.25f});
    ASSERT_TRUE(s->isConnected());
    fixedSteps(500);
    EXPECT_NEAR(point->transform().position().y, 0.25f, 1e-4f);
    EXPECT_NEAR(point->transform().position().x, 0.f, 1e-4f);
    EXPECT_NEAR(centre->getComponent<Rigidbody2D>()->velocity().magnitude(), 0.f, 1e-4f);
}

TEST_F(SpringJoint2DTest, ZeroLengthSpringPullsCloseAnchorsAllTheWayTogetherAndLetsThemSleep) {
    // Closer than Box2D's 5 mm floor, at it, and well past it, in two directions.
    struct Case { const char* name; Vec2 offset; };
    const Case cases[] = {{"3 mm", {0.003f, 0.f}}, {"5 mm", {0.f, 0.005f}}, {"4 cm", {0.03f, -0.0265f}}};
    physics.setGravity({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* centre = ball("centre", {0, 0});
        GameObject* point = ball("point", c.offset, 0.1f);
        point->getComponent<Rigidbody2D>()->setConstraints(RigidbodyConstraints2D::FreezeRotation);
        SpringJoint2D* s = spring(point, centre, 0.f, 8.f, 0.7f);  // anchors: both body centres
        ASSERT_TRUE(s->isConnected());
        EXPECT_TRUE(s->restsAtZero());
        fixedSteps(150);
        const Vec2 gap = point->getComponent<Rigidbody2D>()->position() - centre->getComponent<Rigidbody2D>()->position();
        EXPECT_LT(gap.magnitude(), 1e-4f);
        EXPECT_FALSE(point->getComponent<Rigidbody2D>()->isAwake());
        EXPECT_FALSE(centre->getComponent<Rigidbody2D>()->isAwake());
        destroy(centre);
        destroy(point);
        fixedSteps(1);
    }
}

TEST_F(SpringJoint2DTest, ZeroLengthSpringPullsAlikeInEveryDirection) {
    // Its two axis halves must add up to one pull along the stretch, not a pull bent towards an axis.
    physics.setGravity({0, 0});
    GameObject* anchor = ball("anchor", {0, 0});
    anchor->getComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
    for (float degrees : {0.f, 30.f, 45.f, 135.f, 250.f}) {
        SCOPED_TRACE(degrees);
        const Vec2 from{0.5f * std::cos(degrees * mathf::kDegToRad), 0.5f * std::sin(degrees * mathf::kDegToRad)};
        GameObject* mass = ball("mass", from, 0.1f);
        mass->getComponent<Rigidbody2D>()->setConstraints(RigidbodyConstraints2D::FreezeRotation);
        spring(mass, anchor, 0.f, 1.f);
        fixedSteps(3);
        const Vec2 at = mass->getComponent<Rigidbody2D>()->position();
        // Still on the line through the anchor, and pulled towards it.
        EXPECT_NEAR(at.x * from.y - at.y * from.x, 0.f, 2e-4f);
        EXPECT_LT(at.magnitude(), 0.5f);
        destroy(mass);
        fixedSteps(1);
    }
}

TEST_F(SpringJoint2DTest, SpringPullsTowardsItsRestDistanceAtItsFrequency) {
    physics.setGravity({0, 0});
    GameObject* anchor = ball("anchor", {0, 0});
    anchor->getComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
    GameObject* mass = ball("mass", {3, 0}, 0.1f);
    spring(mass, anchor, 2.f, 1.f);
    // Against an immovable body a 1 Hz spring passes its rest length after a quarter period
    // and turns back near the far side (Box2D's soft springs lose a little) after half of one.
    fixedSteps(12);
    EXPECT_NEAR(mass->transform().position().x, 2.f, 0.15f);
    fixedSteps(13);
    EXPECT_GT(mass->transform().position().x, 0.95f);
    EXPECT_LT(mass->transform().position().x, 1.25f);
    EXPECT_NEAR(mass->getComponent<Rigidbody2D>()->velocity().x, 0.f, 0.6f);
}

TEST_F(SpringJoint2DTest, StiffnessFollowsMassesAndIsRetunedWhenTheyChange) {
    GameObject* a = ball("a", {0, 0});
    GameObject* b = ball("b", {1, 0});
    SpringJoint2D* s = spring(a, b, 0.f, 2.f);
    auto stiffness = [&] {
        b2Body* body = a->getComponent<Rigidbody2D>()->body();
        return static_cast<b2DistanceJoint*>(body->GetJointList()->joint)->GetStiffness();
    };
    const float omega = 2.f * b2_pi * 2.f;
    EXPECT_NEAR(stiffness(), 0.5f * omega * omega, 1e-2f);  // two 1 kg bodies: reduced mass 0.5
    b->getComponent<Rigidbody2D>()->setMass(3.f);
    EXPECT_NEAR(stiffness(), 0.75f * omega * omega, 1e-2f);
    b->getComponent<Rigidbody2D>()->setConstraints(RigidbodyConstraints2D::FreezePosition);
    EXPECT_NEAR(stiffness(), 1.f * omega * omega, 1e-2f);  // a held body counts as immovable
    EXPECT_TRUE(s->isConnected());
}

TEST_F(SpringJoint2DTest, FrequencyZeroIsARigidLink) {
    GameObject* anchor = ball("anchor", {0, 0});
    anchor->getComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
    GameObject* bob = ball("bob", {2, 0}, 0.1f);
    spring(bob, anchor, 2.f, 0.f);
    fixedSteps(100);
    EXPECT_NEAR(Vec2::distance(bob->transform().position().xy(), {0, 0}), 2.f, 0.02f);
    EXPECT_LT(bob->transform().position().y, -0.5f);  // it swung down like a pendulum
}

TEST_F(SpringJoint2DTest, WithoutAConnectedBodyTheSpringHoldsAWorldPoint) {
    physics.setGravity({0, 0});
    GameObject* bob = ball("bob", {0, 0}, 0.1f);
    SpringJoint2D* s = spring(bob, nullptr, 1.f, 3.f, 1.f);
    s->setConnectedAnchor({4, 4});
    fixedSteps(300);
    Vec2 p = bob->transform().position().xy();
    EXPECT_NEAR(Vec2::distance(p, {4, 4}), 1.f, 0.01f);
    EXPECT_NEAR(p.x, p.y, 1e-3f);
}

TEST_F(SpringJoint2DTest, JointWaitsForABodyMadeLater) {
    GameObject* a = ball("a", {0, 0});
    GameObject* b = GameObject::create("b");
    b->transform().setPosition(Vec3{1, 0, 0});
    auto* rbB = b->addComponent<Rigidbody2D>();
    rbB->setEnabled(false);
    SpringJoint2D* s = spring(a, b, 0.f, 2.f);
    EXPECT_FALSE(s->isConnected());
    rbB->setEnabled(true);
    EXPECT_TRUE(s->isConnected());
    // Disabling and enabling a body drops the joint and makes it again.
    rbB->setEnabled(false);
    EXPECT_FALSE(s->isConnected());
    rbB->setEnabled(true);
    fixedSteps(1);
    EXPECT_TRUE(s->isConnected());
}

TEST_F(SpringJoint2DTest, DestroyedConnectedBodyLeavesTheSpringUnconnected) {
    GameObject* a = ball("a", {0, 0});
    GameObject* b = ball("b", {1, 0});
    SpringJoint2D* s = spring(a, b, 0.f, 2.f);
    destroy(b);
    step();
    fixedSteps(20);
    EXPECT_FALSE(s->isConnected());
    // It falls freely instead of hanging from the world.
    EXPECT_LT(a->transform().position().y, -0.5f);
}

TEST_F(SpringJoint2DTest, AnchorsFollowTheObjectsScale) {
    physics.setGravity({0, 0});
    GameObject* centre = ball("centre", {0, 0});
    centre->transform().setLocalScale({2, 2, 1});
    GameObject* point = ball("point", {0, 0.5f}, 0.1f);
    point->transform().setParent(&centre->transform());
    SpringJoint2D* s = spring(point, centre, 0.f, 2.f);
    s->setConnectedAnchor({0, 0.25f});  // 0.5 in the world at scale 2
    fixedSteps(100);
    EXPECT_NEAR(point->transform().position().y, 0.5f, 1e-3f);
}

}  // namespace

namespace {

// A negative damping ratio feeds energy in on every step: the bodies would fly apart.
TEST_F(SpringJoint2DTest, NegativeDampingRatioIsLoggedAndDampsNothing) {
    physics.setGravity({0, 0});
    GameObject* anchor = ball("anchor", {0, 0});
    anchor->getComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
    GameObject* bob = ball("bob", {1.5f, 0}, 0.1f);
    SpringJoint2D* s = spring(bob, anchor, 1.f, 2.f, -0.8f);
    EXPECT_FLOAT_EQ(s->dampingRatio(), 0.f);
    EXPECT_TRUE(log().contains("[physics] the damping ratio of the spring on \"bob\" must be 0 or more"));
    float farthest = 0.f;
    for (int i = 0; i < 500; ++i) {
        fixedSteps(1);
        farthest = std::max(farthest, bob->transform().position().x);
    }
    EXPECT_LT(farthest, 1.6f);  // an undamped swing never passes where it started
}


// A ball on a zero-length spring to a fixed point, let go 25 cm out with no gravity. A damped
// spring keeps exp(-2πζ/√(1-ζ²)) of its swing per period.
class ForceSpringTest : public PhysicsFixture {
protected:
    /// The swing's peaks (distance from the anchor at each turn) over `steps` steps.
    std::vector<float> peaksOf(float hz, float ratio, bool asForce, int steps) {
        physics.setGravity({0, 0});
        GameObject* ballObject = ball("ball", {0.25f, 0.f}, 0.1f);
        auto* body = ballObject->getComponent<Rigidbody2D>();
        body->setConstraints(RigidbodyConstraints2D::FreezeRotation);
        auto* s = ballObject->addComponent<SpringJoint2D>();
        s->setAsForce(asForce);
        s->setConnectedAnchor({0.f, 0.f});
        s->setDistance(0.f);
        s->setFrequency(hz);
        s->setDampingRatio(ratio);
        std::vector<float> peaks;
        float before = body->position().x, now = before;
        for (int i = 0; i < steps; ++i) {
            fixedSteps(1);
            const float next = body->position().x;
            if (std::fabs(now) >= std::fabs(before) && std::fabs(now) > std::fabs(next)) peaks.push_back(std::fabs(now));
            before = now;
            now = next;
        }
        destroy(ballObject);
        fixedSteps(1);
        return peaks;
    }
};

TEST_F(ForceSpringTest, ASpringAppliedAsAForceLosesItsSwingByItsDampingRatioNotByTheStep) {
    struct Case { float hz, ratio; };
    const Case cases[] = {{2.f, 0.f}, {6.f, 0.f}, {10.f, 0.f}, {2.f, 0.1f}, {6.f, 0.1f}, {8.f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz, ratio " + std::to_string(c.ratio));
        const std::vector<float> peaks = peaksOf(c.hz, c.ratio, true, 150);
        ASSERT_GE(peaks.size(), 5u);
        // Peaks come every half period, on alternate sides.
        const float kept = std::pow(peaks[4] / peaks[0], 0.5f);
        const float textbook = std::exp(-2.f * qv::mathf::kPi * c.ratio / std::sqrt(1.f - c.ratio * c.ratio));
        EXPECT_NEAR(kept, textbook, 0.05f) << "kept " << kept << " per period, the textbook " << textbook;
    }
}

TEST_F(ForceSpringTest, BoxsOwnSoftSpringLosesMostOfAnUndampedSwing) {
    // The fault the forces mend, as a yardstick: an 8 Hz undamped soft constraint.
    const std::vector<float> peaks = peaksOf(8.f, 0.f, false, 150);
    ASSERT_GE(peaks.size(), 3u);
    EXPECT_LT(peaks[2] / peaks[0], 0.3f);
}

TEST_F(ForceSpringTest, ForceSpringBodiesSleepTogetherAndAContinuousForceLastsTheWholeStep) {
    physics.setGravity({0, 0});
    GameObject* centre = ball("centre", {0, 0});
    GameObject* point = ball("point", {0.25f, 0.f}, 0.1f);
    point->getComponent<Rigidbody2D>()->setConstraints(RigidbodyConstraints2D::FreezeRotation);
    auto* s = point->addComponent<SpringJoint2D>();
    s->setAsForce(true);
    s->setConnectedBody(centre->getComponent<Rigidbody2D>());
    s->setConnectedAnchor({0.25f, 0.f});
    s->setDistance(0.f);
    s->setFrequency(8.f);
    s->setDampingRatio(0.3f);
    ASSERT_TRUE(s->restsAtZero());
    // 100 N for one step on each 1 kg body: 2 m/s, however the step is cut up.
    auto* c = centre->getComponent<Rigidbody2D>();
    auto* p = point->getComponent<Rigidbody2D>();
    c->addForce({100.f, 0.f});
    p->addForce({100.f, 0.f});
    fixedSteps(1);
    EXPECT_NEAR(c->velocity().x, 2.f, 1e-3f);
    EXPECT_NEAR(p->velocity().x, 2.f, 1e-3f);
    fixedSteps(1);
    EXPECT_NEAR(c->velocity().x, 2.f, 1e-3f) << "the force acted beyond its step";
    c->setVelocity({});
    p->setVelocity({});
    fixedSteps(100);
    EXPECT_FALSE(c->isAwake());
    EXPECT_FALSE(p->isAwake());
    const Vec2 gap = p->position() - c->position();
    EXPECT_NEAR(gap.x, 0.25f, 1e-3f);
}

}  // namespace

namespace {

// Rings of force springs as a jelly builds them: each point sprung to the centre and to the
// point before it, the last to the first. Box2D sees a slack link only on as many of them as
// join the bodies into one group; the others must still behave as joined.
class ForceSpringLinkTest : public PhysicsFixture {
protected:
    ForceSpringLinkTest() { physics.setGravity({0, 0}); }

    SpringJoint2D* forceSpring(GameObject* from, GameObject* to, bool collide = false) {
        auto* s = from->addComponent<SpringJoint2D>();
        s->setAsForce(true);
        s->setConnectedBody(to->getComponent<Rigidbody2D>());
        s->setConnectedAnchor((from->transform().position() - to->transform().position()).xy());
        s->setDistance(0.f);
        s->setEnableCollision(collide);
        s->setFrequency(8.f);
        s->setDampingRatio(0.4f);
        return s;
    }
    /// A centre at `at` and `n` points around it; the centre first. Nothing turns: a small
    /// centre turned by springs on half-metre levers would spin up.
    std::vector<GameObject*> ring(Vec2 at, int n = 6) {
        std::vector<GameObject*> bodies{ball("centre", at, 0.2f)};
        bodies[0]->getComponent<Rigidbody2D>()->setConstraints(RigidbodyConstraints2D::FreezeRotation);
        for (int i = 0; i < n; ++i) {
            const float a = 2.f * qv::mathf::kPi * static_cast<float>(i) / static_cast<float>(n);
            GameObject* p = ball("point", at + Vec2{std::cos(a), std::sin(a)} * 0.5f, 0.1f);
            p->getComponent<Rigidbody2D>()->setConstraints(RigidbodyConstraints2D::FreezeRotation);
            forceSpring(p, bodies[0]);
            if (i > 0) forceSpring(p, bodies.back());
            bodies.push_back(p);
        }
        forceSpring(bodies[1], bodies.back());
        return bodies;
    }
    static bool awake(const std::vector<GameObject*>& bodies, bool all) {
        int n = 0;
        for (GameObject* o : bodies) n += o->getComponent<Rigidbody2D>()->isAwake();
        return all ? n == static_cast<int>(bodies.size()) : n > 0;
    }
};

TEST_F(ForceSpringLinkTest, ARingSleepsAndWakesAsOneBody) {
    std::vector<GameObject*> r = ring({0, 0});
    fixedSteps(300);
    ASSERT_FALSE(awake(r, false)) << "the ring did not come to rest";
    // Waking any one body (the centre, a point), as a contact would, wakes the whole ring
    // within the step.
    for (std::size_t i : {std::size_t{0}, std::size_t{4}}) {
        SCOPED_TRACE("body " + std::to_string(i));
        r[i]->getComponent<Rigidbody2D>()->wakeUp();
        fixedSteps(1);
        EXPECT_TRUE(awake(r, true));
        fixedSteps(300);
        ASSERT_FALSE(awake(r, false));
    }
}

// Three bodies in a row of springs, the third sprung back to the first: that spring is not
// needed to join them. Its two bodies overlap; they collide only if the spring says so.
TEST_F(ForceSpringLinkTest, BodiesJoinedByASpringCollideOnlyIfItSaysSo) {
    const struct {
        const char* name;
        bool collide;
        bool touchingFirst;  // the two were already in contact when the springs were made
        bool contacts;
    } cases[] = {{"kept apart", false, false, false},
                 {"kept apart, touching first", false, true, false},
                 {"colliding", true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = ball("a", {0.f, 0.f}, 0.3f);
        GameObject* b = ball("b", {3.f, 0.f}, 0.3f);
        GameObject* third = ball("third", {0.4f, 0.f}, 0.3f);
        auto* log = a->addComponent<ContactLog>();
        if (c.touchingFirst) fixedSteps(1);
        forceSpring(b, a);
        forceSpring(third, b);
        forceSpring(third, a, c.collide);
        log->entries.clear();
        fixedSteps(3);
        EXPECT_EQ(log->count("stay third") + log->count("enter third") > 0, c.contacts);
        for (GameObject* o : {a, b, third}) destroy(o);
        fixedSteps(1);
    }
}

TEST_F(ForceSpringLinkTest, ABodyGoneLeavesEachOfItsSpringsUnconnected) {
    GameObject* a = ball("a", {0.f, 0.f}, 0.1f);
    GameObject* b = ball("b", {1.f, 0.f}, 0.1f);
    GameObject* third = ball("third", {0.f, 1.f}, 0.1f);
    SpringJoint2D* ab = forceSpring(b, a);
    SpringJoint2D* bt = forceSpring(third, b);
    SpringJoint2D* at = forceSpring(third, a);
    fixedSteps(1);
    destroy(a);
    fixedSteps(2);
    EXPECT_FALSE(ab->isConnected());
    EXPECT_FALSE(at->isConnected());
    EXPECT_TRUE(bt->isConnected());
}

TEST_F(ForceSpringLinkTest, ARingAtRestSleepsOnWhenAnotherRingGoes) {
    std::vector<GameObject*> first = ring({0, 0});
    std::vector<GameObject*> second = ring({5, 0});
    fixedSteps(200);
    ASSERT_FALSE(awake(first, false) || awake(second, false)) << "the rings did not come to rest";
    for (GameObject* o : first) destroy(o);
    fixedSteps(2);
    EXPECT_FALSE(awake(second, false));
}

}  // namespace
