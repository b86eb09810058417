#pragma once

#include "platform/scene/Component.h"

#include <functional>

namespace qv {

/// Escape, and a phone's back button (which arrives as Escape), step back out of whatever is
/// in front: of all the BackKey components that are active and enabled, the one enabled last
/// (the panel or board opened last) takes the press, once per press. It clicks the Button on
/// its object (a panel's close or resume button), or runs `onBack` when code set one. On a
/// Toggle that opens a card (a settings gear) it takes the press only while the toggle is on,
/// and turns it off; while off it lets the press through to the one behind.
class BackKey final : public Component {
    QV_COMPONENT(BackKey)
public:
    /// Runs instead of the click when set.
    std::function<void()> onBack;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    /// True while this is the one a press of Escape would reach.
    bool isInFront() const;

private:
    bool takesPress() const;
    void back();
};

}  // namespace qv
