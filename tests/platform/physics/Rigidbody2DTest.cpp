#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/scene/Scene.h"
#include "platform/physics/PhysicsFixture.h"

#include <box2d/box2d.h>

using namespace qv;

namespace {

class Rigidbody2DTest : public PhysicsFixture {};

// Box2D would derive the mass from the shape's area and density: a circle of radius 3 covers about
// 28 square units. A mass of exactly 1 therefore has to be set over whatever the collider
// contributes.
TEST_F(Rigidbody2DTest, NewBodyHasTheEngineDefaultsWhateverItsColliderArea) {
    GameObject* o = ball("big", {0, 0}, 3.f);
    auto* rb = o->getComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(rb->mass(), 1.f);
    EXPECT_FLOAT_EQ(rb->body()->GetMass(), 1.f);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 1.f);
    EXPECT_FLOAT_EQ(rb->drag(), 0.f);
    EXPECT_EQ(rb->body()->GetLocalCenter(), b2Vec2(0.f, 0.f));
}

// Box2D resets mass data on each of these; the explicit mass must come back every time.
TEST_F(Rigidbody2DTest, MassIsKeptAcrossTypeRotationAndShapeChanges) {
    // The changes run in order on this one body, so each starts from what the earlier ones left:
    // the radius changes while the box is already attached, and freeing the rotation undoes the
    // entry before it.
    GameObject* o = ball("body", {0, 0});
    auto* rb = o->getComponent<Rigidbody2D>();
    rb->setMass(2.5f);
    // Box2D reports mass 0 for a static or kinematic body, so the first two entries return to
    // Dynamic before anything is checked.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"to kinematic and back", [&] { rb->setBodyType(RigidbodyType2D::Kinematic); rb->setBodyType(RigidbodyType2D::Dynamic); }},
        {"to static and back", [&] { rb->setBodyType(RigidbodyType2D::Static); rb->setBodyType(RigidbodyType2D::Dynamic); }},
        {"rotation frozen", [&] { rb->setConstraints(RigidbodyConstraints2D::FreezeRotation); }},
        {"rotation freed", [&] { rb->setConstraints(RigidbodyConstraints2D::None); }},
        {"a second collider", [&] { o->addComponent<BoxCollider2D>()->setSize({4, 4}); }},
        {"radius changed", [&] { o->getComponent<CircleCollider2D>()->setRadius(2.f); }},
        {"turned into a trigger", [&] { o->getComponent<CircleCollider2D>()->setIsTrigger(true); }},
    };
    for (auto& [what, change] : changes) {
        change();
        EXPECT_FLOAT_EQ(rb->mass(), 2.5f) << what;
        // The component's own number would survive a Box2D mass reset unnoticed; only the body's
        // mass shows whether it was applied again.
        EXPECT_FLOAT_EQ(rb->body()->GetMass(), 2.5f) << what;
        EXPECT_EQ(rb->body()->GetLocalCenter(), b2Vec2(0.f, 0.f)) << what;
    }
}

TEST_F(Rigidbody2DTest, MassBelowTheFloorIsClamped) {
    auto* rb = ball("body", {0, 0})->getComponent<Rigidbody2D>();
    // A negative mass ends as the floor of 0.0001, so a dynamic body keeps a finite inverse mass,
    // here 10000.
    rb->setMass(-3.f);
    EXPECT_FLOAT_EQ(rb->mass(), 0.0001f);
    EXPECT_FLOAT_EQ(rb->body()->GetMass(), 0.0001f);
}

TEST_F(Rigidbody2DTest, ContinuousForceActsOnTheNextStepOnly) {
    physics.setGravity({0, 0});
    auto* rb = ball("body", {0, 0})->getComponent<Rigidbody2D>();
    rb->setMass(2.f);
    // 100 on a mass of 2 accelerates by 50, and over one step of 0.02 s that gives a speed of 1.
    rb->addForce({100.f, 0.f});
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));  // nothing until the step
    fixedSteps(1);
    EXPECT_NEAR(rb->velocity().x, 100.f / 2.f * 0.02f, 1e-5f);
    // A force that stayed on for these three steps would bring the speed to 4.
    fixedSteps(3);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-5f);  // no force left over for later steps
}

TEST_F(Rigidbody2DTest, ImpulseChangesVelocityAtOnce) {
    auto* rb = ball("body", {0, 0})->getComponent<Rigidbody2D>();
    rb->setMass(4.f);
    // An impulse is divided by the mass without any step time: 8 / 4 = 2, readable before a frame
    // has run.
    rb->addForce({8.f, 0.f}, ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(rb->velocity().x, 2.f);
}

TEST_F(Rigidbody2DTest, FreezingXAndYHoldsTheBodyWhileItsSpringPullsAndUnfreezingRestoresIt) {
    GameObject* held = ball("held", {0, 0});
    // One unit below the held body, which is also the spring's rest distance, so the spring starts
    // relaxed and gravity on the weight is what stretches it.
    GameObject* weight = ball("weight", {0, -1}, 0.2f);
    auto* rb = held->getComponent<Rigidbody2D>();
    rb->setMass(3.f);
    auto* spring = held->addComponent<SpringJoint2D>();
    spring->setConnectedBody(weight->getComponent<Rigidbody2D>());
    spring->setDistance(1.f);
    spring->setFrequency(4.f);
    ASSERT_TRUE(spring->isConnected());

    rb->setConstraints(RigidbodyConstraints2D::FreezePosition);
    // 50 steps last one second, so a velocity that took effect would carry the body 5 units along
    // each axis.
    rb->setVelocity({5, 5});  // ignored while held
    fixedSteps(50);
    EXPECT_EQ(rb->position(), Vec2(0, 0));
    EXPECT_EQ(held->transform().position().xy(), Vec2(0, 0));
    // At 4 Hz against a held body the weight sags by gravity / (2 pi * 4)^2, about 0.016 for a
    // gravity near 10, which is why the limit lies only 0.01 below the start.
    EXPECT_LT(weight->transform().position().y, -1.01f);  // the weight hangs on the spring and pulls

    rb->setConstraints(RigidbodyConstraints2D::None);
    // However the body was held, releasing it must give back a dynamic body with its own mass of
    // 3, not a default.
    EXPECT_EQ(rb->body()->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(rb->body()->GetMass(), 3.f);
    fixedSteps(5);
    // Had the velocity of 5 been stored and returned on release, the body would be rising here
    // instead of sinking.
    EXPECT_LT(rb->position().y, -0.01f);
}

TEST_F(Rigidbody2DTest, FreezingOneAxisKeepsThatCoordinate) {
    struct Case {
        RigidbodyConstraints2D c;
        bool xHeld;
    };
    for (Case k : {Case{RigidbodyConstraints2D::FreezePositionX, true}, Case{RigidbodyConstraints2D::FreezePositionY, false}}) {
        // With gravity on, the y case could not tell a working freeze or free motion from the pull
        // downwards.
        physics.setGravity({0, 0});
        GameObject* o = ball("axis", {1, 1});
        auto* rb = o->getComponent<Rigidbody2D>();
        rb->setConstraints(k.c);
        rb->setVelocity({2, 2});
        // The force lasts one step and changes the speed by 50 * 0.02 = 1. The free axis then
        // moves at 3 in x or 1 in y, so in 20 steps (0.4 s) it covers 1.2 or 0.4, both past the
        // 0.3 asked for below.
        rb->addForce({50, -50});
        fixedSteps(20);
        Vec2 p = rb->position();
        if (k.xHeld) {
            EXPECT_NEAR(p.x, 1.f, 1e-4f);
            EXPECT_GT(p.y, 1.3f);
        } else {
            EXPECT_NEAR(p.y, 1.f, 1e-4f);
            EXPECT_GT(p.x, 1.3f);
        }
        EXPECT_FLOAT_EQ(rb->body()->GetMass(), 1.f);
        // The next case puts its ball at the same (1, 1), where it would collide with this one.
        destroy(o);
        step();
    }
}

TEST_F(Rigidbody2DTest, SimulatedPoseIsWrittenBackParentsBeforeChildren) {
    // The two circles are five apart and never touch, so both are in plain free fall and must stay
    // level.
    GameObject* parent = ball("parent", {0, 10});
    GameObject* child = ball("child", {5, 10});
    child->transform().setParent(&parent->transform());
    // If the child were written first and the parent after it, the parent's fall would be added to
    // the child's own and the child would drop too far.
    fixedSteps(10);
    // Both fell freely; the child's own body decides its world pose, not the parent's motion on top.
    EXPECT_FLOAT_EQ(child->transform().position().y, parent->transform().position().y);
    EXPECT_FLOAT_EQ(child->transform().position().x, 5.f);
    EXPECT_LT(parent->transform().position().y, 10.f);
    EXPECT_FLOAT_EQ(child->getComponent<Rigidbody2D>()->position().y, child->transform().position().y);
}

TEST_F(Rigidbody2DTest, ABodyPutUnderALaterBodyIsWrittenAfterIt) {
    // The child's body is made first, and both fall for a while as roots before the reparent;
    // written before its new parent, the child would be carried on by the parent's move.
    GameObject* child = ball("child", {5, 10});
    GameObject* parent = ball("parent", {0, 10});
    fixedSteps(10);
    child->transform().setParent(&parent->transform());
    // A single step is the first write-back after the reparent, so an order put right only later
    // would be caught here.
    fixedSteps(1);
    auto* childBody = child->getComponent<Rigidbody2D>();
    EXPECT_NEAR(child->transform().position().y, childBody->position().y, 1e-5f);
    EXPECT_NEAR(child->transform().position().x, 5.f, 1e-5f);
}

TEST_F(Rigidbody2DTest, TransformMovedByCodeTeleportsItsBodyAlsoThroughItsParent) {
    GameObject* parent = ball("parent", {0, 0});
    GameObject* child = ball("child", {1, 0});
    child->transform().setParent(&parent->transform());
    auto* parentBody = parent->getComponent<Rigidbody2D>();
    auto* childBody = child->getComponent<Rigidbody2D>();
    fixedSteps(3);
    // Three steps of falling, so this is already negative and can be told from a body at rest.
    Vec2 velocityBefore = childBody->velocity();

    // Only the parent is touched, yet the child's world place moves with it to (21, 30), and its
    // body has to follow.
    parent->transform().setPosition(Vec3{20, 30, 0});
    fixedSteps(1);
    EXPECT_NEAR(parentBody->position().x, 20.f, 1e-4f);
    EXPECT_NEAR(childBody->position().x, 21.f, 1e-4f);
    EXPECT_NEAR(childBody->position().y, parentBody->position().y, 1e-4f);
    EXPECT_GT(childBody->position().y, 29.f);
    // A body restarted at rest would have gained just one step of fall speed, less than the three
    // it had before, and would fail here.
    EXPECT_LT(childBody->velocity().y, velocityBefore.y);  // velocity kept through the teleport

    // No frame runs between this and the query. The new place is two units from the parent, beyond
    // the reach of its 0.5 radius, so the one hit can only be the child.
    child->transform().setLocalPosition(Vec3{-2, 0, 0});
    // A query syncs first, so the child is found where code put it.
    EXPECT_EQ(physics.overlapPoint(parent->transform().position().xy() + Vec2{-2, 0}).size(), 1u);
    EXPECT_NEAR(childBody->position().x, parentBody->position().x - 2.f, 1e-4f);
}

TEST_F(Rigidbody2DTest, DrawnPoseBlendsTheLastTwoStepsByTheFramesShareOfAStep) {
    physics.setGravity({0, 0});
    struct Case { const char* name; RigidbodyInterpolation2D mode; float behind; };
    // Where the drawn pose sits half a step past the last one, in steps of motion from it.
    const Case cases[] = {{"none", RigidbodyInterpolation2D::None, 0.f},
                          {"interpolate", RigidbodyInterpolation2D::Interpolate, -0.5f},
                          {"extrapolate", RigidbodyInterpolation2D::Extrapolate, 0.5f}};
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 3; ++i) {
        // Three units apart in y, so the bodies never touch while they move along x.
        auto* rb = ball(cases[i].name, {0, 3.f * i})->getComponent<Rigidbody2D>();
        rb->setInterpolation(cases[i].mode);
        bodies.push_back(rb);
    }
    fixedSteps(1);
    for (Rigidbody2D* rb : bodies) rb->setVelocity({5, 0});  // 0.1 a step
    // fixedSteps() leaves no time over, so this frame runs one step from x 0 to 0.1 and keeps 0.01
    // s, half a step. Drawn x is then 0.1 with no blend, 0.05 interpolated and 0.15 extrapolated.
    engine().frame(0.03f);  // one step and half of the next
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        // position() gives the simulated place in all three modes; only the transform carries the
        // blend.
        EXPECT_NEAR(bodies[i]->position().x, 0.1f, 1e-5f);
        EXPECT_NEAR(bodies[i]->transform().position().x, 0.1f + 0.1f * cases[i].behind, 1e-5f);
    }
}

TEST_F(Rigidbody2DTest, InterpolationLeavesThePhysicsAsItIsAndNoFrameRepeatsAPoseInFlight) {
    // Twins, one blended and one not, thrown alike under gravity: their simulated paths must
    // match exactly while only the drawn poses differ. 60 Hz frames on 50 Hz steps, in normal
    // time and in a quarter-speed slow motion, with a landing on the floor in between.
    GameObject* floor = ball("floor", {0, -40}, 1.f, false);
    floor->addComponent<BoxCollider2D>()->setSize({400, 2});
    auto* plain = ball("plain", {0, 0})->getComponent<Rigidbody2D>();
    auto* blended = ball("blended", {0, 0})->getComponent<Rigidbody2D>();
    // The twins start in the same place and would push each other apart if they could collide.
    physics.ignoreCollision(*plain->gameObject().getComponent<CircleCollider2D>(),
                            *blended->gameObject().getComponent<CircleCollider2D>());
    blended->setInterpolation(RigidbodyInterpolation2D::Interpolate);
    fixedSteps(1);
    // The sideways speed keeps the drawn pose changing even at the top of the arc, where y nearly
    // stands still.
    for (Rigidbody2D* rb : {plain, blended}) rb->setVelocity({3, 12});
    for (float scale : {1.f, 0.25f}) {
        Time::setTimeScale(scale);
        Vec2 lastDrawn = blended->transform().position().xy();
        for (int f = 0; f < 240; ++f) {
            // At normal speed six frames cover five steps, so some frames run no step at all; at
            // quarter speed a step comes about every fifth frame. In those frames only the blend
            // can move the drawn pose.
            engine().frame(1.f / 60.f);
            // Compared exactly on purpose: equal input gives equal Box2D results, so even a tiny
            // difference means a drawn pose leaked into the simulation.
            ASSERT_EQ(blended->position().x, plain->position().x) << "frame " << f;
            ASSERT_EQ(blended->position().y, plain->position().y) << "frame " << f;
            const Vec2 drawn = blended->transform().position().xy();
            ASSERT_NE(drawn, lastDrawn) << "scale " << scale << ", frame " << f << " repeats the last pose";
            lastDrawn = drawn;
        }
    }
}

TEST_F(Rigidbody2DTest, AnInterpolatedBodyMovedByCodeIsDrawnWhereItWasPutWithoutABlend) {
    GameObject* parent = ball("parent", {0, 0});
    GameObject* child = ball("child", {1, 0});
    child->transform().setParent(&parent->transform());
    for (GameObject* o : {parent, child}) o->getComponent<Rigidbody2D>()->setInterpolation(RigidbodyInterpolation2D::Interpolate);
    for (int f = 0; f < 20; ++f) engine().frame(1.f / 60.f);
    // Drawn poses of parent and child put back exactly: the child is not taken as moved.
    const Vec2 childBefore = child->getComponent<Rigidbody2D>()->position();
    engine().frame(1.f / 60.f);
    // Only x is compared, because y goes on falling.
    EXPECT_NEAR(child->getComponent<Rigidbody2D>()->position().x, childBefore.x, 1e-6f);

    parent->transform().setPosition(Vec3{20, 30, 0});
    // Longer than a step, so at least one runs whatever time was left over. A blend across the
    // jump could leave the parent drawn anywhere between x 0 and 20.
    engine().frame(0.03f);
    EXPECT_NEAR(parent->getComponent<Rigidbody2D>()->position().x, 20.f, 1e-4f);
    EXPECT_NEAR(child->getComponent<Rigidbody2D>()->position().x, 21.f, 1e-4f);
    // The first step after a teleport blends from the new place, not across the jump.
    EXPECT_NEAR(parent->transform().position().x, 20.f, 1e-4f);
    EXPECT_GT(parent->transform().position().y, 29.f);
}

// A move made after the frame's last step (by a contact handler of that step, or by an update
// before a frame too short for a step) is what the frame draws and where the body is: the
// blended pose must not be written over it from the body as the step left it.
TEST_F(Rigidbody2DTest, AnInterpolatedBodyMovedAfterTheLastStepIsDrawnAndSimulatedWhereItWasPut) {
    GameObject* floor = ball("floor", {0, -3}, 1.f, false);
    floor->addComponent<BoxCollider2D>()->setSize({40, 1});
    GameObject* o = ball("body", {0, 0});
    auto* rb = o->getComponent<Rigidbody2D>();
    rb->setInterpolation(RigidbodyInterpolation2D::Interpolate);
    auto* contacts = o->addComponent<ContactLog>();
    bool moved = false;
    contacts->onEnter = [&](const Collision2D&) {
        if (moved) return;
        o->transform().setPosition(Vec3{5, 20, 0});
        moved = true;
    };
    for (int f = 0; f < 120 && !moved; ++f) engine().frame(1.f / 60.f);
    ASSERT_TRUE(moved) << "never landed";
    EXPECT_EQ(o->transform().position().xy(), Vec2(5, 20)) << "in the frame of the contact";
    EXPECT_EQ(rb->position(), Vec2(5, 20));

    // Too short a frame for a step: the move made before it stays, and the body follows.
    o->transform().setPosition(Vec3{-5, 10, 0});
    engine().frame(0.001f);
    EXPECT_EQ(o->transform().position().xy(), Vec2(-5, 10));
    EXPECT_EQ(rb->position(), Vec2(-5, 10));
    engine().frame(1.f / 60.f);
    EXPECT_NEAR(o->transform().position().x, -5.f, 1e-4f);
    EXPECT_NEAR(o->transform().position().y, 10.f, 0.1f);
}

TEST_F(Rigidbody2DTest, NonFiniteInputsAreRefusedAndLogged) {
    auto* rb = ball("body", {0, 0})->getComponent<Rigidbody2D>();
    float nan = std::nanf("");
    rb->setVelocity({nan, 0});
    rb->addForce({0, nan});
    rb->setPosition({nan, nan});
    // The steps give an accepted NaN time to spread: a bad velocity or position would show in x, a
    // bad force in the y velocity.
    fixedSteps(2);
    EXPECT_TRUE(std::isfinite(rb->position().x));
    EXPECT_TRUE(std::isfinite(rb->velocity().y));
    EXPECT_TRUE(log().contains("[physics] ignored a non-finite velocity on \"body\""));
}

TEST_F(Rigidbody2DTest, KinematicBodyIgnoresGravityAndForces) {
    auto* rb = ball("k", {0, 0})->getComponent<Rigidbody2D>();
    rb->setIsKinematic(true);
    rb->addForce({100, 100});
    fixedSteps(10);
    EXPECT_EQ(rb->position(), Vec2(0, 0));
    rb->setVelocity({1, 0});
    // 50 steps of 0.02 s at speed 1 cover one unit: a kinematic body still moves by the velocity
    // it is given.
    fixedSteps(50);
    EXPECT_NEAR(rb->position().x, 1.f, 1e-4f);
}

TEST_F(Rigidbody2DTest, DisablingTheBodyLeavesItsColliderStaticAndEnablingTakesItBack) {
    GameObject* o = ball("body", {0, 5});
    auto* rb = o->getComponent<Rigidbody2D>();
    auto* circle = o->getComponent<CircleCollider2D>();
    // This removes the Box2D body but not the collider, which a query still finds at (0, 5) with
    // no rigid body attached.
    rb->setEnabled(false);
    EXPECT_EQ(rb->body(), nullptr);
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    EXPECT_EQ(physics.overlapPoint({0, 5}).size(), 1u);
    rb->setEnabled(true);
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    // Falling again shows that the collider is back on a dynamic body and that the pose is written
    // to the transform once more.
    fixedSteps(5);
    EXPECT_LT(o->transform().position().y, 5.f);
}

}  // namespace

namespace {

// A collider belongs to the first body found on its own object or upwards from it, so the bare box
// goes to the child and not to the parent further up.
TEST_F(Rigidbody2DTest, ActivatingAHierarchyPutsEachColliderOnItsNearestBody) {
    GameObject* parent = ball("parent", {0, 0});
    GameObject* child = ball("child", {0, 2});
    child->transform().setParent(&parent->transform());
    GameObject* bare = GameObject::create("bare");  // a collider without a body of its own
    bare->transform().setParent(&child->transform(), false);
    bare->addComponent<BoxCollider2D>();
    // Collider listed before the body: the body still takes it when both wake.
    GameObject* late = GameObject::create("late");
    late->transform().setParent(&parent->transform(), false);
    late->addComponent<CircleCollider2D>();
    late->addComponent<Rigidbody2D>();

    // Switching the root off and on wakes the whole hierarchy in one go, when a collider may wake
    // before the body it belongs to.
    parent->setActive(false);
    parent->setActive(true);
    EXPECT_EQ(parent->getComponent<CircleCollider2D>()->attachedRigidbody(), parent->getComponent<Rigidbody2D>());
    EXPECT_EQ(child->getComponent<CircleCollider2D>()->attachedRigidbody(), child->getComponent<Rigidbody2D>());
    EXPECT_EQ(bare->getComponent<BoxCollider2D>()->attachedRigidbody(), child->getComponent<Rigidbody2D>());
    EXPECT_EQ(late->getComponent<CircleCollider2D>()->attachedRigidbody(), late->getComponent<Rigidbody2D>());
    // One fixture only, the parent's own circle: no collider from below may stay on the parent's
    // body once a nearer one exists.
    EXPECT_EQ(parent->getComponent<Rigidbody2D>()->body()->GetFixtureList()->GetNext(), nullptr);
}

}  // namespace
