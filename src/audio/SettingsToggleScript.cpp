/*
 * On start it finds the toggle on its own object and subscribes to it; each change then drives the
 * animator and the two objects together. Nothing is applied before the first change.
 */
#include "audio/SettingsToggleScript.h"

#include "platform/scene/Fields.h"

void SettingsToggleScript::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "thisAnim", thisAnim);
    qv::field(v, "onGO", onGO);
    qv::field(v, "offGO", offGO);
}

void SettingsToggleScript::start() {
    thisToggle = gameObject().getComponent<qv::Toggle>();
    // An animator set in the scene wins; the one on this object is only the fallback.
    if (!thisAnim) thisAnim = gameObject().getComponent<qv::Animator>();
    if (qv::Toggle* toggle = thisToggle.get())
        toggle->onValueChanged.addListener([this](bool isOn) { OnValueChanged(isOn); });
}

void SettingsToggleScript::OnValueChanged(bool isclick) {
    if (qv::Animator* anim = thisAnim.get()) anim->setBool("isOn", isclick);
    if (qv::GameObject* go = onGO.get()) go->setActive(!isclick);
    if (qv::GameObject* go = offGO.get()) go->setActive(isclick);
}
