/*
 * Checks how Box2D contacts reach game objects as enter, stay and exit messages, for solid
 * colliders and triggers, and how ignoring, disabling, destroying, rescaling or unloading
 * colliders affects them. The tests place objects with floor() and ball(), attach a ContactLog
 * where messages matter, run fixedSteps() and count text entries such as "enter Floor". An entry
 * names the other object, so the names given at creation are part of what is asserted. A log hears
 * only what is delivered after it is added, so it must be in place before the step under test. The
 * parameterized suite at the end runs one rescaling scenario over three collider shapes.
 */
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/physics/PhysicsFixture.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace qv;

namespace {

class PhysicsContactTest : public PhysicsFixture {
protected:
    // A wide static floor whose top is at y = 0.
    GameObject* floor(const std::string& name = "Floor") {
        GameObject* o = GameObject::create(name);
        // The box is 1 high and centred at -0.5, so its top is at -0.5 + 0.5 = 0. No Rigidbody2D
        // is added, which is what keeps it static and makes its rigidbody null in a Collision2D.
        o->transform().setPosition(Vec3{0, -0.5f, 0});
        o->addComponent<BoxCollider2D>()->setSize({40, 1});
        return o;
    }
};

TEST_F(PhysicsContactTest, BeginStayAndEndAreDeliveredAfterTheStepToBothSidesNamingTheOther) {
    GameObject* ground = floor();
    auto* groundLog = ground->addComponent<ContactLog>();
    GameObject* b = ball("Ball", {0, 0.6f});
    auto* ballLog = b->addComponent<ContactLog>();

    // The ball's lowest point starts at 0.6 - 0.5 = 0.1, so the first contact comes some steps in.
    // Stepping one at a time and stopping at the entry lets the stays below be counted exactly.
    for (int i = 0; i < 60 && ballLog->count("enter Floor") == 0; ++i) fixedSteps(1);
    ASSERT_EQ(ballLog->count("enter Floor"), 1);
    EXPECT_EQ(groundLog->count("enter Ball"), 1);
    // This refers into a vector that grows with each collision message, so it is valid only until
    // the next fixedSteps call.
    const Collision2D& hit = ballLog->collisions.back();
    EXPECT_EQ(hit.collider, ground->getComponent<BoxCollider2D>());
    EXPECT_EQ(hit.otherCollider, b->getComponent<CircleCollider2D>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.f, 1e-4f);  // from the floor towards the ball
    EXPECT_NEAR(hit.contacts[0].point.y, 0.f, 0.02f);
    // The ball does have a body, so the floor's side of the same contact names it, and its normal
    // is the ball's one reversed.
    EXPECT_EQ(groundLog->collisions.back().rigidbody, b->getComponent<Rigidbody2D>());
    EXPECT_NEAR(groundLog->collisions.back().contacts[0].normal.y, -1.f, 1e-4f);

    // One stay per step to each side: the entry was in the step before, so three steps give
    // exactly three.
    fixedSteps(3);
    EXPECT_EQ(ballLog->count("stay Floor"), 3);
    EXPECT_EQ(groundLog->count("stay Ball"), 3);

    // At 20 units a second a 0.02 s step lifts the ball about 0.4, enough to part the pair. The
    // exit must also be the last entry, with no stay after it.
    b->getComponent<Rigidbody2D>()->setVelocity({0, 20});
    fixedSteps(2);
    EXPECT_EQ(ballLog->count("exit Floor"), 1);
    EXPECT_EQ(groundLog->count("exit Ball"), 1);
    EXPECT_EQ(ballLog->count("enter Floor"), 1);
    EXPECT_EQ(ballLog->entries.back(), "exit Floor");
}

TEST_F(PhysicsContactTest, ObjectsWithoutReceiversGetNoMessagesAndNoLogLines) {
    floor();
    // Neither object has a ContactLog. The ball starts 0.1 above the floor and gets 30 steps to
    // reach it, so the missing log line is tested with a contact to report.
    ball("Ball", {0, 0.6f});
    fixedSteps(30);
    EXPECT_FALSE(log().contains("without receiver"));
}

TEST_F(PhysicsContactTest, TriggerReportsEntryButDoesNotCollide) {
    // A solid body and a trigger body (the jelly's own centre) both sense a trigger region.
    for (bool ballIsTrigger : {false, true}) {
        GameObject* zone = GameObject::create("Zone");
        zone->addComponent<BoxCollider2D>()->setIsTrigger(true);
        auto* zoneLog = zone->addComponent<ContactLog>();
        GameObject* b = ball("Ball", {0, 3}, 0.25f);
        b->getComponent<CircleCollider2D>()->setIsTrigger(ballIsTrigger);
        auto* ballLog = b->addComponent<ContactLog>();
        fixedSteps(60);
        // A fall from 3 to below -3 takes the ball right through the zone at the origin, so entry,
        // stay and exit all fall within the 60 steps.
        EXPECT_LT(b->transform().position().y, -3.f) << ballIsTrigger;  // fell straight through
        EXPECT_EQ(ballLog->count("triggerEnter Zone"), 1) << ballIsTrigger;
        EXPECT_EQ(zoneLog->count("triggerEnter Ball"), 1) << ballIsTrigger;
        EXPECT_GE(ballLog->count("triggerStay Zone"), 1) << ballIsTrigger;
        EXPECT_EQ(ballLog->count("triggerExit Zone"), 1) << ballIsTrigger;
        // ContactLog fills collisions only from the collision callbacks, so an empty list rules
        // out enter, stay and exit alike.
        EXPECT_TRUE(ballLog->collisions.empty()) << ballIsTrigger;
        // Both objects go before the next pass, which creates another Zone and Ball with the same
        // names at the same places.
        destroy(zone);
        destroy(b);
        step();
    }
}

TEST_F(PhysicsContactTest, ATriggerWhoseShapeIsRebuiltWhileTouchedIsEnteredOnce) {
    // A collectible's pulsing animation rebuilds its trigger every step.
    GameObject* zone = GameObject::create("Zone");
    zone->transform().setPosition(Vec3{0, 0, 0});
    auto* circle = zone->addComponent<CircleCollider2D>();
    circle->setIsTrigger(true);
    circle->setRadius(1.f);
    auto* zoneLog = zone->addComponent<ContactLog>();
    GameObject* b = ball("Ball", {0, 0}, 0.2f);
    // Without gravity the ball stays at the zone's centre, so only the rebuilding could produce an
    // extra exit or entry.
    b->getComponent<Rigidbody2D>()->setGravityScale(0.f);
    auto* ballLog = b->addComponent<ContactLog>();
    for (int i = 0; i < 30; ++i) {
        // The radius cycles through 1.0, 1.1 and 1.2, and the ball of radius 0.2 is inside at each
        // size. A rebuild must therefore count as the same touch going on.
        circle->setRadius(1.f + 0.1f * static_cast<float>(i % 3));
        fixedSteps(1);
    }
    EXPECT_EQ(ballLog->count("triggerEnter Zone"), 1);
    EXPECT_EQ(zoneLog->count("triggerEnter Ball"), 1);
    EXPECT_EQ(ballLog->count("triggerExit Zone"), 0);
    EXPECT_GE(ballLog->count("triggerStay Zone"), 20);

    // The zone's last radius is 1.2 (29 % 3 = 2), so at a distance of 5 the ball is well beyond
    // the 1.2 + 0.2 at which they touch.
    b->transform().setPosition(Vec3{5, 0, 0});
    fixedSteps(2);
    EXPECT_EQ(ballLog->count("triggerExit Zone"), 1);
}

TEST_F(PhysicsContactTest, ACollidingPairMeetsOnceThoughOneColliderIsManyShapes) {
    // A concave outline is split into triangles; the ball rests across two of them.
    GameObject* ground = GameObject::create("Vee");
    // The point (0, -0.5) is the concave corner. The ball of radius 0.3 drops into that notch and
    // leans on both slopes, touching more than one fixture of the same collider.
    ground->addComponent<PolygonCollider2D>()->setPoints({{-3, -1}, {3, -1}, {3, 0}, {0, -0.5f}, {-3, 0}});
    GameObject* b = ball("Ball", {0, 0.2f}, 0.3f);
    auto* ballLog = b->addComponent<ContactLog>();
    fixedSteps(60);
    EXPECT_EQ(ballLog->count("enter Vee"), 1);
    EXPECT_EQ(ballLog->count("exit Vee"), 0);
    int stays = ballLog->count("stay Vee");
    EXPECT_GT(stays, 0);
    // At most one stay per step, however many triangles are touched; a message per fixture could
    // exceed 60.
    EXPECT_LE(stays, 60);
}

TEST_F(PhysicsContactTest, MessagesAlsoReachTheBodyObjectOfAChildCollider) {
    floor();
    GameObject* body = ball("Body", {0, 2});
    auto* bodyLog = body->addComponent<ContactLog>();
    GameObject* foot = GameObject::create("Foot");
    foot->transform().setParent(&body->transform());
    // The foot's lowest point is 1.5 + 0.2 = 1.7 below the body's centre, while the body's own
    // circle reaches only 0.5 down. The foot therefore lands first, and the body stops at y = 1.7.
    foot->transform().setLocalPosition(Vec3{0, -1.5f, 0});
    foot->addComponent<CircleCollider2D>()->setRadius(0.2f);
    auto* footLog = foot->addComponent<ContactLog>();
    EXPECT_EQ(foot->getComponent<CircleCollider2D>()->attachedRigidbody(), body->getComponent<Rigidbody2D>());
    for (int i = 0; i < 60 && footLog->count("enter Floor") == 0; ++i) fixedSteps(1);
    EXPECT_EQ(footLog->count("enter Floor"), 1);
    // The floor touched only the foot's collider, yet the body's object hears of it too, and only
    // once.
    EXPECT_EQ(bodyLog->count("enter Floor"), 1);
    EXPECT_NEAR(body->transform().position().y, 1.7f, 0.05f);  // resting on the foot
}

TEST_F(PhysicsContactTest, IgnoredCollidersPassThroughEachOtherAndCanBeRestored) {
    physics.setGravity({0, 0});
    GameObject* a = ball("A", {-2, 0});
    GameObject* b = ball("B", {2, 0});
    auto* logA = a->addComponent<ContactLog>();
    auto* ca = a->getComponent<CircleCollider2D>();
    auto* cb = b->getComponent<CircleCollider2D>();
    Physics2D::ignoreCollision(*ca, *cb);
    // Asked with the arguments swapped, because ignoring a pair does not depend on their order.
    EXPECT_TRUE(physics.isIgnoringCollision(*cb, *ca));
    // 60 steps of 0.02 s at speed 5 carry A 6 units, from -2 to 4, straight across B at 2.
    a->getComponent<Rigidbody2D>()->setVelocity({5, 0});
    fixedSteps(60);
    EXPECT_GT(a->transform().position().x, 3.f);
    EXPECT_NEAR(b->transform().position().x, 2.f, 1e-5f);
    EXPECT_TRUE(logA->entries.empty());

    // Un-ignored while they overlap: the pair meets again.
    a->getComponent<Rigidbody2D>()->setPosition({2.5f, 0});
    // A now rests 0.5 from B, less than the 1.0 their radii add up to. With no velocity, the entry
    // can come only from the overlap already there.
    a->getComponent<Rigidbody2D>()->setVelocity({0, 0});
    physics.ignoreCollision(*ca, *cb, false);
    fixedSteps(1);
    EXPECT_EQ(logA->count("enter B"), 1);
}

TEST_F(PhysicsContactTest, AGroupIgnoresEveryPairWithinItAndStillMeetsOthers) {
    physics.setGravity({0, 0});
    GameObject* a = ball("A", {0, 0});
    GameObject* b = ball("B", {0.3f, 0});
    GameObject* c = ball("C", {0, 0.3f});
    ball("Out", {-0.3f, 0});
    auto* logA = a->addComponent<ContactLog>();
    auto* ca = a->getComponent<CircleCollider2D>();
    auto* cc = c->getComponent<CircleCollider2D>();
    // The null entry is skipped without spoiling the rest of the group. All four balls overlap
    // from the start, so "Out", which is not listed, is the control that must still meet A.
    Physics2D::ignoreCollisions({ca, nullptr, b->getComponent<CircleCollider2D>(), cc});
    fixedSteps(2);
    EXPECT_EQ(logA->count("enter B"), 0);
    EXPECT_EQ(logA->count("enter C"), 0);
    EXPECT_EQ(logA->count("enter Out"), 1);

    // One member going leaves the others ignoring each other.
    destroy(b);
    fixedSteps(2);
    EXPECT_TRUE(physics.isIgnoringCollision(*ca, *cc));
    EXPECT_TRUE(physics.isIgnoringCollision(*cc, *ca));
    EXPECT_EQ(logA->count("enter C"), 0);
}

TEST_F(PhysicsContactTest, APairIgnoredAsItIsMadeOverlappingNeverMeets) {
    physics.setGravity({0, 0});
    GameObject* a = ball("A", {0, 0});
    GameObject* b = ball("B", {0.3f, 0});
    auto* logA = a->addComponent<ContactLog>();
    // Ignored before the first step, so no contact has begun that would need an exit.
    physics.ignoreCollision(*a->getComponent<CircleCollider2D>(), *b->getComponent<CircleCollider2D>());
    fixedSteps(20);
    EXPECT_TRUE(logA->entries.empty());
    // Compared exactly: with gravity off, even one step of separating the overlap would have
    // shifted the balls.
    EXPECT_EQ(a->transform().position().xy(), Vec2(0, 0));
    EXPECT_EQ(b->transform().position().xy(), Vec2(0.3f, 0));
}

TEST_F(PhysicsContactTest, IgnoringAnOverlappingPairEndsItsContact) {
    GameObject* ground = floor();
    GameObject* b = ball("Ball", {0, 0.5f});
    auto* ballLog = b->addComponent<ContactLog>();
    fixedSteps(5);
    ASSERT_EQ(ballLog->count("enter Floor"), 1);
    physics.ignoreCollision(*b->getComponent<CircleCollider2D>(), *ground->getComponent<BoxCollider2D>());
    // The pair still overlaps when it is ignored, so the exit comes from the ignoring itself. The
    // ball then drops through the floor.
    fixedSteps(30);
    EXPECT_EQ(ballLog->count("exit Floor"), 1);
    EXPECT_LT(b->transform().position().y, -1.f);
}

TEST_F(PhysicsContactTest, HandlerThatDestroysObjectsAndMakesBodiesDuringDeliveryIsSafe) {
    floor();
    std::vector<GameObject*> balls;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 4; ++i) {
        // Equal heights make all four land in the same step, so several entries await delivery
        // when the first handler runs. A spacing of 1.5 keeps balls of diameter 1 from touching
        // each other.
        balls.push_back(ball("Ball" + std::to_string(i), {i * 1.5f, 0.55f}));
        logs.push_back(balls.back()->addComponent<ContactLog>());
    }
    int made = 0;
    for (ContactLog* l : logs)
        l->onEnter = [&, l](const Collision2D&) {
            // Everything touched goes, and a replacement body with a spring appears at once.
            for (GameObject* o : balls) destroy(o);
            // The log's own object has already been passed to destroy here, so this relies on
            // destroyed objects staying usable until delivery is over.
            destroy(l->gameObject().getComponent<CircleCollider2D>());
            GameObject* fresh = ball("Fresh" + std::to_string(made++), {0, 5});
            fresh->getComponent<Rigidbody2D>()->setMass(2.f);
        };
    fixedSteps(5);
    // At least one rather than four, since the first handler destroys the objects whose handlers
    // would have come next.
    EXPECT_GE(made, 1);
    fixedSteps(30);
    EXPECT_EQ(find("Ball0"), nullptr);
    EXPECT_NE(find("Fresh0"), nullptr);
}

TEST_F(PhysicsContactTest, ContactsOfObjectsDestroyedBeforeDeliveryAreSkipped) {
    floor();
    GameObject* b = ball("Ball", {0, 0.5f});
    auto* ballLog = b->addComponent<ContactLog>();
    fixedSteps(3);
    ASSERT_EQ(ballLog->count("enter Floor"), 1);
    // The end of this contact is recorded when the body goes and would reach the floor next step.
    GameObject* ground = find("Floor");
    // Added only after the ball has landed, so this log can hold nothing but what follows the
    // destruction.
    auto* groundLog = ground->addComponent<ContactLog>();
    destroy(b);
    step();
    fixedSteps(2);
    EXPECT_EQ(groundLog->count("exit Ball"), 0);
}

TEST_F(PhysicsContactTest, DisabledColliderStopsTouchingAndReturns) {
    floor();
    GameObject* b = ball("Ball", {0, 0.5f});
    auto* ballLog = b->addComponent<ContactLog>();
    fixedSteps(3);
    auto* circle = b->getComponent<CircleCollider2D>();
    circle->setEnabled(false);
    EXPECT_TRUE(circle->fixtures().empty());
    // Off and on again with no step between. The second entry shows that disabling really ended
    // the touch, unlike a radius change, which continues it.
    circle->setEnabled(true);
    fixedSteps(3);
    EXPECT_EQ(ballLog->count("enter Floor"), 2);
}

TEST_F(PhysicsContactTest, SceneUnloadTakesTheScenesBodiesAndKeepsTheSurvivors) {
    floor();
    GameObject* keeper = ball("Keeper", {3, 0.5f});
    dontDestroyOnLoad(keeper);
    auto* keeperLog = keeper->addComponent<ContactLog>();
    ball("Ball", {0, 0.5f})->addComponent<ContactLog>();
    fixedSteps(3);
    ASSERT_EQ(keeperLog->count("enter Floor"), 1);
    SceneManager::loadEmpty("Next");
    // Counted before any further step, so the unloaded scene's bodies must be gone by the time
    // loadEmpty returns.
    EXPECT_EQ(physics.world().GetBodyCount(), 2);  // the world's own anchor and the survivor
    fixedSteps(30);
    EXPECT_EQ(keeperLog->count("exit Floor"), 0);  // the floor went with its scene
    // On the floor the keeper's centre would rest at 0.5, so a centre below 0 shows that nothing
    // holds it up any more.
    EXPECT_LT(keeper->transform().position().y, 0.f);
}

// A collectible pulses by scaling its object; its own static shape takes the new size in
// place, keeping its fixture and so its contacts.
struct ScaledShape {
    const char* name;
    std::function<Collider2D*(GameObject&)> add;  // a shape reaching 0.5 from the centre
};

class ScaledTrigger : public PhysicsFixture, public ::testing::WithParamInterface<ScaledShape> {};

TEST_P(ScaledTrigger, GrowsAndShrinksInPlaceWithOneEntryAndOneExit) {
    GameObject* zone = GameObject::create("Zone");
    Collider2D* shape = GetParam().add(*zone);
    shape->setIsTrigger(true);
    // The ball's near edge is at 0.9 - 0.1 = 0.8. The shape reaches 0.5 at scale 1 and 1.0 at
    // scale 2, so scaling alone decides the touch, and the probe at 0.7 lies between the two
    // sizes.
    GameObject* b = ball("Ball", {0.9f, 0.f}, 0.1f);
    b->getComponent<Rigidbody2D>()->setGravityScale(0.f);
    auto* log = b->addComponent<ContactLog>();
    fixedSteps(1);
    ASSERT_EQ(shape->fixtures().size(), 1u);
    // Kept only to compare addresses later: the same fixture must still be there after all the
    // scaling.
    const b2Fixture* fixture = shape->fixtures().front();
    EXPECT_EQ(log->count("triggerEnter Zone"), 0);
    EXPECT_FALSE(shape->overlapPoint({0.7f, 0.f}));

    zone->transform().setLocalScale({2.f, 2.f, 1.f});
    fixedSteps(1);
    EXPECT_TRUE(shape->overlapPoint({0.7f, 0.f}));
    EXPECT_EQ(log->count("triggerEnter Zone"), 1);
    for (int i = 0; i < 10; ++i) {
        // Starts with 2.2, since the scale is already 2, so each pass is a real change. The reach
        // alternates between 1.1 and 1.0, both past the ball's edge at 0.8.
        float s = i % 2 ? 2.f : 2.2f;
        zone->transform().setLocalScale({s, s, 1.f});
        fixedSteps(1);
    }
    EXPECT_EQ(log->count("triggerEnter Zone"), 1);
    EXPECT_EQ(log->count("triggerExit Zone"), 0);
    ASSERT_EQ(shape->fixtures().size(), 1u);
    EXPECT_EQ(shape->fixtures().front(), fixture);

    zone->transform().setLocalScale({1.f, 1.f, 1.f});
    fixedSteps(1);
    EXPECT_FALSE(shape->overlapPoint({0.7f, 0.f}));
    EXPECT_EQ(log->count("triggerExit Zone"), 1);
}

// The three shapes share a reach of 0.5 along the x axis, on which the test's distances depend.
// The final lambda turns each name into the test's suffix, so names must be unique and valid in a
// GoogleTest name.
INSTANTIATE_TEST_SUITE_P(
    PhysicsContactTest, ScaledTrigger,
    ::testing::Values(ScaledShape{"Circle",
                                  [](GameObject& o) -> Collider2D* {
                                      auto* c = o.addComponent<CircleCollider2D>();
                                      c->setRadius(0.5f);
                                      return c;
                                  }},
                      ScaledShape{"Box",
                                  [](GameObject& o) -> Collider2D* {
                                      auto* c = o.addComponent<BoxCollider2D>();
                                      c->setSize({1.f, 1.f});
                                      return c;
                                  }},
                      ScaledShape{"Polygon",
                                  [](GameObject& o) -> Collider2D* {
                                      auto* c = o.addComponent<PolygonCollider2D>();
                                      // A convex outline, so it makes the single fixture the test
                                      // asserts; a concave one would be split into several.
                                      c->setPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
                                      return c;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
