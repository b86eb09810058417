#pragma once

#include "platform/math/Vec3.h"

namespace qv {
class GameObject;
}

/// Where an object stands in the world. A user-interface element drawn over the screen has
/// no place of its own in the world (its position is in screen pixels), so it stands at the
/// world point under it, 10 units in front of the main camera: mapped back to the screen,
/// that is exactly where the element shows.
qv::Vec3 worldPointOf(const qv::GameObject& object);

/// The main camera's world-to-screen mapping; the point unchanged when there is no camera.
qv::Vec3 toScreenPoint(qv::Vec3 world);
