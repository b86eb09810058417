/*
 * Pins down the order in which one engine frame calls its hooks. Probes, the subsystem probe and
 * the routines append to one shared Trace, and the tests compare it with an expected list or
 * compare positions in it. Most of the cases change the scene in the middle of a pass, by cloning
 * or destroying, and check in which pass the change takes effect. Where a test compares a whole
 * frame, it first runs one frame for the start calls, then clears the trace.
 */
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "support/EngineFixture.h"
#include "platform/scene/Probe.h"

#include <algorithm>

using namespace qv;

namespace {

class FrameOrder : public EngineFixture {
protected:
    // One list for all writers of a test, so that entries of different objects can be ordered
    // against each other.
    Trace trace;

    // Position of the first match, or -1 if there is none; -1 also compares as less than any real
    // position.
    long indexOf(const std::string& entry) const {
        auto it = std::find(trace.begin(), trace.end(), entry);
        return it == trace.end() ? -1 : it - trace.begin();
    }
    int count(const std::string& entry) const { return int(std::count(trace.begin(), trace.end(), entry)); }
};

// Each frame: calls, a routine that waits for the next frame and one that waits for the end
// of the frame, all started before the frame under test.
class Stepper : public Probe {
    QV_COMPONENT(Stepper)
public:
    using Probe::Probe;
    Handle<GameObject> doomed;

    // The call has to be defined before update invokes it by name. Both routines run up to their
    // first co_await inside startRoutine, so neither writes an entry here.
    void start() override {
        Probe::start();
        defineCall("call", &Stepper::call);
        startRoutine("nextFrame", nextFrame());
        startRoutine("endOfFrame", endOfFrame());
    }
    void update() override {
        Probe::update();
        // A delay of 0 does not run the call on the spot: it waits until the updates are over, so
        // "a.call" comes after "doomed.update".
        invoke("call", 0.f);
        // Frame 1 is the warm-up and frame 2 the one compared, so the destruction falls into the
        // recorded frame.
        if (Time::frameCount() == 2) destroy(doomed.get());
    }
    void call() { note("call"); }
    // Never returns: a resume writes one entry and then waits again, which gives one entry per
    // frame.
    Routine nextFrame() {
        for (;;) {
            co_await NextFrame{};
            note("nextFrame");
        }
    }
    Routine endOfFrame() {
        for (;;) {
            co_await WaitForEndOfFrame{};
            note("endOfFrame");
        }
    }
};

TEST_F(FrameOrder, OneFrameRunsEveryPlaceInOrder) {
    ProbeSubsystem sub(&trace);
    engine().addSubsystem(&sub);
    auto* a = GameObject::create("a")->addComponent<Stepper>(&trace, "a");
    GameObject* doomed = GameObject::create("doomed");
    doomed->addComponent<Probe>(&trace, "doomed");
    a->doomed = doomed;
    // Takes the start calls and the first steps of the routines out of the way, leaving the
    // recurring places for the second frame.
    engine().frame(0.02f);
    trace.clear();

    engine().frame(0.02f);  // exactly one fixed step

    // doomed is destroyed during "a.update" and still gets its update and lateUpdate. Its teardown
    // comes last, after the routines that wait for the end of the frame.
    const Trace expected = {
        "a.fixedUpdate", "doomed.fixedUpdate", "engine.fixedStep",  // fixed steps
        "engine.pollInput",                                          // input
        "a.update", "doomed.update",                                 // updates
        "a.call", "a.nextFrame",                                     // calls, then routines
        "a.lateUpdate", "doomed.lateUpdate",                         // late updates
        "engine.render",                                             // render
        "a.endOfFrame", "doomed.onDisable", "doomed.onDestroy",      // end of frame
    };
    EXPECT_EQ(trace, expected);
}

TEST_F(FrameOrder, CloningRunsAwakeAndOnEnableOfTheWholeTreeBeforeReturning) {
    auto tmpl = GameObject::makeDetached("T");
    tmpl->addComponent<Probe>(&trace, "root");
    tmpl->createDetachedChild("C")->addComponent<Probe>(&trace, "child");
    EXPECT_TRUE(trace.empty()) << "a template's components never wake";

    instantiate(*tmpl);

    // The tree is walked parent first, and a component gets awake and onEnable together before the
    // walk moves on to the next, so the child has not woken yet when the root is enabled.
    EXPECT_EQ(trace, (Trace{"root.awake", "root.onEnable", "child.awake", "child.onEnable"}));
    step();
    EXPECT_EQ(count("root.start"), 1);
    EXPECT_LT(indexOf("child.start"), indexOf("child.update"));
}

TEST_F(FrameOrder, ObjectClonedDuringStartStartsInTheSamePassBeforeAnyUpdate) {
    auto tmpl = GameObject::makeDetached("T");
    tmpl->addComponent<Probe>(&trace, "clone");
    auto* spawner = GameObject::create("spawner")->addComponent<Hooks>(&trace, "spawner");
    // Adds a component while the start pass is running; the pass has to pick it up, or the clone
    // would miss this frame's update.
    spawner->onStart = [&](Hooks&) { instantiate(*tmpl); };

    step();

    EXPECT_LT(indexOf("spawner.start"), indexOf("clone.awake"));
    EXPECT_LT(indexOf("clone.start"), indexOf("spawner.update"));
    EXPECT_EQ(count("clone.update"), 1);
}

TEST_F(FrameOrder, ObjectClonedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    auto tmpl = GameObject::makeDetached("T");
    tmpl->addComponent<Probe>(&trace, "clone");
    auto* spawner = GameObject::create("spawner")->addComponent<Hooks>(&trace, "spawner");
    spawner->onUpdate = [&](Hooks&) {
        // Limited to frame 1 so that a single clone exists and the counts below belong to it
        // alone.
        if (Time::frameCount() == 1) instantiate(*tmpl);
    };

    step();
    EXPECT_EQ(count("clone.awake"), 1);
    // Awake ran inside instantiate, but the start pass of this frame was already over. Until it
    // has started, the clone gets neither update nor lateUpdate.
    EXPECT_EQ(count("clone.start"), 0);
    EXPECT_EQ(count("clone.update"), 0);
    EXPECT_EQ(count("clone.lateUpdate"), 0) << "no late update before start";

    step();
    EXPECT_EQ(count("clone.start"), 1);
    EXPECT_LT(indexOf("clone.start"), indexOf("clone.update"));
}

// Clones its template during its first fixed update.
class FixedSpawner : public Probe {
    QV_COMPONENT(FixedSpawner)
public:
    using Probe::Probe;
    const GameObject* part = nullptr;
    void fixedUpdate() override {
        // Noted before cloning, so the spawner's own entry comes ahead of "clone.awake".
        Probe::fixedUpdate();
        if (part) instantiate(*part);
        // Cleared so that the second fixed step of the same frame does not clone again.
        part = nullptr;
    }
};

TEST_F(FrameOrder, ObjectClonedDuringAFixedStepStartsBeforeTheNextStep) {
    ProbeSubsystem sub(&trace);
    engine().addSubsystem(&sub);
    auto tmpl = GameObject::makeDetached("T");
    tmpl->addComponent<Probe>(&trace, "clone");
    auto* spawner = GameObject::create("spawner")->addComponent<FixedSpawner>(&trace, "spawner");
    // Run while part is still null, so the spawner's start is over and nothing has been cloned
    // when the trace is cleared.
    step();
    spawner->part = tmpl.get();
    trace.clear();

    engine().frame(0.04f);  // two fixed steps

    // Four entries for each of the two steps; what follows them, from the updates on, is left out.
    // The clone gets no fixedUpdate in the step that created it. It starts ahead of the second
    // step and takes part in that one.
    const Trace fixedSteps(trace.begin(), trace.begin() + 8);
    EXPECT_EQ(fixedSteps, (Trace{"spawner.fixedUpdate", "clone.awake", "clone.onEnable", "engine.fixedStep",
                                 "clone.start", "spawner.fixedUpdate", "clone.fixedUpdate", "engine.fixedStep"}));
}

TEST_F(FrameOrder, DestroyedObjectIsFoundUntilTheEndOfTheFrame) {
    GameObject* victim = GameObject::create("victim");
    victim->setTag("hazard");
    victim->addComponent<Probe>(&trace, "victim");
    Handle<GameObject> handle = victim;
    bool foundAfterDestroy = false, foundInLateUpdate = false, handleLiveInLateUpdate = false;
    auto* killer = GameObject::create("killer")->addComponent<Hooks>(&trace, "killer");
    killer->onUpdate = [&](Hooks&) {
        // Destroying only marks the object for now: the finders still return it and handles to it
        // stay live until the frame ends.
        destroy(find("victim"));
        foundAfterDestroy = find("victim") == victim && findWithTag("hazard") == victim;
    };
    killer->onLateUpdate = [&](Hooks&) {
        foundInLateUpdate = find("victim") != nullptr;
        handleLiveInLateUpdate = bool(handle);
    };

    step();

    EXPECT_TRUE(foundAfterDestroy);
    EXPECT_TRUE(foundInLateUpdate);
    EXPECT_TRUE(handleLiveInLateUpdate);
    // The object is gone by now, so the checks use the handle and a lookup by name and no longer
    // follow victim.
    EXPECT_FALSE(handle);
    EXPECT_EQ(find("victim"), nullptr);
    EXPECT_EQ(trace.back(), "victim.onDestroy");
    EXPECT_LT(indexOf("killer.lateUpdate"), indexOf("victim.onDestroy"));
}

// The coroutine keeps its own copy of the pointer across the wait, so the trace it points to must
// outlive the routine; here the fixture owns it.
Routine twoSteps(Trace* trace) {
    trace->push_back("routine.step1");
    co_await NextFrame{};
    trace->push_back("routine.step2");
}

TEST_F(FrameOrder, RoutineTakesItsFirstStepInsideTheStartCall) {
    auto* c = GameObject::create("o")->addComponent<Hooks>(&trace, "o");
    c->onStart = [&](Hooks& self) {
        trace.push_back("before");
        self.startRoutine("twoSteps", twoSteps(&trace));
        trace.push_back("after");
    };

    step();
    // The first step lands directly between "before" and "after", so startRoutine ran it itself
    // and did not leave it to a later pass.
    EXPECT_EQ(indexOf("routine.step1"), indexOf("before") + 1);
    EXPECT_EQ(indexOf("after"), indexOf("routine.step1") + 1);
    EXPECT_EQ(count("routine.step2"), 0) << "one step per frame";
    // A routine is looked up by the name it was started under; once its body has returned, that
    // name no longer counts as running.
    EXPECT_TRUE(c->isRoutineRunning("twoSteps"));

    step();
    EXPECT_EQ(count("routine.step2"), 1);
    EXPECT_FALSE(c->isRoutineRunning("twoSteps"));
}

class Pinger : public Component {
    QV_COMPONENT(Pinger)
public:
    int pings = 0;
    // Defined in awake, not in start, so invoke can be used as soon as addComponent returns.
    void awake() override { defineCall("ping", &Pinger::ping); }
    void ping() { ++pings; }
};

// A pass leaves out components whose class does not override its hook; one whose override
// comes from a base class that names no component of its own must still be called.
class LateBase : public Component {
public:
    Trace* trace = nullptr;
    void lateUpdate() override { trace->push_back("late.lateUpdate"); }
};

// Has no lateUpdate of its own, so the hook has to be found through LateBase.
class InheritsLate final : public LateBase {
    QV_COMPONENT(InheritsLate)
};

class OnlyUpdates final : public Component {
    QV_COMPONENT(OnlyUpdates)
public:
    Trace* trace = nullptr;
    void update() override { trace->push_back("only.update"); }
};

TEST_F(FrameOrder, PassesCallInheritedHooksAndKeepTheirOrder) {
    GameObject* o = GameObject::create("o");
    o->addComponent<InheritsLate>()->trace = &trace;
    o->addComponent<OnlyUpdates>()->trace = &trace;
    o->addComponent<Probe>(&trace, "p");
    engine().frame(0.02f);
    trace.clear();

    engine().frame(0.02f);

    // Within a pass the components keep the order in which they were added. The two without a
    // fixedUpdate are left out of that pass, and "p" still comes after them in the others.
    const Trace expected = {"p.fixedUpdate", "only.update", "p.update", "late.lateUpdate", "p.lateUpdate"};
    EXPECT_EQ(trace, expected);
}

TEST_F(FrameOrder, TimeScaleZeroHoldsDelayedCallsBack) {
    auto* p = GameObject::create("p")->addComponent<Pinger>();
    p->invoke("ping", 0.1f);
    // With a scale of 0 the 120 frames add no game time, so the whole 0.1 s of delay is still
    // ahead when the scale returns to 1.
    Time::setTimeScale(0.f);
    step(120);
    EXPECT_EQ(p->pings, 0);
    EXPECT_TRUE(p->isInvoking("ping"));

    Time::setTimeScale(1.f);
    step(5);  // 0.083 s of game time
    EXPECT_EQ(p->pings, 0);
    // Seven frames of 1/60 s make 0.117 s, past the delay of 0.1 s. The call runs once and is then
    // no longer pending.
    step(2);
    EXPECT_EQ(p->pings, 1);
    EXPECT_FALSE(p->isInvoking("ping"));
}

}  // namespace
