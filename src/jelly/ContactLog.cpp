/*
 * Turns a contact's phase into words and writes them with the other object's name as one info line
 * tagged [jelly].
 */
#include "jelly/ContactLog.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <string>

namespace {
const char* phaseText(qv::ContactPhase phase) {
    switch (phase) {
        case qv::ContactPhase::CollisionEnter: return "collision enter";
        case qv::ContactPhase::CollisionStay: return "collision stay";
        case qv::ContactPhase::CollisionExit: return "collision exit";
        case qv::ContactPhase::TriggerEnter: return "trigger enter";
        case qv::ContactPhase::TriggerStay: return "trigger stay";
        case qv::ContactPhase::TriggerExit: return "trigger exit";
    }
    // Reached just by a value outside the six cases above.
    return "contact";
}
}  // namespace

void logContact(qv::ContactPhase phase, const qv::Collision2D& collision) {
    // The other object may no longer exist when the contact is reported, so the handle is checked
    // before its name is read.
    const qv::GameObject* other = collision.gameObject.get();
    qv::Log::info(std::string("[jelly] ") + phaseText(phase) + ": " + (other ? other->name() : std::string("(gone)")));
}
