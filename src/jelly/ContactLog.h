#pragma once

#include "platform/scene/Contact.h"

/// Writes the debug line of one contact message the jelly received: its phase, then the
/// other object's name.
void logContact(qv::ContactPhase phase, const qv::Collision2D& collision);
