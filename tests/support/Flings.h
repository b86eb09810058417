#pragma once

#include "Runtime.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "support/QueuedInput.h"

/// A steep full pull (58 degrees) as a finger makes it: press on the jelly, drag back over six
/// frames, let go. It goes by the world, so it is the same throw on any screen.
inline void fling(Runtime& runtime, QueuedInput& pointer, const qv::GameObject& player) {
    qv::Camera& camera = *qv::Camera::main();
    const qv::Vec3 at = player.transform().position();
    const qv::Vec2 press = camera.worldToScreenPoint(at).xy();
    const qv::Vec2 drag = camera.worldToScreenPoint(at - qv::Vec3{2.5f, 4.f, 0.f}).xy();
    pointer.pointer(qv::RawInput::Kind::PointerDown, press);
    runtime.run(1);
    for (int k = 1; k <= 6; ++k) {
        pointer.pointer(qv::RawInput::Kind::PointerMove, press + (drag - press) * (static_cast<float>(k) / 6.f));
        runtime.run(1);
    }
    pointer.pointer(qv::RawInput::Kind::PointerUp, drag);
    runtime.run(1);
}
