/*
 * Restacks the rows from scratch on each call, overwriting every active child's anchors, pivot,
 * width and position, so of a row's own rectangle only the height counts.
 */
#include "platform/ui/VerticalLayout.h"

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace qv {

void VerticalLayout::visitFields(FieldVisitor& v) {
    field(v, "spacing", spacing);
    field(v, "paddingTop", paddingTop);
}

void VerticalLayout::arrange() {
    float y = paddingTop;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        auto* row = child->gameObject().getComponent<RectTransform>();
        if (!row) continue;
        row->anchorMin = {0.f, 1.f};
        row->anchorMax = {1.f, 1.f};
        row->pivot = {0.5f, 1.f};
        row->sizeDelta.x = 0.f;
        row->anchoredPosition = {0.f, -y};
        // With paddingTop 0 and spacing 16, two rows 100 tall get their tops at 0 and -116.
        y += row->sizeDelta.y + spacing;
    }
}

}  // namespace qv
