/*
 * Carries slider values to the jelly's material and size steps to the jelly itself. start()
 * applies the three sliders once but not Size, which reaches the jelly only through Grow() or
 * Shrink(), both ending in resize(). Those two also switch the buttons off at a bound and on again
 * when stepping away.
 */
#include "jelly/Demo0.h"

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

void Demo0::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "Size", Size);
    qv::field(v, "MinSize", MinSize);
    qv::field(v, "MaxSize", MaxSize);
    qv::field(v, "Minus", Minus);
    qv::field(v, "Plus", Plus);
    qv::field(v, "colors", colors);
    qv::field(v, "ColorSlider", ColorSlider);
    qv::field(v, "ColorHandle", ColorHandle);
    qv::field(v, "ColorFill", ColorFill);
    qv::field(v, "LightnessSlider", LightnessSlider);
    qv::field(v, "DistortionSlider", DistortionSlider);
    qv::field(v, "JellyObjectMaterial", JellyObjectMaterial);
    qv::field(v, "thisJellyObject", thisJellyObject);
}

void Demo0::start() {
    Color();
    Lightness();
    Distortion();
}

void Demo0::Color() {
    if (!ColorSlider || !JellyObjectMaterial) return;
    const qv::Color c = colors.Evaluate(ColorSlider->value());
    JellyObjectMaterial->setColor("_Color", c);
    if (ColorHandle) ColorHandle->color = c;
    if (ColorFill) ColorFill->color = c;
}

void Demo0::Lightness() {
    if (LightnessSlider && JellyObjectMaterial) JellyObjectMaterial->setFloat("_Lightness", LightnessSlider->value());
}

void Demo0::Distortion() {
    if (DistortionSlider && JellyObjectMaterial) JellyObjectMaterial->setFloat("_Distortion", DistortionSlider->value());
}

// With the default bounds, 0.2 steps to 0.3 and is raised to 0.5. The inner min keeps the lower
// bound from exceeding a MaxSize under 0.5.
void Demo0::Grow() {
    // From below 0.5 a grow jumps to 0.5: the two buttons' bounds differ on purpose.
    Size = qv::mathf::clamp(Size + 0.1f, std::min(0.5f, MaxSize), MaxSize);
    resize();
    // Clamping yields the bound itself, so exact float equality works here.
    if (Size == MaxSize && Plus) Plus->interactable = false;
    if (Minus) Minus->interactable = true;
}

void Demo0::Shrink() {
    Size = qv::mathf::clamp(Size - 0.1f, MinSize, MaxSize);
    resize();
    if (Size == MinSize && Minus) Minus->interactable = false;
    if (Plus) Plus->interactable = true;
}

void Demo0::resize() {
    if (!thisJellyObject) return;
    // ChangeSize lifts the jelly and rebuilds its points and mesh even when Size is unchanged.
    if (auto* jelly = thisJellyObject->gameObject().getComponent<JellyObject>()) jelly->ChangeSize(Size);
}
