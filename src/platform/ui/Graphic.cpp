#include "platform/ui/Graphic.h"

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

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
    return {c.r * tint_.r, c.g * tint_.g, c.b * tint_.b, c.a * tint_.a};
}

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

}  // namespace qv
