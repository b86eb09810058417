#pragma once

#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

#include <string>

/// How the settings toggles show their state: the icon swaps at once, the tint slides between
/// OffColor (ColorPct 0) and OnColor (ColorPct 1) by ColorSpeed a frame, and the "Label" child
/// says it in words ("Music: Off"), as the card's other rows do.
class ToggleTint : public qv::Component {
public:
    qv::Handle<qv::Image> thisImage;
    qv::AssetRef<qv::Sprite> OnIcon;
    qv::AssetRef<qv::Sprite> OffIcon;
    qv::Color OnColor;
    qv::Color OffColor;
    float ColorSpeed = 0.1f;
    float ColorPct = 0.f;
    /// What the label names before the state; empty leaves the label as it is.
    std::string caption;

    void visitFields(qv::FieldVisitor& v) override;
    void onEnable() override;
    qv::Toggle* toggle() const { return thisToggle.get(); }

protected:
    /// Starts the slide towards the state's colour and shows its icon.
    void showState(bool isOn);
    /// Applies ColorPct at once and picks the icon it stands for.
    void showColorPct();
    /// Subscribes OnValueChanged to the toggle on the same object.
    void listen();
    virtual void OnValueChanged(bool isclick) = 0;

    qv::Handle<qv::Toggle> thisToggle;

private:
    void applyTint();
    void showIcon(const qv::AssetRef<qv::Sprite>& icon);
    void showCaption(bool isOn);
    qv::Routine ChangeToOnColor();
    qv::Routine ChangeToOffColor();
};
