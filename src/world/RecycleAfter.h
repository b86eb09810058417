#pragma once

#include "platform/scene/Component.h"

#include <string>

/// Put on a pooled template: hands its object back to its pool t seconds of game time after
/// the object was last activated.
class RecycleAfter : public qv::Component {
    QV_COMPONENT(RecycleAfter)
public:
    float t = 1.f;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void fixedUpdate() override;

    /// The pool key: the object's name at creation without "(Clone)".
    const std::string& prefabName() const { return PrefabName; }
    float startTime() const { return StartTime; }

private:
    std::string PrefabName;
    float StartTime = 0.f;
};
