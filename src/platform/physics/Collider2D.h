#pragma once

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"

#include <vector>

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace qv {

class PhysicsWorld;
class Rigidbody2D;

/// Where a collider's shape sits on its body: the collider's local point (offset included) is
/// scaled by the object's world scale, rotated and moved into the body's frame.
struct ShapePlacement {
    Vec2 scale{1.f, 1.f};
    Vec2 translation;
    float rotationRadians = 0.f;

    Vec2 apply(Vec2 local) const;
    /// The largest absolute scale factor, which circles use for their radius.
    float maxScale() const;
};

/// Base of every collider. A collider belongs to the Rigidbody2D on its own object or, when
/// there is none, the nearest one among its ancestors; with no body anywhere it becomes a
/// static body of its own at the object's pose. Changing a shape setting rebuilds it.
class Collider2D : public Component {
public:
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    const AssetRef<PhysicsMaterial2D>& sharedMaterial() const { return sharedMaterial_; }
    /// The material's values are read when the shape is built; set it again after editing it.
    void setSharedMaterial(AssetRef<PhysicsMaterial2D> material);
    /// The friction and bounciness in use (the material's, or the defaults without one).
    PhysicsMaterial2D surface() const;

    /// The body this collider is part of, or null while it is static on its own.
    Rigidbody2D* attachedRigidbody() const;
    /// True when the built shape covers the world point (false while not built).
    bool overlapPoint(Vec2 worldPoint) const;

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    ~Collider2D() override;

    // Engine use.
    /// Destroys and, when active and enabled, builds the shape again (it may find a new body).
    void rebuild();
    /// Destroys the fixtures (and the collider's own static body) and leaves its body.
    void release();
    /// Rebuilds when the object's scale or its place on a parent body changed; moves the
    /// collider's own static body when code moved the transform.
    void syncFromTransform();
    const std::vector<b2Fixture*>& fixtures() const { return rt_.fixtures; }
    /// Drops every Box2D pointer without touching Box2D (the world is going away).
    void forgetWorld() { rt_ = {}; }
    /// The world that may hold ignore pairs or contact records naming this collider; it is
    /// told when the collider goes.
    void setKnownTo(PhysicsWorld* w) { rt_.knownTo = w; }

protected:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;

    /// Adds this collider's fixtures to the body; `def` carries the surface and trigger flag.
    virtual void createShapes(b2Body& body, b2FixtureDef& def, const ShapePlacement& placement) = 0;
    /// Call from a shape setter.
    void shapeChanged() { rebuild(); }
    /// Box2D creates the fixture; this records it as the collider's own.
    void addFixture(b2Body& body, b2FixtureDef& def);

private:
    struct Runtime {
        PhysicsWorld* world = nullptr;
        b2Body* body = nullptr;
        bool ownsBody = false;
        Rigidbody2D* rigidbody = nullptr;
        std::vector<b2Fixture*> fixtures;
        Vec3 builtScale;
        ShapePlacement placement;
        Vec3 syncedPosition;
        float syncedRotation = 0.f;
        // The transform's pose stamp when the collider last matched it: while it holds, nothing
        // the collider is made from has moved, and a sync has nothing to look at.
        std::uint64_t syncedStamp = 0;
        PhysicsWorld* knownTo = nullptr;  // kept across release()
        // While resizing, addFixture writes into the existing fixtures in order.
        bool resizing = false;
        bool resizeFits = true;
        std::size_t resized = 0;
        Runtime() = default;
        Runtime(const Runtime&) {}  // a copied component starts unbuilt
        Runtime& operator=(Runtime&&) = default;  // resetting with `rt_ = {}`
    };

    void build();
    /// Gives the fixtures the shapes of the current scale without making new ones, so their
    /// contacts stay; false when the shapes no longer fit the fixtures (rebuild instead).
    bool resizeInPlace();
    ShapePlacement placementOn(const Rigidbody2D* rb) const;

    Vec2 offset_;
    bool isTrigger_ = false;
    AssetRef<PhysicsMaterial2D> sharedMaterial_;
    Runtime rt_;
};

}  // namespace qv
