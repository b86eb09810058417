/*
 * Copies each control's value into the jelly's components, once in start so that they agree with
 * the controls from the beginning, and again whenever an update method is called.
 */
#include "jelly/Demo1.h"

void Demo1::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "JOP", JOP);
    qv::field(v, "JOS", JOS);
    qv::field(v, "JOC", JOC);
    qv::field(v, "ForceSlider", ForceSlider);
    qv::field(v, "StickyToggle", StickyToggle);
    qv::field(v, "AOOGToggle", AOOGToggle);
}

void Demo1::start() {
    UpdateForce();
    UpdateSticky();
    UpdateAOOG();
}

void Demo1::UpdateForce() {
    if (JOP && ForceSlider) JOP->forceMultiplier = ForceSlider->value();
}

void Demo1::UpdateSticky() {
    // Sticking is switched by enabling or disabling the whole component, whereas the other two
    // settings are fields on the puller.
    if (JOS && StickyToggle) JOS->setEnabled(StickyToggle->isOn());
}

void Demo1::UpdateAOOG() {
    if (JOP && AOOGToggle) JOP->AllowOnlyOnGroundOrStuck = AOOGToggle->isOn();
}
