#pragma once

#include "core/StateTable.h"
#include "platform/scene/Component.h"

/// On each collectible. Its removal is the collectible's "Remove" animation; the state table
/// only idles.
class point : public qv::Component {
    QV_COMPONENT(point)
public:
    enum class States : int { IDLE, MOVE, REMOVE };

    States State = States::IDLE;
    States StatePrev = States::IDLE;

    void awake() override;
    void update() override;
    void SetState(States NextState);

private:
    void Idle() {}
    void Move() {}
    void Remove() {}

    StateTable<point, States> fms;
};
