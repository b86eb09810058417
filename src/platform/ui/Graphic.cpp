/*
 * Works out the colour a graphic is painted with: its own colour, greyed first if asked, then
 * tinted.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace qv {

void Graphic::visitFields(FieldVisitor& v) {
    field(v, "color", color);
    field(v, "raycastTarget", raycastTarget);
}

Color Graphic::drawColor() const {
    Color c = color;
    if (greyed_) {
        float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        c = {luma, luma, luma, c.a * 0.8f};
    }
    // A channel of 0.4 under a tint of 1.2 gives 0.4 + 0.6 × 0.2 = 0.52; from a tint of 2 up the
    // result stays at 1.
    auto apply = [](float channel, float t) {
        return t <= 1.f ? channel * t : channel + (1.f - channel) * std::min(t - 1.f, 1.f);
    };
    return {apply(c.r, tint_.r), apply(c.g, tint_.g), apply(c.b, tint_.b), apply(c.a, tint_.a)};
}

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

}  // namespace qv
