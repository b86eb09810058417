#pragma once

#include "platform/scene/Component.h"

/// The running distance shown while playing: the metres carried over from earlier levels
/// plus the jelly's place in this one. Needs a text label on its object.
class DistanceLabel : public qv::Component {
    QV_COMPONENT(DistanceLabel)
public:
    void update() override;
};
