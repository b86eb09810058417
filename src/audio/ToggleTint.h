#pragma once

#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

/// How the settings toggles show their state: the icon swaps at once, the tint slides between
/// OffColor (ColorPct 0) and OnColor (ColorPct 1) by ColorSpeed a frame.
class ToggleTint : public qv::Component {
public:
    qv::Handle<qv::Image> thisImage;
    qv::AssetRef<qv::Sprite> OnIcon;
    qv::AssetRef<qv::Sprite> OffIcon;
    qv::Color OnColor;
    qv::Color OffColor;
    float ColorSpeed = 0.1f;
    float ColorPct = 0.f;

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
    qv::Routine ChangeToOnColor();
    qv::Routine ChangeToOffColor();
};
