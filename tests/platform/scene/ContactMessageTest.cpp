/*
 * Checks how a GameObject passes a contact on to its components. A send goes to the active,
 * enabled components whose handledContacts() includes the phase, and returns whether one of them
 * took it; if none did, it logs a line naming the phase and the object. Bumper counts what
 * arrives, Silent handles nothing, and the fixture supplies the arguments that the sends carry.
 */
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace qv;

namespace {

class Bumper : public Component {
    QV_COMPONENT(Bumper)
public:
    int enters = 0, triggers = 0;
    // The mask decides what is delivered. CollisionExit is left out on purpose of the table below,
    // which needs a phase that an enabled handler does not take.
    std::uint8_t handledContacts() const override {
        return ContactPhase::CollisionEnter | ContactPhase::TriggerEnter;
    }
    void onCollisionEnter2D(const Collision2D&) override { ++enters; }
    void onTriggerEnter2D(Collider2D&) override { ++triggers; }
};

class Silent : public Component {
    QV_COMPONENT(Silent)
};

class ContactMessage : public EngineFixture {
protected:
    Collision2D collision;
    // The receivers here never touch the other collider, so any address stands in for one.
    alignas(std::max_align_t) unsigned char otherStorage[64] = {};
    Collider2D& other = *reinterpret_cast<Collider2D*>(otherStorage);
};

TEST_F(ContactMessage, EveryActiveEnabledHandlerReceivesItsPhase) {
    GameObject* o = GameObject::create("jelly");
    auto* a = o->addComponent<Bumper>();
    auto* b = o->addComponent<Bumper>();
    auto* off = o->addComponent<Bumper>();
    o->addComponent<Silent>();
    off->setEnabled(false);

    EXPECT_TRUE(o->sendContactMessage(ContactPhase::CollisionEnter, collision));
    EXPECT_TRUE(o->sendTriggerMessage(ContactPhase::TriggerEnter, other));

    EXPECT_EQ(a->enters, 1);
    EXPECT_EQ(b->enters, 1);
    EXPECT_EQ(off->enters, 0);
    EXPECT_EQ(a->triggers, 1);
    // One receiver is enough: the disabled Bumper and Silent on the same object cause no report.
    EXPECT_FALSE(log().contains("without receiver"));
}

struct Unreceived {
    const char* name;
    bool disableHandlers;
    bool deactivateObject;
    ContactPhase phase;
    // The whole log line, since count() compares full lines.
    const char* line;
};

TEST_F(ContactMessage, ASendWithoutReceiverIsReported) {
    const Unreceived cases[] = {
        {"phase not handled", false, false, ContactPhase::CollisionExit,
         "[scene] contact message without receiver: CollisionExit on jelly"},
        {"handler disabled", true, false, ContactPhase::CollisionEnter,
         "[scene] contact message without receiver: CollisionEnter on jelly"},
        {"object inactive", false, true, ContactPhase::TriggerEnter,
         "[scene] contact message without receiver: TriggerEnter on jelly"},
    };
    for (const auto& c : cases) {
        GameObject* o = GameObject::create("jelly");
        auto* bumper = o->addComponent<Bumper>();
        if (c.disableHandlers) bumper->setEnabled(false);
        if (c.deactivateObject) o->setActive(false);
        // The two kinds of phase carry different arguments: a trigger sends the other collider, a
        // collision sends the Collision2D.
        bool received = c.phase == ContactPhase::TriggerEnter ? o->sendTriggerMessage(c.phase, other)
                                                               : o->sendContactMessage(c.phase, collision);
        EXPECT_FALSE(received) << c.name;
        // Each case has a phase of its own and so a line of its own, which keeps the count at 1
        // while the log grows over the loop.
        EXPECT_EQ(log().count(c.line), 1) << c.name;
        EXPECT_EQ(bumper->enters + bumper->triggers, 0) << c.name;
        destroy(o);
        // The frame completes the destroy, so the next "jelly" starts in a scene without this one.
        step();
    }
}

}  // namespace
