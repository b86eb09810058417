/*
 * Checks the two ways a component puts work off: routines, which are coroutines resumed by the
 * frame loop, and calls invoked by name after a delay. Runner supplies both and counts what ran;
 * the tests start something, run frames with step(), and compare the counters. A frame lasts 1/60
 * s, so a wait of 0.05 s is tested after 2 frames (0.033 s) and after 4 (0.067 s), which keeps
 * clear of rounding at exactly 3.
 */
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "support/EngineFixture.h"

#include <stdexcept>

using namespace qv;

namespace {

class Runner : public Component {
    QV_COMPONENT(Runner)
public:
    // Raised by the routines, while `calls` is raised by tick().
    int steps = 0;
    int calls = 0;
    /// Ticks of every runner, also of those already destroyed: read where `calls` is gone.
    static inline int ticksOfAll = 0;

    void awake() override {
        // invoke() finds a call by this name; one that was not defined is logged and skipped.
        defineCall("tick", &Runner::tick);
        defineCall("boom", &Runner::boom);
    }
    void tick() {
        ++calls;
        ++ticksOfAll;
    }
    void boom() { throw std::runtime_error("bad call"); }

    // Has no end of its own: it goes on until it is stopped or its object is deactivated or
    // destroyed.
    Routine counting() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
    Routine gameSeconds(float seconds) {
        co_await WaitForSeconds(seconds);
        ++steps;
    }
    Routine realSeconds(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        ++steps;
    }
    Routine stopsItself() {
        ++steps;
        co_await NextFrame{};
        stopRoutine("self");
        ++steps;  // still runs: the routine ends at its next wait
        co_await NextFrame{};
        // Not reached, so `steps` ends at 2.
        ++steps;
    }
    Routine nextThenEndOfFrame() {
        for (;;) {
            // The wait comes first, so starting the routine leaves `steps` at 0.
            co_await NextFrame{};
            ++steps;
            co_await WaitForEndOfFrame{};
            ++steps;
        }
    }
    Routine failing() {
        ++steps;
        co_await NextFrame{};
        // Thrown on the second resume, inside the frame loop and not inside startRoutine().
        throw std::runtime_error("bad step");
    }
};

class Routines : public EngineFixture {
protected:
    Runner* runner = nullptr;
    void SetUp() override { runner = GameObject::create("runner")->addComponent<Runner>(); }
};

TEST_F(Routines, OneStepPerFrameUntilStoppedByName) {
    runner->startRoutine("count", runner->counting());
    // startRoutine() runs the body up to its first wait at once; the three frames then add one
    // step each, 1 + 3 = 4.
    EXPECT_EQ(runner->steps, 1);
    step(3);
    EXPECT_EQ(runner->steps, 4);
    runner->stopRoutine("count");
    EXPECT_FALSE(runner->isRoutineRunning("count"));
    step(2);
    EXPECT_EQ(runner->steps, 4);
}

TEST_F(Routines, AWaitForTheNextFrameThenForItsEndResumesTwiceInThatFrame) {
    runner->startRoutine("both", runner->nextThenEndOfFrame());
    EXPECT_EQ(runner->steps, 0);
    step();
    EXPECT_EQ(runner->steps, 2);
    step(2);
    // Two steps in each of three frames. Had the wait after the end of a frame skipped one, the
    // count would be lower.
    EXPECT_EQ(runner->steps, 6);
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedButNotWhenOnlyTheComponentIsDisabled) {
    runner->startRoutine("count", runner->counting());
    runner->setEnabled(false);
    step();
    EXPECT_EQ(runner->steps, 2);
    runner->setEnabled(true);
    runner->gameObject().setActive(false);
    EXPECT_FALSE(runner->isRoutineRunning("count"));
    // Activating the object again does not bring the routine back: it has to be started anew.
    runner->gameObject().setActive(true);
    step();
    EXPECT_EQ(runner->steps, 2);
}

TEST_F(Routines, StopWhenTheComponentIsDestroyed) {
    runner->startRoutine("count", runner->counting());
    destroy(&runner->gameObject());
    step();
    // The frame after destroy() has removed the object and, with it, the component that owned the
    // routine.
    EXPECT_TRUE(allObjects().empty());
    step();  // the freed routine must not resume
}

TEST_F(Routines, GameSecondsAreHeldByTimeScaleZeroAndRealSecondsAreNot) {
    runner->startRoutine("game", runner->gameSeconds(0.05f));
    runner->startRoutine("real", runner->realSeconds(0.05f));
    Time::setTimeScale(0.f);
    step(4);  // 0.067 s of real time
    EXPECT_EQ(runner->steps, 1) << "only the real-time wait is over";
    EXPECT_TRUE(runner->isRoutineRunning("game"));
    Time::setTimeScale(1.f);
    step(2);
    // The held time counts for nothing: the game wait has had only 0.033 s of its 0.05 s, although
    // six frames have passed.
    EXPECT_EQ(runner->steps, 1);
    step(2);
    EXPECT_EQ(runner->steps, 2);
}

TEST_F(Routines, ARoutineCanStopItselfFromInside) {
    runner->startRoutine("self", runner->stopsItself());
    step(3);
    EXPECT_EQ(runner->steps, 2);
    EXPECT_FALSE(runner->isRoutineRunning("self"));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
    // Started before the counting routine, so the failure would show if it kept later ones from
    // running. Both raise `steps`, which is why the test asks for the running state instead.
    runner->startRoutine("failing", runner->failing());
    runner->startRoutine("count", runner->counting());
    step(3);
    EXPECT_FALSE(runner->isRoutineRunning("failing"));
    EXPECT_TRUE(runner->isRoutineRunning("count"));
    EXPECT_EQ(log().count("[scene] routine \"failing\" of Runner on \"runner\" failed: bad step"), 1);
}

TEST_F(Routines, ARoutineCannotStartOnAnInactiveObject) {
    runner->gameObject().setActive(false);
    // counting() only creates the coroutine. Its body waits for startRoutine(), which refuses
    // here, so not even the first step runs.
    runner->startRoutine("count", runner->counting());
    EXPECT_EQ(runner->steps, 0);
    EXPECT_TRUE(log().contains("[scene] startRoutine(\"count\"): \"runner\" is inactive"));
}

TEST_F(Routines, EveryPendingCallOfOneNameRuns) {
    runner->invoke("tick", 0.f);
    runner->invoke("tick", 0.f);
    // Calls of the same name are kept side by side and do not replace each other: two are due in
    // the first frame, the third within the next three.
    runner->invoke("tick", 0.05f);
    step();
    EXPECT_EQ(runner->calls, 2);
    step(3);
    EXPECT_EQ(runner->calls, 3);
}

TEST_F(Routines, CancelInvokeDropsPendingCalls) {
    runner->invoke("tick", 0.1f);
    runner->invoke("boom", 0.1f);
    runner->cancelInvoke("tick");
    EXPECT_FALSE(runner->isInvoking("tick"));
    EXPECT_TRUE(runner->isInvoking("boom"));
    // Without a name it drops what is left, here "boom".
    runner->cancelInvoke();
    // Ten frames are 0.167 s, past the 0.1 s at which both calls would have been due.
    step(10);
    EXPECT_EQ(runner->calls, 0);
    EXPECT_FALSE(log().contains("bad call"));
}

TEST_F(Routines, BadCallsAreLoggedAndTheFrameGoesOn) {
    runner->invoke("nothing", 0.f);
    runner->invoke("boom", 0.f);
    // Queued last, behind the unknown name and the throwing call, to show that neither blocks what
    // follows.
    runner->invoke("tick", 0.f);
    step();
    EXPECT_EQ(log().count("[scene] invoke: Runner has no call named \"nothing\""), 1);
    EXPECT_EQ(log().count("[scene] boom of Runner on \"runner\" failed: bad call"), 1);
    EXPECT_EQ(runner->calls, 1);
}

// The call was due after its component went: it must not run (on freed memory) nor fail. A
// second runner's call, due at the same time, shows that the time did come.
TEST_F(Routines, CallsOfADestroyedComponentAreDropped) {
    Runner* survivor = GameObject::create("survivor")->addComponent<Runner>();
    // The counter is static and keeps the ticks of earlier tests, so it is cleared first.
    Runner::ticksOfAll = 0;
    runner->invoke("tick", 0.1f);
    survivor->invoke("tick", 0.1f);
    // Destroys the component alone; its object stays.
    destroy(runner);
    step(10);
    EXPECT_EQ(survivor->calls, 1);
    EXPECT_EQ(Runner::ticksOfAll, 1) << "only the survivor's call ran";
    EXPECT_FALSE(log().contains("failed"));
}

}  // namespace

// A game begun late in a session starts its clock again; a routine, a call and a destroy that
// wait on game time from before keep the rest of their wait, not the whole session's.
TEST_F(Routines, WaitsOnGameTimeKeepTheirRestWhenTheClockStartsAgain) {
    step(600);  // ten seconds into the session
    // A handle, because a plain pointer could not be tested once the object is gone.
    Handle<GameObject> doomed(GameObject::create("doomed"));
    runner->startRoutine("game", runner->gameSeconds(0.05f));
    runner->invoke("tick", 0.05f);
    destroy(doomed.get(), 0.05f);
    // Without an adjustment the three would still be due at about 10.05 s, on a clock that now
    // reads 0.
    Time::restartGameClock();
    EXPECT_EQ(Time::time(), 0.f);
    step(2);
    EXPECT_EQ(runner->steps, 0);
    EXPECT_EQ(runner->calls, 0);
    EXPECT_TRUE(doomed.get());
    step(2);
    EXPECT_EQ(runner->steps, 1);
    EXPECT_EQ(runner->calls, 1);
    EXPECT_FALSE(doomed.get());
}
