/*
 * Swaps an element's rectangle and label size between its own values and a compact set, copying a
 * whole place out of and into its RectTransform and Text.
 */
#include "platform/ui/CompactRect.h"

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qv {

void CompactRect::visitFields(FieldVisitor& v) {
    field(v, "anchorMin", anchorMin);
    field(v, "anchorMax", anchorMax);
    field(v, "pivot", pivot);
    field(v, "anchoredPosition", anchoredPosition);
    field(v, "sizeDelta", sizeDelta);
    field(v, "fontSize", fontSize);
}

void CompactRect::start() {
    // Nested canvases are passed over, since the root's compact flag decides; with no root canvas
    // above, the element keeps its own place.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* canvas = t->gameObject().getComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
            apply(canvas->isCompact());
            return;
        }
}

CompactRect::Place CompactRect::current() const {
    Place p;
    if (auto* rt = gameObject().getComponent<RectTransform>())
        p = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta, 0};
    if (auto* text = gameObject().getComponent<Text>()) p.fontSize = text->fontSize;
    return p;
}

void CompactRect::put(const Place& place) {
    if (auto* rt = gameObject().getComponent<RectTransform>()) {
        rt->anchorMin = place.anchorMin;
        rt->anchorMax = place.anchorMax;
        rt->pivot = place.pivot;
        rt->anchoredPosition = place.anchoredPosition;
        rt->sizeDelta = place.sizeDelta;
    }
    // A size of 0, from an unset fontSize or from current() finding no Text, leaves the label's
    // size alone.
    if (auto* text = gameObject().getComponent<Text>(); text && place.fontSize > 0) text->fontSize = place.fontSize;
}

void CompactRect::apply(bool compact) {
    // Without this check a second apply(true) would save the compact values as the element's own,
    // losing the originals.
    if (compact == compact_) return;
    compact_ = compact;
    if (compact) {
        own_ = current();
        put({anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, fontSize});
    } else {
        put(own_);
    }
}

}  // namespace qv
