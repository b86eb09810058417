#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace qv {

class RectTransform;
class UiPainter;

/// Base of the drawn user-interface elements (images, labels). color is the element's own
/// colour (content and animations set it); the tint is laid over it by the control that owns
/// the element (a button's pressed or disabled look), so neither overwrites the other.
/// raycastTarget elements catch pointers, even when fully transparent (an invisible touch region).
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    void visitFields(FieldVisitor& v) override;

    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    /// Drawn without colour, a little faded: the look of a control that cannot be used.
    bool greyed() const { return greyed_; }
    void setGreyed(bool on) { greyed_ = on; }
    /// color (greyed when set) × tint, channel by channel: what is drawn. A tint channel above 1
    /// lightens instead, moving the colour towards white by the excess (1.25: a quarter of the way).
    Color drawColor() const;
    /// The element's rectangle, or null when the object has none (then nothing is drawn).
    RectTransform* rectTransform() const;

    /// Draws the element; the user-interface system calls it in hierarchy order.
    virtual void draw(UiPainter& painter) = 0;

private:
    Color tint_ = Color::white();
    bool greyed_ = false;
};

}  // namespace qv
