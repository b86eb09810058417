#pragma once

#include "platform/render/Renderer.h"

namespace qv {

/// Draws the MeshFilter's mesh of the same object through the object's transform, textured
/// with the material's main texture (offset and scale applied, tiled by splitting triangles)
/// and tinted by "_Color", with the material's lightness, emission, distortion and gloss.
class MeshRenderer final : public Renderer {
    QV_COMPONENT(MeshRenderer)
public:
    void draw(RenderDevice& device, const ViewTransform& view) override;
    void visitFields(FieldVisitor& v) override;
};

}  // namespace qv
