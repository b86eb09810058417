#include "platform/scene/Transform.h"

#include "platform/math/Mathf.h"
#include "platform/scene/EngineState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

namespace qv {
namespace {

// glm multiplies on the right, so a point is scaled first, then rotated, then moved: (1, 0) with
// scale 2, rotation 90 and position (5, 0) lands on (5, 2).
glm::mat4 localMatrix(Vec3 p, float degrees, Vec3 s) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), glm::vec3(p.x, p.y, p.z));
    m = glm::rotate(m, degrees * mathf::kDegToRad, glm::vec3(0.f, 0.f, 1.f));
    return glm::scale(m, glm::vec3(s.x, s.y, s.z));
}

Vec3 apply(const glm::mat4& m, Vec3 p, float w) {
    glm::vec4 r = m * glm::vec4(p.x, p.y, p.z, w);
    return {r.x, r.y, r.z};
}

// A zero scale anywhere up the chain has no inverse; such a transform maps everything
// onto its origin, so its origin is the only sensible answer.
bool invertible(const glm::mat4& m) { return std::fabs(glm::determinant(m)) > 1e-12f; }

// World scale 6 under parent scale 2 gives local 3; under a parent scale of 0 the 6 is kept, which
// avoids an infinity.
float divideOrKeep(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; }

std::uint64_t hierarchyVersion = 1;
std::uint64_t poseChanges = 0;

}  // namespace

std::uint64_t transformHierarchyVersion() { return hierarchyVersion; }

std::vector<std::uint32_t>& movedWatchedTransforms() {
    static std::vector<std::uint32_t> moved;
    return moved;
}

void Transform::setWatch(std::uint32_t number) {
    watch_ = number;
    watchReported_ = false;
}

// A new transform counts as moved, so nothing made before it can match its stamp.
Transform::Transform(GameObject& owner) : owner_(&owner), movedAt_(++poseChanges) {}

std::uint64_t Transform::poseStamp() const {
    std::uint64_t stamp = movedAt_;
    for (const Transform* t = parent_; t; t = t->parent_) stamp = std::max(stamp, t->movedAt_);
    return stamp;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // isChildOf does not count a transform as its own child, hence the separate test. A cycle
    // would make the walks up and down the tree endless.
    if (parent && (parent == this || parent->isChildOf(*this))) {
        Log::error("[scene] setParent: \"" + owner_->name() + "\" cannot become a child of its own descendant \"" +
                   parent->owner_->name() + "\"");
        return;
    }
    if (parent && parent->owner_->detached() != owner_->detached()) {
        Log::error("[scene] setParent: \"" + owner_->name() + "\" and \"" + parent->owner_->name() +
                   "\" are not both templates or both scene objects");
        return;
    }
    // These must be read before the relink, since they are derived from the old parent.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = owner_->activeInHierarchy();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ++hierarchyVersion;
    // Runs after the relink: under a stale parent this transform must be stale too, or later
    // marking would stop short of it.
    moved();

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1.f, 1.f, 1.f};
        setLocalScale({divideOrKeep(worldScale.x, ps.x), divideOrKeep(worldScale.y, ps.y),
                       divideOrKeep(worldScale.z, ps.z)});
    }

    // Templates skip the scene, destruction and activation steps below.
    if (owner_->detached()) return;
    // A child lives in its parent's scene, so a survivor's children survive with it.
    if (parent_ && parent_->owner_->scene() != owner_->scene()) parent_->owner_->scene()->takeTree(*owner_);
    // A child joining a parent that is due to be destroyed shares its fate.
    if (parent_ && parent_->owner_->destroyScheduled() && !owner_->destroyScheduled()) {
        if (Engine* e = Engine::current()) e->state().scheduleDestroy(*owner_);
    }
    if (wasActive != owner_->activeInHierarchy()) {
        if (Engine* e = Engine::current()) e->state().syncTree(*owner_);
    }
}

Transform* Transform::find(const std::string& name) const {
    // "a/b" walks down one name per level.
    std::size_t slash = name.find('/');
    std::string first = name.substr(0, slash);
    for (Transform* c : children_) {
        // Names may repeat among siblings: for "a/b", a first "a" without a "b" is passed over and
        // the next "a" is tried.
        if (c->owner_->name() != first) continue;
        if (slash == std::string::npos) return c;
        if (Transform* deeper = c->find(name.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::moved() {
    movedAt_ = ++poseChanges;
    // Reported before the stop below: the children of a stale transform are not visited again,
    // so a watched transform must have been heard of when it went stale. The watcher brings at
    // least its ancestors' world poses up to date when it looks, so a later move of an ancestor
    // reaches it once more.
    reportToWatch();
    if (worldStale_) return;
    worldStale_ = true;
    inverseStale_ = true;
    for (Transform* c : children_) c->moved();
}

// Local values stay as they are, so the world placement changes. The old parent's child list is
// left alone.
void Transform::orphan() {
    parent_ = nullptr;
    ++hierarchyVersion;
    moved();
}

const Transform& Transform::refreshed() const {
    if (!worldStale_) return *this;
    glm::mat4 m = localMatrix(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->refreshed().world_ * m : m;
    worldStale_ = false;
    inverseStale_ = true;
    return *this;
}

const glm::mat4& Transform::localToWorld() const { return refreshed().world_; }

// When the matrix has no inverse, inverse_ keeps its earlier content, so callers must check
// invertible_ after this call.
const glm::mat4& Transform::worldToLocal() const {
    const glm::mat4& m = localToWorld();
    if (inverseStale_) {
        invertible_ = invertible(m);
        if (invertible_) inverse_ = glm::inverse(m);
        inverseStale_ = false;
    }
    return inverse_;
}

// Needs only the parent's matrix, so moving this transform does not force its own to be rebuilt.
Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

// Rotation and scale add and multiply down the chain; neither needs the matrix, which a
// physics body's transform, written and read every step, would otherwise rebuild for nothing.
float Transform::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

// World 90 under a parent at 30 stores 60. Angles are not wrapped: 350 plus 20 reads back as 370.
void Transform::setRotation(float worldDegrees) {
    setLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vec3 Transform::lossyScale() const { return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_; }

Vec3 Transform::transformPoint(Vec3 local) const { return apply(localToWorld(), local, 1.f); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const glm::mat4& inverse = worldToLocal();
    if (!invertible_) return {};
    return apply(inverse, world, 1.f);
}

// Scale and position play no part, so length is kept: at 90 degrees (1, 0) becomes (0, 1).
Vec3 Transform::transformDirection(Vec3 local) const {
    float r = rotation() * mathf::kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {c * local.x - s * local.y, s * local.x + c * local.y, local.z};
}

Vec3 Transform::inverseTransformDirection(Vec3 world) const {
    float r = -rotation() * mathf::kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {c * world.x - s * world.y, s * world.x + c * world.y, world.z};
}

Vec3 Transform::right() const { return transformDirection({1.f, 0.f, 0.f}); }
Vec3 Transform::up() const { return transformDirection({0.f, 1.f, 0.f}); }

}  // namespace qv
