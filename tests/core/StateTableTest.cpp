/*
 * Tests a table that maps a state to a member function of its owner, and the two helpers that
 * change a state. Owner fills its table at construction and passes itself and its current state to
 * run() on each update; its actions append a letter to a string, which gives the order of the
 * calls.
 */
#include "core/StateTable.h"

#include "platform/scene/Component.h"
#include "platform/scene/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

enum class States : int { IDLE, MOVE, REMOVE };

class Owner : public qv::Component {
    QV_COMPONENT(Owner)
public:
    States State = States::IDLE;
    States StatePrev = States::IDLE;
    StateTable<Owner, States> fms;
    std::string ran;

    // REMOVE is left out on purpose of the test for a state without an action.
    Owner() {
        fms.add(States::IDLE, &Owner::Idle);
        fms.add(States::MOVE, &Owner::Move);
    }
    void update() override { fms.run(*this, State); }

private:
    void Idle() { ran += "I"; }
    void Move() { ran += "M"; }
};

TEST(StateTable, RunsTheActionOfTheCurrentStateOnly) {
    Owner owner;
    owner.update();
    owner.State = States::MOVE;
    owner.update();
    owner.update();
    EXPECT_EQ(owner.ran, "IMM");
}

TEST(StateTable, AStateWithoutAnEntryIsLoggedOnceAndRunsNothing) {
    Owner owner;
    owner.State = States::REMOVE;
    qv::Log::Capture log;
    owner.update();
    owner.update();
    EXPECT_EQ(owner.ran, "");
    // States are logged by number, and REMOVE is 2. Two updates give one line, so a state without
    // an action does not flood the log every frame.
    EXPECT_EQ(log.count("[state] Owner has no action for state 2"), 1);
    owner.State = States::IDLE;
    owner.update();
    EXPECT_EQ(owner.ran, "I");
}

TEST(StateTable, ACopiedOwnersTableCallsTheCopy) {
    Owner original;
    // The copied table still works because run() gets the owner at each call; an owner remembered
    // from construction would append to the original's string.
    Owner copy(original);
    copy.State = States::MOVE;
    copy.update();
    EXPECT_EQ(copy.ran, "M");
    EXPECT_EQ(original.ran, "");
}

TEST(StateTable, GuardedAndPlainTransitions) {
    struct Case {
        const char* name;
        bool guarded;
        States from, to;
        bool changed;  // guarded only: entry effects run
        States prevAfter;
    };
    const Case cases[] = {
        {"guarded to the same state does nothing", true, States::MOVE, States::MOVE, false, States::REMOVE},
        {"guarded to another state keeps the old one", true, States::MOVE, States::IDLE, true, States::MOVE},
        {"plain to the same state", false, States::MOVE, States::MOVE, false, States::REMOVE},
        {"plain to another state keeps no previous", false, States::MOVE, States::IDLE, false, States::REMOVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        States state = c.from;
        // No case moves from or to REMOVE, so finding it afterwards proves that previous was not
        // written. For example, a guarded MOVE to IDLE leaves MOVE here, while MOVE to MOVE leaves
        // REMOVE.
        States previous = States::REMOVE;
        bool changed = false;
        if (c.guarded) {
            changed = setStateGuarded(state, previous, c.to);
        } else {
            // Takes no previous state and reports nothing, so changed stays false even when the
            // state moves.
            setStatePlain(state, c.to);
        }
        EXPECT_EQ(state, c.to);
        EXPECT_EQ(previous, c.prevAfter);
        EXPECT_EQ(changed, c.changed);
    }
}

}  // namespace
