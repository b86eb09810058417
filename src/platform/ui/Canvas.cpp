/*
 * Fits a canvas to the screen. layout() derives a scale factor from the screen size, then a rect
 * in canvas units centred on the origin; a root canvas passes its compact choice down the tree,
 * and the transform carries the scale so that children are laid out in unscaled units.
 */
#include "platform/ui/Canvas.h"

#include "platform/math/Mathf.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/CompactRect.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace qv {

void Canvas::visitFields(FieldVisitor& v) {
    field(v, "referenceResolution", referenceResolution);
    field(v, "matchWidthOrHeight", matchWidthOrHeight);
    field(v, "sortingOrder", sortingOrder);
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, as this object's own Canvas would otherwise count.
    for (Transform* t = gameObject().transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

namespace {

// Goes down through nested canvases too, so the root's choice reaches their rects.
void applyCompact(Transform& parent, bool compact) {
    for (Transform* child : parent.children()) {
        if (auto* c = child->gameObject().getComponent<CompactRect>()) c->apply(compact);
        applyCompact(*child, compact);
    }
}

}  // namespace

float Canvas::scaleFor(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight, float pixelRatio) {
    if (screenSize.x <= 0.f || screenSize.y <= 0.f || referenceResolution.x <= 0.f || referenceResolution.y <= 0.f)
        return 1.f;
    // Blending logarithms lets opposite ratios cancel: twice the reference width and half its
    // height at match 0.5 give 1 and -1, so a scale of 1 before the minimum.
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::max(std::exp2(mathf::lerp(logWidth, logHeight, matchWidthOrHeight)),
                    kMinPointsPerReferencePixel * pixelRatio);
}

void Canvas::layout(Vec2 screenSize) {
    scaleFactor_ = scaleFor(screenSize, referenceResolution, matchWidthOrHeight, Screen::pixelRatio());
    float w = screenSize.x / scaleFactor_;
    float h = screenSize.y / scaleFactor_;
    rect_ = {-w * 0.5f, -h * 0.5f, w, h};
    // Only a root canvas decides: a nested one lies on its parent's, which has decided already.
    const bool compact = w < kCompactSize.x || h < kCompactSize.y;
    // The first layout applies the choice whatever compact_ held; later ones walk the tree only
    // when it flips.
    if (isRootCanvas() && (compact != compact_ || !laidOut_)) applyCompact(gameObject().transform(), compact);
    compact_ = compact;
    laidOut_ = true;

    Transform& t = gameObject().transform();
    t.setPosition({screenSize.x * 0.5f, screenSize.y * 0.5f, 0.f});
    t.setRotation(0.f);
    t.setLocalScale({scaleFactor_, scaleFactor_, 1.f});
    if (auto* rt = gameObject().getComponent<RectTransform>()) rt->setDrivenRect(rect_);
    RectTransform::layoutChildren(t, rect_);
}

}  // namespace qv
