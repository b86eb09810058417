/*
 * Builds small scenes in code and checks how parts travel between waypoints, stop, spin and get
 * random places. Most tests assemble a root with tagged waypoints and one part, change the
 * component's fields before the first frame runs its set-up, then advance by physics steps and
 * compare place, state and waypoint index. Tests that loop over cases destroy the objects of one
 * case and run a frame before building the next. The last two tests need no assembly: one turns a
 * rotator, the other draws many random places and checks their bounds.
 */
#include "world/AlterPosition.h"
#include "world/AlterPosition_float.h"
#include "world/MoveableObject.h"
#include "world/RotateObject.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/StepCounter.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using MoveStates = MoveableObject::MoveStates;
using LoopStyles = MoveableObject::LoopStyles;
using MoveStyles = MoveableObject::MoveStyles;

class MoveableObjectTest : public EngineFixture {
protected:
    // physicsSteps measures against this component, so it has to exist before the first call.
    MoveableObjectTest() { counter = qv::GameObject::create("Counter")->addComponent<StepCounter>(); }

    /// A root with waypoints at the given places (in child order) and a moving part at `from`.
    MoveableObject* assembly(std::vector<qv::Vec3> points, qv::Vec3 from, bool withLine = true) {
        root = qv::GameObject::create("Mover");
        for (qv::Vec3 p : points) {
            qv::GameObject* wp = qv::GameObject::create("WP");
            wp->setTag("wayPoint");
            wp->transform().setParent(&root->transform());
            wp->transform().setPosition(p);
        }
        part = qv::GameObject::create("Part");
        part->setTag("Ground");
        part->transform().setParent(&root->transform());
        part->transform().setPosition(from);
        part->addComponent<qv::BoxCollider2D>();
        // Without a line the member keeps its earlier value, so read `line` only after a call that
        // asked for one.
        if (withLine) line = root->addComponent<qv::LineRenderer>();
        // Added last, when the waypoints, the part and the line are already there. Its set-up
        // waits for the first frame, which leaves the caller time to change fields.
        MoveableObject* m = root->addComponent<MoveableObject>();
        m->spinObject = false;
        return m;
    }
    /// Runs frames until n more physics steps have run (the first frame also starts them).
    void physicsSteps(int n) {
        // The target counts from the steps already run. A frame is 1/60 s and a physics step 0.02
        // s, so a frame adds at most one step and the loop ends exactly on the target.
        int target = counter->steps + n;
        while (counter->steps < target) step(1);
    }
    qv::Vec3 at() const { return part->transform().position(); }

    StepCounter* counter;
    qv::GameObject* root = nullptr;
    qv::GameObject* part = nullptr;
    qv::LineRenderer* line = nullptr;
};

TEST_F(MoveableObjectTest, NextWaypointFollowsTheLoopStyle) {
    struct Case {
        const char* what;
        LoopStyles loop;
        int waypoints;
        std::vector<int> indices;  // after each nextWP, from index 0 and direction −1
    };
    // Ping-pong of three starts at 0 heading down, so it has to turn at once: 1, 2, then turn
    // again to 1, 0, and turn once more to 1, 2. A cycle ignores the direction and goes from 2
    // back to 0.
    const Case cases[] = {
        {"cycle of one stays", LoopStyles::Cycle, 1, {0, 0, 0}},
        {"cycle of three wraps", LoopStyles::Cycle, 3, {1, 2, 0, 1}},
        {"ping-pong of two alternates", LoopStyles::PingPong, 2, {1, 0, 1, 0}},
        {"ping-pong of three visits each end once", LoopStyles::PingPong, 3, {1, 2, 1, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        // Far from its waypoints, the part does not arrive during the test.
        MoveableObject* m = assembly(std::vector<qv::Vec3>(c.waypoints), {50.f, 50.f, 1.f});
        m->loopStyle = c.loop;
        step(1);  // set-up
        ASSERT_EQ(m->wayPoints.size(), static_cast<std::size_t>(c.waypoints));
        std::vector<int> got;
        for (std::size_t k = 0; k < c.indices.size(); ++k) {
            // Called directly with no frame in between, so the index changes by these calls alone.
            m->nextWP();
            got.push_back(m->WPIndex);
        }
        EXPECT_EQ(got, c.indices) << c.what;
        qv::destroy(root);
        step(1);
    }
}

TEST_F(MoveableObjectTest, LinearMovesSpeedTimesTheStepAndLandsExactlyAtZOne) {
    MoveableObject* m = assembly({{0.1f, 0.f, 5.f}}, {0.f, 0.f, 1.f});
    // A long wait keeps the arrival visible: with a short one the part could already have left
    // when the state is checked.
    m->waitTime = 10.f;
    // Speed keeps its default, which gives 0.02 a step: 0.02 after one step, 0.06 after three, and
    // the target at the fifth.
    physicsSteps(1);
    EXPECT_NEAR(at().x, 0.02f, 1e-6f);
    physicsSteps(2);
    EXPECT_NEAR(at().x, 0.06f, 1e-6f);
    EXPECT_EQ(m->MoveState, MoveStates::MOVE);
    // At 0.08 the gap is 0.02: the next step reaches 0.1 and snaps on to the target.
    physicsSteps(2);
    // Compared exactly, because adding 0.02 five times in floats need not give 0.1; the snap does.
    // The waypoint's z of 5 is not taken over: the part ends at z 1.
    EXPECT_EQ(at(), (qv::Vec3{0.1f, 0.f, 1.f}));
    EXPECT_EQ(m->MoveState, MoveStates::WAIT);
}

TEST_F(MoveableObjectTest, SmoothCoversItsShareOfTheWayAndAWholeStepLandsAtOnce) {
    struct Case {
        float speed;
        float xAfterOneStep;
        MoveStates state;
    };
    // d = 0.02 × Speed: 0.5 halves the gap; 1 or more lands on the target in one step.
    const Case cases[] = {{25.f, 2.f, MoveStates::MOVE}, {50.f, 4.f, MoveStates::WAIT}, {500.f, 4.f, MoveStates::WAIT}};
    for (const Case& c : cases) {
        MoveableObject* m = assembly({{4.f, 0.f, 1.f}}, {0.f, 0.f, 1.f});
        m->moveStyle = MoveStyles::Smooth;
        // At 500 the share is 0.02 × 500 = 10, which without a limit of 1 would carry the part to
        // x 40 instead of 4.
        m->Speed = c.speed;
        m->waitTime = 10.f;
        physicsSteps(1);
        EXPECT_NEAR(at().x, c.xAfterOneStep, 1e-5f) << c.speed;
        EXPECT_EQ(m->MoveState, c.state) << c.speed;
        qv::destroy(root);
        step(1);
    }
}

TEST_F(MoveableObjectTest, AWaypointOffPlaneIsReachedAndZeroWaitLeavesAtTheNextStep) {
    // The first waypoint differs from the part only in z. If z counted as distance, the part would
    // still be under way after one step.
    MoveableObject* m = assembly({{0.f, 0.f, -3.f}, {5.f, 0.f, 7.f}}, {0.f, 0.f, 1.f});
    m->waitTime = 0.f;
    physicsSteps(1);
    EXPECT_EQ(m->MoveState, MoveStates::WAIT);
    // The index moves on at arrival, so during the wait it already names the next waypoint.
    EXPECT_EQ(m->WPIndex, 1);
    // Even a wait of zero takes a step of its own: the second step only switches the state, and
    // the third makes the first move of 0.02.
    physicsSteps(1);
    EXPECT_EQ(m->MoveState, MoveStates::MOVE);
    physicsSteps(1);
    EXPECT_NEAR(at().x, 0.02f, 1e-6f);
}

TEST_F(MoveableObjectTest, ACycleOfOneSitsOnItsWaypointWaitingAndMoving) {
    MoveableObject* m = assembly({{1.f, 1.f, 1.f}}, {1.f, 1.f, 1.f});
    m->waitTime = 0.f;
    // Gathers the states over six steps, since the part should alternate between arriving and
    // leaving although its place never changes.
    std::set<MoveStates> seen;
    for (int i = 0; i < 6; ++i) {
        physicsSteps(1);
        seen.insert(m->MoveState);
        EXPECT_EQ(m->WPIndex, 0);
        EXPECT_EQ(at(), (qv::Vec3{1.f, 1.f, 1.f}));
    }
    EXPECT_EQ(seen, (std::set<MoveStates>{MoveStates::MOVE, MoveStates::WAIT}));
}

TEST_F(MoveableObjectTest, APathThatCannotBeFollowedLeavesTheObstacleWhereItIsAndSaysSoOnce) {
    struct Case {
        const char* what;
        int waypoints;
        LoopStyles loop;
    };
    // Ping-pong needs a second waypoint to turn towards, so a single one counts as no path, while
    // a cycle of one is valid.
    const Case cases[] = {{"no waypoint", 0, LoopStyles::Cycle},
                          {"no waypoint", 0, LoopStyles::PingPong},
                          {"ping-pong of one", 1, LoopStyles::PingPong}};
    for (const Case& c : cases) {
        // Opened anew for each case and before the assembly, so the count below covers this case's
        // messages alone.
        qv::Log::Capture lines;
        // The part starts at z 0, off the plane z 1 that moving parts are put on, so even a write
        // of z alone would show.
        MoveableObject* m = assembly(std::vector<qv::Vec3>(c.waypoints, qv::Vec3{3.f, 3.f, 1.f}), {0.f, 0.f, 0.f});
        m->loopStyle = c.loop;
        // Five steps would give five messages if the problem were reported at every step instead
        // of once.
        physicsSteps(5);
        EXPECT_EQ(at(), qv::Vec3{}) << c.what;
        EXPECT_EQ(m->MoveState, MoveStates::MOVE) << c.what;
        EXPECT_EQ(lines.count("[world] Mover: no waypoint 0 of " + std::to_string(c.waypoints) +
                              " to move to; the part stays where it is"),
                  1)
            << c.what;
        qv::destroy(root);
        step(1);
    }
}

TEST_F(MoveableObjectTest, ThePathIsDrawnClosedForACycleOpenForAPingPongAndNotWithoutALine) {
    const std::vector<qv::Vec3> points = {{0.f, 0.f, 1.f}, {2.f, 0.f, 1.f}, {2.f, 2.f, 1.f}};
    MoveableObject* m = assembly(points, {});
    step(1);
    // Three waypoints give four positions, because a cycle, the default loop style, repeats the
    // first point to close the path.
    EXPECT_EQ(line->positions, (std::vector<qv::Vec3>{points[0], points[1], points[2], points[0]}));
    m->loopStyle = LoopStyles::PingPong;
    m->UpdateSettings = true;
    step(1);
    EXPECT_EQ(line->positions, points);
    qv::destroy(root);
    step(1);

    // The part starts on its first waypoint: step one arrives, step two ends the wait, and steps
    // three to five move it towards x 2.
    assembly(points, {0.f, 0.f, 1.f}, false)->waitTime = 0.f;
    physicsSteps(5);
    EXPECT_GT(at().x, 0.f) << "a root without a line still moves its part";
}

TEST_F(MoveableObjectTest, UpdateSettingsCollectsTheWaypointsAgainAndKeepsIndexAndState) {
    MoveableObject* m = assembly({{0.f, 0.f, 1.f}, {4.f, 0.f, 1.f}}, {0.f, 0.f, 1.f});
    // Long enough that the wait cannot end by itself during the test, so a changed state could
    // only come from the new set-up.
    m->waitTime = 100.f;
    physicsSteps(1);
    ASSERT_EQ(m->MoveState, MoveStates::WAIT);
    ASSERT_EQ(m->WPIndex, 1);
    // Parented after the part, so it becomes the root's last child, behind the part in child
    // order.
    qv::GameObject* extra = qv::GameObject::create("WP");
    extra->setTag("wayPoint");
    extra->transform().setParent(&root->transform());
    extra->transform().setPosition({4.f, 4.f, 1.f});
    m->UpdateSettings = true;
    step(1);
    // The request is used up by one frame; otherwise the waypoints would be collected again on
    // every frame.
    EXPECT_FALSE(m->UpdateSettings);
    EXPECT_EQ(m->wayPoints.size(), 3u);
    EXPECT_EQ(line->positions.size(), 4u);
    EXPECT_EQ(m->WPIndex, 1);
    EXPECT_EQ(m->MoveState, MoveStates::WAIT);
    // The part object was the last non-waypoint child; the new waypoint did not take its place.
    EXPECT_EQ(m->moveableObject.get(), part);
}

TEST_F(MoveableObjectTest, ThePlayersTouchStopsItOnlyWhenAskedAndItKeepsSpinning) {
    struct Case {
        const char* what;
        bool stopOnTouch;
        const char* otherTag;
        MoveStates after;
    };
    const Case cases[] = {{"asked, the player", true, "Player", MoveStates::STOP},
                          {"not asked", false, "Player", MoveStates::MOVE},
                          {"asked, something else", true, "Ground", MoveStates::MOVE}};
    for (const Case& c : cases) {
        qv::Log::Capture lines;
        // The second waypoint is 100 away, 5000 steps at 0.02, so the part cannot arrive and
        // change state by itself while the contact is tested.
        MoveableObject* m = assembly({{0.f, 0.f, 1.f}, {100.f, 0.f, 1.f}}, {0.f, 0.f, 1.f});
        m->stopMovementOnCollision = c.stopOnTouch;
        m->spinObject = true;
        m->waitTime = 0.f;
        // One step to arrive, one to leave and one to move, so the part is in MOVE when the
        // contact comes.
        physicsSteps(3);
        // The part's collider tells the root, as the physics would deliver its contact.
        qv::GameObject* other = qv::GameObject::create("Jelly point");
        other->setTag(c.otherTag);
        qv::Collision2D contact;
        contact.gameObject = other;
        part->sendContactMessage(qv::ContactPhase::CollisionEnter, contact);
        EXPECT_EQ(m->MoveState, c.after) << c.what;
        // The forwarder on the part exists only when stopping on touch was asked for.
        EXPECT_EQ(part->getComponents<MoveableObject::thisPropagateCollisions>().size(), c.stopOnTouch ? 1u : 0u) << c.what;
        const qv::Vec3 was = at();
        const float turned = m->zRotationNow();
        physicsSteps(2);
        // Two steps at 7.5 degrees each. The angle must grow by 15 in the stopped case too, since
        // STOP ends the travel but not the spin.
        EXPECT_FLOAT_EQ(m->zRotationNow(), turned + 15.f) << c.what;
        // zRotationNow may pass a full turn, so whole turns are taken off before comparing: 370
        // becomes 10, and −10 becomes 350.
        EXPECT_NEAR(part->transform().rotation(), m->zRotationNow() - 360.f * std::floor(m->zRotationNow() / 360.f), 1e-3f);
        if (c.after == MoveStates::STOP) {
            EXPECT_EQ(at(), was) << c.what;
        }
        if (c.stopOnTouch) {
            EXPECT_EQ(lines.count("1"), 1) << "the collider count of the set-up";
        }
        qv::destroy(root);
        // This object is not a child of the root, so destroying the root does not remove it.
        qv::destroy(other);
        step(1);
    }
}

TEST_F(MoveableObjectTest, ASecondCollisionSetUpAddsNoSecondForwarder) {
    MoveableObject* m = assembly({{0.f, 0.f, 1.f}}, {});
    m->stopMovementOnCollision = true;
    step(1);
    // The first frame has already run this set-up, so this is the second time for the same part.
    m->setUpCollisionSys();
    EXPECT_EQ(part->getComponents<MoveableObject::thisPropagateCollisions>().size(), 1u);
}

TEST_F(MoveableObjectTest, ARotatorStartsAtItsAngleAndTurnsEachStep) {
    auto* r = qv::GameObject::create("Bar")->addComponent<RotateObject>();
    r->StartRotation = 30.f;
    r->rotateSpeed = -10.f;
    // 30 + 3 × (−10) = 0, so the speed is in degrees per physics step, not per second.
    physicsSteps(3);
    EXPECT_NEAR(r->transform().rotation(), 0.f, 1e-4f);
}

class RandomPlaceTest : public EngineFixture {};

TEST_F(RandomPlaceTest, WholeUnitPlacesLeaveOutTheUpperBoundAndFloatOffsetsKeepIt) {
    std::set<int> xs;
    // With three equally likely values, 200 draws make missing one of them practically impossible,
    // so the exact set can be demanded below.
    for (int i = 0; i < 200; ++i) {
        qv::GameObject* o = qv::GameObject::create("Spot");
        // A start far outside the bounds shows that the drawn place replaces the old one and is
        // not added to it.
        o->transform().setLocalPosition({9.f, 9.f, 4.f});
        auto* a = o->addComponent<AlterPosition>();
        a->Xmin = 0, a->Xmax = 3, a->Ymin = -2, a->Ymax = -2;
        step(1);
        qv::Vec3 p = o->transform().localPosition();
        xs.insert(static_cast<int>(p.x));
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.y, -2.f) << "equal bounds give the lower one";
        EXPECT_EQ(p.z, 0.f);
        qv::destroy(o);
    }
    EXPECT_EQ(xs, (std::set<int>{0, 1, 2}));

    struct Case {
        float min, max;
    };
    for (Case c : {Case{0.f, 3.f}, Case{3.f, 3.f}, Case{-1.5f, -0.5f}}) {
        for (int i = 0; i < 50; ++i) {
            qv::GameObject* o = qv::GameObject::create("Offset");
            // Here the start matters: the draw is added to it, so bounds 0 and 3 give x from 10 to
            // 13. Only z is replaced, by 0.
            o->transform().setLocalPosition({10.f, 1.f, 4.f});
            auto* a = o->addComponent<AlterPosition_float>();
            a->Xmin = c.min, a->Xmax = c.max, a->Ymin = c.min, a->Ymax = c.max;
            step(1);
            qv::Vec3 p = o->transform().localPosition();
            EXPECT_GE(p.x, 10.f + c.min);
            EXPECT_LE(p.x, 10.f + c.max);
            EXPECT_GE(p.y, 1.f + c.min);
            EXPECT_LE(p.y, 1.f + c.max);
            EXPECT_EQ(p.z, 0.f);
            if (c.min == c.max) {
                EXPECT_EQ(p.x, 10.f + c.max) << "both ends are included";
            }
            qv::destroy(o);
        }
    }
}

}  // namespace
