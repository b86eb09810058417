/*
 * Shows a toggle's state through tint, icon and caption. A derived start finds the toggle, calls
 * listen, then sets ColorPct and calls showColorPct to show the state without a slide. Later
 * changes reach OnValueChanged, from which showState starts a routine that moves ColorPct a step
 * each frame. The slides and the instant paths share ColorPct, and applyTint turns it into the
 * image's colour.
 */
#include "audio/ToggleTint.h"

#include "platform/math/Mathf.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

void ToggleTint::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "thisImage", thisImage);
    qv::field(v, "OnIcon", OnIcon);
    qv::field(v, "OffIcon", OffIcon);
    qv::field(v, "OnColor", OnColor);
    qv::field(v, "OffColor", OffColor);
    qv::field(v, "ColorSpeed", ColorSpeed);
    qv::field(v, "ColorPct", ColorPct);
    qv::field(v, "caption", caption);
}

void ToggleTint::onEnable() {
    // Shutting the card stops a slide half-way; on the card's return the toggle shows the
    // colour of the state it is in, as the icon already does.
    const qv::Toggle* toggle = thisToggle.get();
    // Until start has found the toggle there is no state to show; a slide still running sets the
    // colour itself.
    if (!toggle || isRoutineRunning("ChangeToOnColor") || isRoutineRunning("ChangeToOffColor")) return;
    ColorPct = toggle->isOn() ? 1.f : 0.f;
    applyTint();
}

void ToggleTint::listen() {
    if (qv::Toggle* toggle = thisToggle.get())
        toggle->onValueChanged.addListener([this](bool isOn) { OnValueChanged(isOn); });
}

void ToggleTint::showState(bool isOn) {
    if (isOn) {
        // The opposite slide has to stop first, or both would move ColorPct against each other.
        // The new one starts from the ColorPct reached so far, so a quick second click turns the
        // colour round without a jump.
        stopRoutine("ChangeToOffColor");
        startRoutine("ChangeToOnColor", ChangeToOnColor());
        showIcon(OnIcon);
        showCaption(true);
    } else {
        stopRoutine("ChangeToOnColor");
        startRoutine("ChangeToOffColor", ChangeToOffColor());
        showIcon(OffIcon);
        showCaption(false);
    }
}

void ToggleTint::showColorPct() {
    applyTint();
    showIcon(ColorPct > 0.f ? OnIcon : OffIcon);
    showCaption(ColorPct > 0.f);
}

void ToggleTint::applyTint() {
    if (qv::Image* image = thisImage.get()) image->color = qv::mathf::lerp(OffColor, OnColor, ColorPct);
}

void ToggleTint::showIcon(const qv::AssetRef<qv::Sprite>& icon) {
    if (qv::Image* image = thisImage.get()) image->sprite = icon;
}

void ToggleTint::showCaption(bool isOn) {
    if (caption.empty()) return;
    if (qv::Transform* label = transform().find("Label"))
        if (auto* text = label->gameObject().getComponent<qv::Text>()) text->text = caption + (isOn ? ": On" : ": Off");
}

qv::Routine ToggleTint::ChangeToOnColor() {
    while (ColorPct < 1.f) {
        ColorPct += ColorSpeed;
        applyTint();
        co_await qv::NextFrame{};
    }
    // The last step can overshoot: from 0 at 0.3 a frame ColorPct goes 0.3, 0.6, 0.9, 1.2, and is
    // then set to exactly 1.
    ColorPct = 1.f;
    applyTint();
}

qv::Routine ToggleTint::ChangeToOffColor() {
    while (ColorPct > 0.f) {
        ColorPct -= ColorSpeed;
        applyTint();
        co_await qv::NextFrame{};
    }
    ColorPct = 0.f;
    applyTint();
}
