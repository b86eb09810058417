#pragma once

#include "platform/render/Sprite.h"
#include "platform/scene/AssetRef.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace qv {

/// A user-interface picture: a sprite stretched over the element's rectangle (or fitted
/// inside it with preserveAspect), or without a sprite a plain colour. The RoundedRect shape
/// is the look of the game's buttons and panels: anti-aliased corners of cornerRadius
/// reference pixels, with a soft drop shadow and a gentle top-lit gradient and gloss band.
class Image final : public Graphic {
    QV_COMPONENT(Image)
public:
    enum class Shape { Rectangle, RoundedRect };

    AssetRef<Sprite> sprite;
    bool preserveAspect = false;
    Shape shape = Shape::Rectangle;
    float cornerRadius = 24.f;  // reference pixels
    bool shadow = true;         // RoundedRect only
    bool gloss = true;          // RoundedRect only

    void visitFields(FieldVisitor& v) override;
    void setSprite(std::shared_ptr<Sprite> s) { sprite = AssetRef<Sprite>(std::move(s)); }
    /// Sizes the element to the sprite's pixels (reference pixels at scale 1).
    void setNativeSize();
    void draw(UiPainter& painter) override;

private:
    void drawSprite(UiPainter& painter, Rect local, Color c);
    void drawRounded(UiPainter& painter, Rect local, Color c);
};

}  // namespace qv
