#pragma once

#include "jelly/JellyObject.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

/// The look demonstration: sliders for the jelly material's colour, lightness and distortion,
/// and buttons that grow and shrink the jelly.
class Demo0 : public qv::Component {
    QV_COMPONENT(Demo0)
public:
    float Size = 1.f;
    /// The bounds of Size. The drawn jelly grows with the square of its size, so a scene that
    /// shows it up close narrows them.
    float MinSize = 0.2f;
    float MaxSize = 3.f;
    qv::Handle<qv::Button> Minus;
    qv::Handle<qv::Button> Plus;
    qv::Gradient colors;
    qv::Handle<qv::Slider> ColorSlider;
    qv::Handle<qv::Image> ColorHandle;
    qv::Handle<qv::Image> ColorFill;
    qv::Handle<qv::Slider> LightnessSlider;
    qv::Handle<qv::Slider> DistortionSlider;
    qv::AssetRef<qv::Material> JellyObjectMaterial;
    qv::Handle<JellyObject> thisJellyObject;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;

    void Color();
    void Lightness();
    void Distortion();
    /// One tenth larger, up to MaxSize (and at least 0.5).
    void Grow();
    /// One tenth smaller, down to MinSize.
    void Shrink();

private:
    void resize();
};
