#pragma once

#include "platform/scene/Component.h"

#include <string>
#include <vector>

/// A plain ground tracker: on ground while a point touches an object with one of GroundTags.
class JellyObjectCollision final : public qv::Component {
    QV_COMPONENT(JellyObjectCollision)

public:
    bool printCollisions = true;
    bool isOnGround = false;
    std::vector<std::string> GroundTags;

    void visitFields(qv::FieldVisitor& v) override;
    std::uint8_t handledContacts() const override {
        return qv::ContactPhase::CollisionEnter | qv::ContactPhase::CollisionStay | qv::ContactPhase::CollisionExit;
    }
    void onCollisionEnter2D(const qv::Collision2D& collision) override;
    void onCollisionStay2D(const qv::Collision2D& collision) override;
    void onCollisionExit2D(const qv::Collision2D& collision) override;

private:
    bool isGround(const qv::Collision2D& collision) const;
};
