#include "platform/render/Renderer.h"

#include "platform/math/Mathf.h"
#include "platform/render/MaterialEffects.h"
#include "platform/render/Texture.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
std::uint64_t nextSerial = 1;
}  // namespace

Renderer::Renderer() : serial_(nextSerial++) {}

// A clone shares the material it was given; only material() makes a private copy.
Renderer::Renderer(const Renderer& other)
    : Component(other), sortingLayer(other.sortingLayer), sortingOrder(other.sortingOrder), material_(other.material_),
      serial_(nextSerial++) {}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    material_ = AssetRef<Material>(std::move(m));
    ownsMaterial_ = false;
}

Material* Renderer::material() {
    // The flag, not the pointer, tells whether the copy was made. It is false in a clone and after
    // setSharedMaterial(), so the next call there copies again.
    if (!ownsMaterial_) {
        auto copy = material_ ? std::make_shared<Material>(*material_.get()) : std::make_shared<Material>("Default");
        if (material_) copy->setName(material_->name() + " (Instance)");
        material_ = AssetRef<Material>(std::move(copy), material_.path());
        ownsMaterial_ = true;
    }
    return material_.get();
}

Renderer::Placement Renderer::placement() const {
    const Transform& t = transform();
    // Subtracting the transformed origin drops the translation and leaves rotation and scale:
    // unrotated at (5, 2) with scale 3, x - o is (3, 0).
    Vec3 o = t.transformPoint(Vec3{});
    Vec3 x = t.transformPoint(Vec3{1.f, 0.f, 0.f});
    Vec3 y = t.transformPoint(Vec3{0.f, 1.f, 0.f});
    return Placement{o.xy(), (x - o).xy(), (y - o).xy()};
}

void Renderer::worldBox(const Placement& place, Vec2 lo, Vec2 hi, Vec2& min, Vec2& max) {
    min = Vec2{1e30f, 1e30f};
    max = Vec2{-1e30f, -1e30f};
    for (Vec2 c : {lo, Vec2{lo.x, hi.y}, hi, Vec2{hi.x, lo.y}}) {
        Vec2 w = place.apply(Vec3{c.x, c.y, 0.f});
        min = Vec2{std::min(min.x, w.x), std::min(min.y, w.y)};
        max = Vec2{std::max(max.x, w.x), std::max(max.y, w.y)};
    }
}

Renderer::Extent Renderer::worldExtent(Vec2& min, Vec2& max) const {
    Vec2 lo, hi;
    const Extent kind = keptExtent(lo, hi);
    if (kind == Extent::Box) worldBox(placement(), lo, hi, min, max);
    return kind;
}

void Renderer::extentChanged() { transform().reportToWatch(); }

bool Renderer::offFrameKept(const ViewTransform& view, Vec2 min, Vec2 max) const {
    const std::uint64_t stamp = transform().poseStamp();
    if (stamp != kept_.stamp || !(min == kept_.min) || !(max == kept_.max)) {
        Vec2 lo, hi;
        worldBox(placement(), min, max, lo, hi);
        kept_ = KeptBox{stamp, min, max, lo, hi};
    }
    // The view's mapping is monotonic on each axis (rounding included), so the device extent
    // of the corners is exactly the mapping of their world extent.
    // Device y grows downwards, so the top of the world box is the smallest device y.
    const Vec2 a = view.toDevice(kept_.worldMin);
    const Vec2 b = view.toDevice(kept_.worldMax);
    return b.x < 0.f || a.y < 0.f || a.x > view.pixelWidth || b.y > view.pixelHeight;
}

Renderer::Look Renderer::look() const {
    Look l;
    const Material* m = material_.get();
    if (!m) return l;
    l.texture = m->mainTexture();
    float round = m->getFloat("_Round");
    if (l.texture && round > 0.f) l.texture = MaterialEffects::rounded(l.texture, round);
    l.tint = m->color();
    float lightness = mathf::clamp(m->getFloat("_Lightness"), -1.f, 1.f);
    // Towards black by scaling; towards white by scaling down and adding white back in the
    // second pass, so the result is lerp(colour, white, lightness).
    float k = 1.f - std::fabs(lightness);
    // For lightness 0.5 a channel of 0.2 becomes 0.1 here, and the 0.5 added below brings it to
    // 0.6, halfway to white.
    l.tint = Color{l.tint.r * k, l.tint.g * k, l.tint.b * k, l.tint.a};
    float up = lightness > 0.f ? lightness : 0.f;
    Color e = m->hasProperty("_EmissionColor") ? m->getColor("_EmissionColor") : Color::clear();
    // Emission is weighted by its own alpha; the alpha stored here is just a switch for the second
    // pass.
    l.added = Color{e.r * e.a + up, e.g * e.a + up, e.b * e.a + up, (e.a > 0.f || up > 0.f) ? 1.f : 0.f};
    l.additive = m->additive();
    l.gloss = mathf::clamp01(m->getFloat("_Gloss"));
    if (m->hasProperty("_GlossSize")) l.glossSize = mathf::clamp(m->getFloat("_GlossSize"), 0.05f, 1.f);
    l.distortion = mathf::clamp01(m->getFloat("_Distortion"));
    l.offset = m->mainTextureOffset();
    l.scale = m->getTextureScale("_MainTex");
    return l;
}

void Renderer::visitRendererFields(FieldVisitor& v) {
    field(v, "material", material_);
    field(v, "sortingLayer", sortingLayer);
    field(v, "sortingOrder", sortingOrder);
}

}  // namespace qv
