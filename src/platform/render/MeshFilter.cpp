/*
 * Makes the built-in quad when mesh() is first asked for one and none has been set.
 */
#include "platform/render/MeshFilter.h"

#include "platform/scene/Fields.h"

namespace qv {

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (!mesh_ && primitive == Primitive::Quad) mesh_ = Mesh::quad();
    return mesh_;
}

void MeshFilter::visitFields(FieldVisitor& v) { field(v, "primitive", primitive, {"None", "Quad"}); }

}  // namespace qv
