#pragma once

#include "platform/scene/Component.h"

/// Moves its object by a random offset once, before its first frame, so two clones of one
/// template differ: x by [Xmin, Xmax], y by [Ymin, Ymax] (both ends included); z becomes 0.
class AlterPosition_float : public qv::Component {
    QV_COMPONENT(AlterPosition_float)
public:
    float Xmin = 0.f;
    float Xmax = 0.f;
    float Ymin = 0.f;
    float Ymax = 0.f;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
};
