#pragma once

#include "platform/math/Vec3.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

class GameObject;

/// Grows whenever any transform changes its parent, so code that keeps something made from the
/// shape of the hierarchy (how deep a transform sits) knows when to look again.
std::uint64_t transformHierarchyVersion();

/// The watch numbers of watched transforms whose world pose may have changed since their watcher
/// last looked (see Transform::setWatch), in the order they changed. The watcher empties it.
std::vector<std::uint32_t>& movedWatchedTransforms();

/// Placement of a game object: local position, rotation (degrees about z, anticlockwise as
/// seen by the camera) and scale under an optional parent. World values are derived.
class Transform {
public:
    explicit Transform(GameObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Transform* parent() const { return parent_; }
    /// Reparents; with worldPositionStays the world placement is kept, else the local one.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    /// The first direct child with that name, or null.
    Transform* find(const std::string& name) const;
    int siblingIndex() const;
    bool isChildOf(const Transform& ancestor) const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        moved();
    }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) {
        localRotation_ = degrees;
        moved();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        moved();
    }

    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    void setRotation(float worldDegrees);
    /// World scale, ignoring the shear a rotated non-uniform parent would add.
    Vec3 lossyScale() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const;     // rotation only
    Vec3 inverseTransformDirection(Vec3 world) const;
    Vec3 right() const;  // world +x of this transform
    Vec3 up() const;     // world +y of this transform
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

    /// Local to world, kept until this transform or an ancestor moves.
    const glm::mat4& localToWorld() const;
    /// Grows whenever this transform or an ancestor moves, turns, scales or changes its parent
    /// (a count shared by all transforms, so it never repeats): what was made from the world
    /// pose at one stamp still holds while the stamp stays.
    std::uint64_t poseStamp() const;

    /// Something keeping a copy of where this transform sits (the renderers' grid) gives it a
    /// number; from then on each change of its world pose (its own or an ancestor's move, turn,
    /// scale or new parent) puts the number in movedWatchedTransforms() once, until the watcher
    /// calls watchSeen(). 0 stops the watch.
    void setWatch(std::uint32_t number);
    std::uint32_t watch() const { return watch_; }
    /// The watcher has looked again: the next change is reported anew.
    void watchSeen() { watchReported_ = false; }
    /// Reports a change that is not the pose's but changes what the watcher keeps (a renderer's
    /// own extent), the same way.
    void reportToWatch() {
        if (watch_ && !watchReported_) {
            watchReported_ = true;
            movedWatchedTransforms().push_back(watch_);
        }
    }

private:
    friend class GameObject;
    /// Marks the cached world values of this transform and its descendants out of date. A
    /// transform whose cache is out of date has all its descendants' out of date too (a
    /// child's world values are made from its parent's), so marking stops at one that is.
    void moved();
    /// The parent is being freed: this transform becomes a root.
    void orphan();
    const glm::mat4& worldToLocal() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    float localRotation_ = 0.f;
    Vec3 localScale_{1.f, 1.f, 1.f};
    std::uint64_t movedAt_;
    std::uint32_t watch_ = 0;
    bool watchReported_ = false;

    // The world matrix and its inverse, made the same way as walking the parent chain each time would make them.
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true;
    mutable bool invertible_ = false;
    mutable glm::mat4 world_{1.f};
    mutable glm::mat4 inverse_{1.f};
    const Transform& refreshed() const;
};

}  // namespace qv
