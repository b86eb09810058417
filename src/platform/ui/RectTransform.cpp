/*
 * Turns anchors, pivot and sizes into a local rectangle and a Transform position, and answers
 * where that rectangle lies in the world. layoutChildren() runs down the tree, handing each child
 * its parent's rectangle. layout() stores rect_, which the corner, bounds and hit queries read, so
 * their answers are as fresh as the last layout() or setDrivenRect().
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace qv {

void RectTransform::visitFields(FieldVisitor& v) {
    field(v, "anchorMin", anchorMin);
    field(v, "anchorMax", anchorMax);
    field(v, "pivot", pivot);
    field(v, "anchoredPosition", anchoredPosition);
    field(v, "sizeDelta", sizeDelta);
}

std::array<Vec2, 4> RectTransform::worldCorners() const {
    const Transform& t = gameObject().transform();
    const Rect r = rect_;
    return {t.transformPoint({r.x, r.y, 0.f}).xy(), t.transformPoint({r.x, r.y + r.height, 0.f}).xy(),
            t.transformPoint({r.x + r.width, r.y + r.height, 0.f}).xy(),
            t.transformPoint({r.x + r.width, r.y, 0.f}).xy()};
}

Rect RectTransform::worldRect() const {
    auto c = worldCorners();
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    // Under rotation any corner may be the extreme one, so all four are compared.
    for (Vec2 p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::containsWorldPoint(Vec2 point) const {
    const Transform& t = gameObject().transform();
    Vec3 s = t.lossyScale();
    // A zero scale (a panel animated from nothing) has no inverse and covers nothing.
    if (s.x == 0.f || s.y == 0.f) return false;
    return rect_.contains(t.inverseTransformPoint({point.x, point.y, 0.f}).xy());
}

void RectTransform::layout(Rect parentRect) {
    Transform& t = gameObject().transform();
    Vec3 local = t.localPosition();
    // A position that differs from the last one written was moved from outside: written x 100, now
    // 130, adds 30 to anchoredPosition.x. Before the first layout there is no written value to
    // compare with.
    if (laidOut_ && (local.x != writtenLocal_.x || local.y != writtenLocal_.y))
        anchoredPosition += local.xy() - writtenLocal_;

    Vec2 parentSize{parentRect.width, parentRect.height};
    Vec2 lo{parentRect.x + anchorMin.x * parentSize.x, parentRect.y + anchorMin.y * parentSize.y};
    Vec2 hi{parentRect.x + anchorMax.x * parentSize.x, parentRect.y + anchorMax.y * parentSize.y};
    Vec2 span = hi - lo;
    // In a parent 800 wide from x = -400, anchors 0 and 1 with a sizeDelta.x of -20 give a span of
    // 800 and a width of 780; a pivot of 0.5 lands at x = 0.
    Vec2 size = span + sizeDelta;
    Vec2 anchorPoint{lo.x + span.x * pivot.x, lo.y + span.y * pivot.y};
    Vec2 pivotPos = anchorPoint + anchoredPosition;

    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    t.setLocalPosition({pivotPos.x, pivotPos.y, local.z});
    writtenLocal_ = pivotPos;
    laidOut_ = true;
}

void RectTransform::layoutChildren(Transform& parent, Rect parentRect) {
    for (Transform* child : parent.children()) {
        // Inactive elements are laid out too, so one shown by an animation is in place at once.
        Rect childRect;
        if (auto* rt = child->gameObject().getComponent<RectTransform>()) {
            // The parent goes first, as the children below it need the rectangle this call
            // computes.
            rt->layout(parentRect);
            childRect = rt->rect();
        }
        layoutChildren(*child, childRect);
    }
}

}  // namespace qv
