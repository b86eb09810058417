#pragma once

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

/// Marks, on the players screen, the flag the game's jelly wears (the stored player): the
/// badge, an element of the screen's canvas, floats above that jelly wherever the row is
/// scrolled, and hides when no jelly of the row wears it.
class WornFlagBadge final : public qv::Component {
    QV_COMPONENT(WornFlagBadge)
public:
    qv::Handle<qv::GameObject> Badge;
    /// From the jelly's centre to the badge's, world units.
    qv::Vec3 offset{0.f, 1.f, 0.f};

    void visitFields(qv::FieldVisitor& v) override;
    // After every update, so the badge stands where the jelly is drawn this frame.
    void lateUpdate() override;

    /// The jelly the badge marks, or null.
    qv::GameObject* worn() const { return wornJelly.get(); }

private:
    qv::Handle<qv::GameObject> wornJelly;
    bool searched = false;
};
