#pragma once

#include "platform/scene/Component.h"

/// Gives its object a random whole-unit local place once, before its first frame, so two
/// clones of one template differ: x from [Xmin, Xmax), y from [Ymin, Ymax), z 0.
class AlterPosition : public qv::Component {
    QV_COMPONENT(AlterPosition)
public:
    int Xmin = 0;
    int Xmax = 0;
    int Ymin = 0;
    int Ymax = 0;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
};
