/*
 * Fetches the material once on waking and sets its texture offset from the object's x at each
 * physics step.
 */
#include "world/BackgroundScroll.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

void BackgroundScroll::visitFields(qv::FieldVisitor& v) { qv::field(v, "scale", scale); }

void BackgroundScroll::awake() {
    if (auto* renderer = gameObject().getComponent<qv::MeshRenderer>()) mat = renderer->material();
}

void BackgroundScroll::fixedUpdate() {
    // Worked out from the position itself, not added up: x 250 at scale 100 gives 2.5 widths.
    if (mat) mat->setTextureOffset("_MainTex", qv::Vec2{transform().position().x / scale, 0.f});
}
