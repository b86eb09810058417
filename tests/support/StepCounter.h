#pragma once

#include "platform/scene/Component.h"

/// Counts physics steps: it runs once a step, before the components made after it, so a test
/// can hold what they did against how many steps there were.
class StepCounter : public qv::Component {
    QV_COMPONENT(StepCounter)
public:
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};
