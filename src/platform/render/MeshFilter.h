#pragma once

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

#include <memory>

namespace qv {

/// Holds the mesh a MeshRenderer on the same object draws. A cloned object shares the mesh
/// until one side sets a new one. The "primitive" field lets content ask for a built-in
/// shape (a unit quad) without a mesh file.
class MeshFilter final : public Component {
    QV_COMPONENT(MeshFilter)
public:
    enum class Primitive { None, Quad };
    Primitive primitive = Primitive::None;

    /// The mesh, making the primitive on first use; may be null.
    const std::shared_ptr<Mesh>& mesh();
    void setMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

    void visitFields(FieldVisitor& v) override;

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace qv
