#pragma once

#include "platform/math/Vec3.h"
#include "platform/render/Material.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>

namespace qv {

class Camera;
class Texture;
class RenderDevice;

/// What a renderer needs to turn world units into device pixels this frame.
struct ViewTransform {
    Vec2 cameraPosition;      // world units
    float cameraZ = 0.f;
    float pixelsPerUnit = 1.f;
    int pixelWidth = 0;
    int pixelHeight = 0;
    float time = 0.f;         // seconds, for animated material effects

    /// World point to device pixels (top-left origin).
    Vec2 toDevice(Vec2 world) const {
        return {(world.x - cameraPosition.x) * pixelsPerUnit + pixelWidth * 0.5f,
                pixelHeight * 0.5f - (world.y - cameraPosition.y) * pixelsPerUnit};
    }
};

/// Base of everything the world pass draws. The pass sorts by sortingLayer, then
/// sortingOrder (both ascending: higher draws on top), then depth (farther from the camera
/// first), then creation order.
///
/// material() gives this renderer its own copy of the shared material the first time it is
/// called (so changing it touches no other object); sharedMaterial() is the asset itself.
class Renderer : public Component {
public:
    Renderer();
    Renderer(const Renderer& other);

    int sortingLayer = 0;
    int sortingOrder = 0;

    Material* sharedMaterial() const { return material_.get(); }
    const std::shared_ptr<Material>& sharedMaterialPtr() const { return material_.shared(); }
    void setSharedMaterial(std::shared_ptr<Material> m);
    /// This renderer's own material (copied from the shared one on first use; a new default
    /// material when there is none).
    Material* material();

    /// Creation order, the last tie-breaker of the sort.
    std::uint64_t serial() const { return serial_; }
    /// Draws into the device; the world pass calls it with the renderer visible and enabled.
    virtual void draw(RenderDevice& device, const ViewTransform& view) = 0;

    /// What the renderers' grid may keep of where a renderer draws.
    enum class Extent {
        Changing,  // it may change any frame by itself (a skinned mesh, particles, a line)
        Nothing,   // it draws nothing until it reports a change
        Box,       // within a local box that changes only with the transform or by a report
    };
    /// The extent in world units: for a Box, the world box [min, max] its local box covers.
    Extent worldExtent(Vec2& min, Vec2& max) const;
    /// The same before the transform: for a Box, the local box.
    Extent keptExtentOf(Vec2& min, Vec2& max) const { return keptExtent(min, max); }

protected:
    /// The object's local frame in world units: world = origin + x·ex + y·ey (z is depth only).
    struct Placement {
        Vec2 origin;
        Vec2 ex{1.f, 0.f};
        Vec2 ey{0.f, 1.f};
        Vec2 apply(Vec3 local) const { return origin + ex * local.x + ey * local.y; }
    };
    Placement placement() const;
    /// The world extent of the local box [lo, hi] so placed.
    static void worldBox(const Placement& place, Vec2 lo, Vec2 hi, Vec2& min, Vec2& max);
    /// True when the local box [min, max] (x, y), placed and seen through the view, lies
    /// wholly outside the frame: drawing it would only be cut away. The box's world extent is
    /// kept until the transform moves or the box changes: most of a level's pieces are off the
    /// screen, and each then costs a comparison instead of placing its corners every frame.
    bool offFrameKept(const ViewTransform& view, Vec2 min, Vec2 max) const;
    /// The local box [min, max] (x, y) that draw stays within, for a renderer whose extent
    /// changes only with its transform and through its own setters, which then call
    /// extentChanged(). Renderers whose extent changes by itself keep the default.
    virtual Extent keptExtent(Vec2& min, Vec2& max) const {
        static_cast<void>(min);
        static_cast<void>(max);
        return Extent::Changing;
    }
    /// Tells the renderers' grid that keptExtent may give another box.
    void extentChanged();

    /// How the material says to draw: texture, tint (vertex colours are multiplied by it),
    /// light added in a second pass, and the highlight.
    struct Look {
        std::shared_ptr<Texture> texture;
        Color tint = Color::white();
        Color added = Color::clear();  // rgb added on top (emission, lightness > 0); a = 0: none
        bool additive = false;
        float gloss = 0.f;
        float glossSize = 0.38f;
        float distortion = 0.f;
        Vec2 offset;
        Vec2 scale{1.f, 1.f};
    };
    /// The look of the current material (the default look when there is none).
    Look look() const;

    /// Lists sortingLayer, sortingOrder and material for subclasses' visitFields.
    void visitRendererFields(FieldVisitor& v);

private:
    // The local box last placed, the transform's pose stamp then, and the world extent of its
    // placed corners. A copy starts without one.
    struct KeptBox {
        std::uint64_t stamp = 0;
        Vec2 min, max;
        Vec2 worldMin, worldMax;
    };
    AssetRef<Material> material_;
    bool ownsMaterial_ = false;
    std::uint64_t serial_;
    mutable KeptBox kept_;
    // Where the render system last put it in its draw order (a clone starts without a place).
    friend class RenderSystem;
    int drawPlace_ = -1;
};

}  // namespace qv
