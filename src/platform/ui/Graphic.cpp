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
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

}  // namespace qv
