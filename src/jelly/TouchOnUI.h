#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

/// On an on-screen control: while a press on it is held, the slingshot (when it is not
/// restricted to presses on the jelly) does not start a pull.
class TouchOnUI final : public qv::Component, public qv::PointerHandler {
    QV_COMPONENT(TouchOnUI)

public:
    /// Shared by every control; the last pointer event wins.
    static inline bool isTouchOnUI = false;

    void onPointerDown(const qv::UiPointerEvent&) override { isTouchOnUI = true; }
    void onPointerUp(const qv::UiPointerEvent&) override { isTouchOnUI = false; }
};
