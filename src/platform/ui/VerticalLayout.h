#pragma once

#include "platform/scene/Component.h"

namespace qv {

/// Stacks the active children of its element from the top down, each as wide as the element
/// and as tall as its own height, `spacing` reference pixels apart. A row is added to such a
/// list by making it a child; hiding a row closes the gap.
class VerticalLayout final : public Component {
    QV_COMPONENT(VerticalLayout)
public:
    float spacing = 16.f;
    float paddingTop = 0.f;

    void visitFields(FieldVisitor& v) override;
    void start() override { arrange(); }
    void lateUpdate() override { arrange(); }
    /// Places the rows now (also done every frame, after the updates).
    void arrange();
};

}  // namespace qv
