#include "jelly/JellyObject.h"
#include "core/CalmMode.h"

#include "jelly/ContactLog.h"
#include "jelly/JellyResizeListener.h"
#include "platform/content/ContentRanges.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using qv::GameObject;
using qv::Vec2;
using qv::Vec3;
namespace Ranges = qv::ContentRanges;

namespace {
// Inner motion slower than this (metres per second) is left alone: setting a velocity wakes a
// body and starts its countdown to sleep again, and the physics counts a body this slow as
// still enough to sleep.
constexpr float kStillSpeed = 0.01f;
}  // namespace

void JellyObject::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "shapeType", shapeType, {"Circle", "Rectangle"});
    qv::field(v, "referencePointsCount", referencePointsCount, Ranges::jellyPoints);
    qv::field(v, "referencePointDistanceFromCenter", referencePointDistanceFromCenter, Ranges::jellyLength);
    qv::field(v, "referencePointRows", referencePointRows, Ranges::jellyGridSide);
    qv::field(v, "referencePointColumns", referencePointColumns, Ranges::jellyGridSide);
    qv::field(v, "referencePointXSpacing", referencePointXSpacing, Ranges::jellyLength);
    qv::field(v, "referencePointYSpacing", referencePointYSpacing, Ranges::jellyLength);
    qv::field(v, "referencePointRadius", referencePointRadius, Ranges::jellyPointRadius);
    qv::field(v, "width", width, Ranges::meshGridSide);
    qv::field(v, "height", height, Ranges::meshGridSide);
    qv::field(v, "mappingDetail", mappingDetail, Ranges::exponent);
    qv::field(v, "springDampingRatio", springDampingRatio, Ranges::dampingRatio);
    qv::field(v, "springFrequency", springFrequency, Ranges::springFrequency);
    qv::field(v, "springsAsForces", springsAsForces);
    qv::field(v, "pushWholeBody", pushWholeBody);
    qv::field(v, "pulledSideFirst", pulledSideFirst);
    qv::field(v, "calmStretch", calmStretch);
    qv::field(v, "PhysMaterial", PhysMaterial);
    qv::field(v, "childObjects", childObjects);
    qv::field(v, "showGizmos", showGizmos);
    qv::field(v, "printCollisions", printCollisions);
}

const qv::Range<float>* JellyObject::objectScaleRange() const { return &Ranges::jellyScale; }

void JellyObject::awake() { Clear(); }

void JellyObject::start() {
    countPoints();
    CreateChildrenOffsets();
    CreateReferencePoints();
    CreateMesh();
    MapVerticesToReferencePoints();
}

void JellyObject::update() {
    UpdateVertexPositions();
    UpdateChildren();
}

// The jelly receives its points' contacts (and any of its own) through these.
void JellyObject::onCollisionEnter2D(const qv::Collision2D& collision) {
    if (printCollisions) logContact(qv::ContactPhase::CollisionEnter, collision);
}

void JellyObject::onCollisionStay2D(const qv::Collision2D& collision) {
    if (printCollisions) logContact(qv::ContactPhase::CollisionStay, collision);
}

void JellyObject::onCollisionExit2D(const qv::Collision2D& collision) {
    if (printCollisions) logContact(qv::ContactPhase::CollisionExit, collision);
}

void JellyObject::thisPropagateCollisions::onCollisionEnter2D(const qv::Collision2D& collision) {
    forward(qv::ContactPhase::CollisionEnter, collision);
}

void JellyObject::thisPropagateCollisions::onCollisionStay2D(const qv::Collision2D& collision) {
    forward(qv::ContactPhase::CollisionStay, collision);
}

void JellyObject::thisPropagateCollisions::onCollisionExit2D(const qv::Collision2D& collision) {
    forward(qv::ContactPhase::CollisionExit, collision);
}

// Each point is its own body, so its contacts arrive here; the jelly's object hears them all.
void JellyObject::thisPropagateCollisions::forward(qv::ContactPhase phase, const qv::Collision2D& collision) {
    if (qv::Transform* parent = transform().parent()) parent->gameObject().sendContactMessage(phase, collision);
}

void JellyObject::countPoints() {
    // Negative counts would multiply into a positive grid; they mean "no points".
    RPC = shapeType == ShapeTypes::Rectangle
              ? std::max(0, referencePointRows) * std::max(0, referencePointColumns)
              : std::max(0, referencePointsCount);
}

void JellyObject::build() {
    countPoints();
    CreateReferencePoints();
    CreateMesh();
    MapVerticesToReferencePoints();
}

void JellyObject::Clear() {
    // Destruction waits for the end of the frame, so the child count holds during the loop.
    qv::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.child(i)->gameObject();
        qv::destroy(&child);
        // A rebuild puts the new points where the old ones still stand until the frame ends;
        // a physics step before then would have the two sets shove each other apart.
        if (auto* body = child.getComponent<qv::Rigidbody2D>()) body->setSimulated(false);
    }
}

void JellyObject::CreateChildrenOffsets() {
    std::vector<qv::Handle<GameObject>> live;
    for (const auto& child : childObjects)
        if (child) live.push_back(child);
    childObjects = std::move(live);
    const Vec3 centre = transform().position();
    childOffsets.clear();
    for (const auto& child : childObjects) childOffsets.push_back(centre - child->transform().position());
}

GameObject& JellyObject::createPoint(int index, Vec3 localPosition, float colliderRadius) {
    GameObject& jelly = gameObject();
    GameObject* point = GameObject::create("ReferencePoint");
    referencePoints[index] = point;
    point->setTag(jelly.tag());
    point->setLayer(jelly.layer());
    point->addComponent<thisPropagateCollisions>();
    point->transform().setParent(&transform(), false);
    point->transform().setLocalPosition(localPosition);
    point->transform().setLocalScale({1.f, 1.f, 1.f});

    auto* body = point->addComponent<qv::Rigidbody2D>();
    body->setConstraints(qv::RigidbodyConstraints2D::FreezeRotation);
    if (auto* centre = jelly.getComponent<qv::Rigidbody2D>()) {
        body->setInterpolation(centre->interpolation());
        body->setCollisionDetectionMode(centre->collisionDetectionMode());
    }
    // Shaped before it joins the world: each change to a built collider rebuilds its fixture,
    // and Box2D searches every proxy made since the last step for each fixture destroyed, so a
    // row of jellies built in one frame cost the square of its points.
    auto collider = std::make_unique<qv::CircleCollider2D>();
    collider->setRadius(colliderRadius);
    if (PhysMaterial) collider->setSharedMaterial(PhysMaterial);
    point->addComponentInstance(std::move(collider));

    AttachWithSpringJoint(*point, jelly);
    if (index >= 1) AttachWithSpringJoint(*point, *referencePoints[index - 1]);
    return *point;
}

void JellyObject::CreateReferencePoints() {
    referencePoints.assign(RPC, nullptr);
    const Vec3 scale = transform().localScale();
    const float sx = scale.x, sy = scale.y;

    if (shapeType == ShapeTypes::Circle) {
        const float step = RPC > 0 ? 360.f / static_cast<float>(RPC) : 0.f;
        const float d = sx * referencePointDistanceFromCenter * (0.5f - referencePointRadius);
        for (int i = 0; i < RPC; ++i) {
            // Point 1 at the top, the index running clockwise as the camera sees it.
            float theta = step * static_cast<float>(i - 1) * qv::mathf::kDegToRad;
            createPoint(i, {d * std::sin(theta), d * std::cos(theta), 0.f}, referencePointRadius * sx);
        }
    } else {
        const int rows = std::max(0, referencePointRows), columns = std::max(0, referencePointColumns);
        const float r = referencePointRadius * sx;
        const Vec2 tl{referencePointXSpacing * (r - sx / 2.f), referencePointYSpacing * (sy / 2.f - r)};
        const Vec2 br{referencePointXSpacing * (sx / 2.f - r), referencePointYSpacing * (r - sy / 2.f)};
        // A single row or column has no spread to divide: it runs through the middle, so the
        // points stay centred on the body as every larger grid is.
        const float xStep = columns > 1 ? (std::fabs(tl.x) + std::fabs(br.x)) / static_cast<float>(columns - 1) : 0.f;
        const float yStep = rows > 1 ? (std::fabs(tl.y) + std::fabs(br.y)) / static_cast<float>(rows - 1) : 0.f;
        const float left = columns > 1 ? tl.x : (tl.x + br.x) / 2.f;
        const float top = rows > 1 ? tl.y : (tl.y + br.y) / 2.f;
        int i = 0;
        for (int j = 0; j < rows; ++j)
            for (int k = 0; k < columns; ++k, ++i)
                createPoint(i, {left + xStep * static_cast<float>(k), top - yStep * static_cast<float>(j), 0.f}, r);
    }
    // The closing spring; a lone point would be tied to itself.
    if (RPC > 1) AttachWithSpringJoint(*referencePoints[0], *referencePoints[RPC - 1]);

    restPoints.clear();
    for (const auto& p : referencePoints) restPoints.push_back(LocalPosition(*p));
    IgnoreCollisionsBetweenReferencePoints();
}

void JellyObject::AttachWithSpringJoint(GameObject& referencePoint, GameObject& connected) {
    // Joined and placed before it joins the world: each of these set on a spring in the world
    // remakes its joints (a pair per spring, as the points cannot turn), three times per spring.
    auto made = std::make_unique<qv::SpringJoint2D>();
    auto* connectedBody = connected.getComponent<qv::Rigidbody2D>();
    made->setConnectedBody(connectedBody);
    made->setConnectedAnchor((LocalPosition(referencePoint) - LocalPosition(connected)).xy());
    made->setDistance(0.f);
    made->setAsForce(springsAsForces);
    auto* spring = static_cast<qv::SpringJoint2D*>(referencePoint.addComponentInstance(std::move(made)));
    // Removing a joint wakes both its bodies, and the remade joints did so: a jelly rebuilt
    // while it rests wakes as it always has.
    if (auto* own = referencePoint.getComponent<qv::Rigidbody2D>()) own->wakeUp();
    if (connectedBody) connectedBody->wakeUp();
    spring->setDampingRatio(springDampingRatio);
    spring->setFrequency(springFrequency);
}

void JellyObject::IgnoreCollisionsBetweenReferencePoints() {
    std::vector<qv::Collider2D*> colliders;
    for (const auto& p : referencePoints) colliders.push_back(p ? p->getComponent<qv::CircleCollider2D>() : nullptr);
    qv::Physics2D::ignoreCollisions(colliders);
}

Vec3 JellyObject::LocalPosition(const GameObject& obj) const {
    // A direct child (every point) already holds its place in this frame; the skinning asks
    // for each point every frame, so this skips two matrix chains and an inverse per point.
    if (obj.transform().parent() == &transform()) return obj.transform().localPosition();
    return transform().inverseTransformPoint(obj.transform().position());
}

void JellyObject::ReBuild() {
    Clear();
    build();
}

void JellyObject::ChangeSize(float size) {
    qv::Transform& t = transform();
    t.setLocalPosition(t.localPosition() + Vec3{0.f, std::fabs(size * 0.1f), 0.f});
    t.setLocalScale({size, size, size});
    if (auto* body = gameObject().getComponent<qv::Rigidbody2D>()) body->setMass(size);
    if (auto* listener = gameObject().getComponent<JellyResizeListener>()) listener->Resize(size);
    ReBuild();
}

void JellyObject::ChangeSize_Delta(float delta) {
    qv::Transform& t = transform();
    t.setLocalPosition(t.localPosition() + Vec3{0.f, delta * 0.5f, 0.f});
    t.setLocalScale(t.localScale() + Vec3{delta, delta, delta});
    if (auto* body = gameObject().getComponent<qv::Rigidbody2D>()) body->setMass(body->mass() + delta);
    if (auto* listener = gameObject().getComponent<JellyResizeListener>()) listener->Resize(t.localScale().x);
    ReBuild();
}

void JellyObject::allVelocityZero() {
    if (auto* body = gameObject().getComponent<qv::Rigidbody2D>()) body->setVelocity({});
    for (const auto& p : referencePoints)
        if (auto* body = p ? p->getComponent<qv::Rigidbody2D>() : nullptr) body->setVelocity({});
}

void JellyObject::KeepInnerMotion(float share) {
    std::vector<qv::Rigidbody2D*>& bodies = innerScratch;
    bodies.clear();
    if (auto* centre = gameObject().getComponent<qv::Rigidbody2D>(); centre && centre->isAwake()) bodies.push_back(centre);
    for (const auto& p : referencePoints)
        if (auto* body = p ? p->getComponent<qv::Rigidbody2D>() : nullptr; body && body->isAwake()) bodies.push_back(body);
    float mass = 0.f;
    Vec2 momentum, moment;
    for (auto* b : bodies) {
        mass += b->mass();
        momentum = momentum + b->velocity() * b->mass();
        moment = moment + b->position() * b->mass();
    }
    if (!(mass > 0.f)) return;
    const Vec2 velocity = momentum * (1.f / mass), at = moment * (1.f / mass);
    // The body's spin is kept as well as its momentum: a jelly rolling down a slope rolls on.
    float spinMomentum = 0.f, inertia = 0.f;
    for (auto* b : bodies) {
        const Vec2 r = b->position() - at, v = b->velocity() - velocity;
        spinMomentum += b->mass() * (r.x * v.y - r.y * v.x);
        inertia += b->mass() * r.sqrMagnitude();
    }
    const float spin = inertia > 0.f ? spinMomentum / inertia : 0.f;
    for (auto* b : bodies) {
        const Vec2 r = b->position() - at;
        const Vec2 whole = velocity + Vec2{-r.y, r.x} * spin;
        const Vec2 inner = b->velocity() - whole;
        if (inner.sqrMagnitude() > kStillSpeed * kStillSpeed) b->setVelocity(whole + inner * share);
    }
}

void JellyObject::Lean(Vec2 toward, float force) {
    auto* centre = gameObject().getComponent<qv::Rigidbody2D>();
    if (!centre || !(force > 0.f) || toward.sqrMagnitude() == 0.f) return;
    const Vec2 way = toward.normalized();
    Vec2 sum;
    for (const auto& p : referencePoints) {
        auto* body = p ? p->getComponent<qv::Rigidbody2D>() : nullptr;
        if (!body) continue;
        const float facing = Vec2::dot((body->position() - centre->position()).normalized(), way);
        if (facing <= 0.f) continue;
        const Vec2 pull = way * (force * facing);
        body->addForce(pull);
        sum = sum + pull;
    }
    centre->addForce(sum * -1.f);
}

void JellyObject::Push(Vec2 force) {
    auto* centre = gameObject().getComponent<qv::Rigidbody2D>();
    if (!centre) return;
    if (!pushWholeBody) return centre->addForce(force);
    const Vec2 ahead = force.normalized();
    // Each point's share: its mass, more behind the push and less ahead of it.
    auto shareOf = [&](const qv::Rigidbody2D& body) {
        const float along = Vec2::dot((body.position() - centre->position()).normalized(), ahead);
        return body.mass() * std::max(0.f, 1.f - pulledSideFirst * along);
    };
    float total = centre->mass();
    for (const auto& p : referencePoints)
        if (auto* body = p ? p->getComponent<qv::Rigidbody2D>() : nullptr) total += shareOf(*body);
    if (!(total > 0.f)) return centre->addForce(force);
    centre->addForce(force * (centre->mass() / total));
    for (const auto& p : referencePoints)
        if (auto* body = p ? p->getComponent<qv::Rigidbody2D>() : nullptr) body->addForce(force * (shareOf(*body) / total));
}

void JellyObject::AddChildObject(GameObject* GO, Vec3 Offset) {
    if (!GO) {
        qv::Log::error("[jelly] AddChildObject: no object to follow " + name());
        return;
    }
    GO->transform().setPosition(transform().position() + Offset);
    AddChildObject(GO);
}

void JellyObject::AddChildObject(GameObject* GO) {
    if (!GO) {
        qv::Log::error("[jelly] AddChildObject: no object to follow " + name());
        return;
    }
    childObjects.emplace_back(GO);
    CreateChildrenOffsets();
}

int JellyObject::cellsAcross() const { return std::max(1, width); }
int JellyObject::cellsUp() const { return std::max(1, height); }

void JellyObject::CreateMesh() {
    const int w = cellsAcross(), h = cellsUp();
    vertexCount = (w + 1) * (h + 1);
    vertices.assign(vertexCount, Vec3{});
    uv.assign(vertexCount, Vec2{});
    triangles.assign(static_cast<size_t>(w) * h * 6, 0);
    const Vec3 scale = transform().localScale();
    const float sx = scale.x, sy = scale.y;
    for (int r = 0; r <= h; ++r) {
        for (int c = 0; c <= w; ++c) {
            const int v = r * (w + 1) + c;
            const float fc = static_cast<float>(c) / static_cast<float>(w);
            const float fr = static_cast<float>(r) / static_cast<float>(h);
            vertices[v] = {sx * fc - sx * 0.5f, sy * fr - sy * 0.5f, 0.f};
            uv[v] = {fc, fr};
            if (c < w && r < h) {
                const size_t k = static_cast<size_t>(r * w + c) * 6;
                // Bottom-left, top-left, top-right; bottom-left, top-right, bottom-right.
                const int tri[6] = {v, v + w + 1, v + w + 2, v, v + w + 2, v + 1};
                std::copy(std::begin(tri), std::end(tri), triangles.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
    }
    auto mesh = std::make_shared<qv::Mesh>("JellyMesh");
    mesh->setVertices(vertices);
    mesh->setUv(uv);
    mesh->setTriangles(triangles);
    if (auto* filter = gameObject().getComponent<qv::MeshFilter>()) filter->setMesh(std::move(mesh));
}

void JellyObject::MapVerticesToReferencePoints() {
    const size_t cells = static_cast<size_t>(vertexCount) * RPC;
    for (auto* table : {&offsetX, &offsetY, &offsetZ, &weights}) table->assign(cells, 0.f);
    if (RPC == 0) return;  // nothing to map to, and no element to point at in the empty tables
    std::vector<Vec3> o(RPC);
    std::vector<float> w(RPC);
    for (int i = 0; i < vertexCount; ++i) {
        float sum = 0.f;
        int nearest = 0;
        float nearestDistance = 0.f;
        for (int j = 0; j < RPC; ++j) {
            o[j] = vertices[i] - restPoints[j];
            const float distance = o[j].magnitude();
            w[j] = 1.f / std::pow(distance, mappingDetail);
            sum += w[j];
            if (j == 0) nearestDistance = distance;
            if (distance < nearestDistance) {
                nearest = j;
                nearestDistance = distance;
            }
        }
        if (std::isfinite(sum) && sum > 0.f) {
            for (int j = 0; j < RPC; ++j) w[j] /= sum;
        } else {
            // A vertex on a point, or distances beyond what the power can hold: the weights
            // cannot be normalised, so the nearest point carries the vertex alone.
            std::fill(w.begin(), w.end(), 0.f);
            w[nearest] = 1.f;
        }
        for (int j = 0; j < RPC; ++j) {
            const size_t at = cell(i, j);
            offsetX[at] = o[j].x;
            offsetY[at] = o[j].y;
            offsetZ[at] = o[j].z;
            weights[at] = w[j];
        }
    }
}

void JellyObject::UpdateVertexPositions() {
    auto* filter = gameObject().getComponent<qv::MeshFilter>();
    const std::shared_ptr<qv::Mesh>& mesh = filter ? filter->mesh() : nullptr;
    if (!mesh || RPC == 0) return;  // without points the mesh keeps its rest shape
    const size_t n = static_cast<size_t>(vertexCount);
    for (auto* sum : {&sumX, &sumY, &sumZ}) sum->assign(n, 0.f);
    const float stretch = calmStretch < 1.f && CalmMode::on() ? std::max(0.f, calmStretch) : 1.f;
    // Point by point over all vertices, so the inner loops run over plain float rows; each
    // vertex still sums its points in index order, as (point + offset) * weight.
    for (int j = 0; j < RPC; ++j) {
        Vec3 p = referencePoints[j] ? LocalPosition(*referencePoints[j]) : restPoints[j];
        if (stretch < 1.f) p = lessStretched(p, restPoints[j], stretch);
        const size_t row = cell(0, j);
        accumulate(sumX.data(), p.x, &offsetX[row], &weights[row], n);
        accumulate(sumY.data(), p.y, &offsetY[row], &weights[row], n);
        accumulate(sumZ.data(), p.z, &offsetZ[row], &weights[row], n);
    }
    std::vector<Vec3>& moved = movedScratch;
    moved.resize(n);
    for (size_t i = 0; i < n; ++i) moved[i] = {sumX[i], sumY[i], sumZ[i]};
    mesh->swapVertices(moved);
}

Vec3 JellyObject::lessStretched(Vec3 point, Vec3 rest, float share) {
    const float r = point.xy().magnitude(), r0 = rest.xy().magnitude();
    if (!(r > r0)) return point;  // pressed in: drawn where it is, against what presses it
    const float drawn = (r0 + share * (r - r0)) / r;
    return {point.x * drawn, point.y * drawn, point.z};
}

void JellyObject::accumulate(float* __restrict sum, float point, const float* __restrict offset,
                             const float* __restrict weight, size_t n) {
    // Four at a time, which compilers turn into one vector operation each; every element gets
    // exactly the scalar arithmetic. Two statements each, so no compiler fuses the product
    // into the sum.
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        float term[4];
        for (size_t k = 0; k < 4; ++k) term[k] = (point + offset[i + k]) * weight[i + k];
        for (size_t k = 0; k < 4; ++k) sum[i + k] += term[k];
    }
    for (; i < n; ++i) {
        const float term = (point + offset[i]) * weight[i];
        sum[i] += term;
    }
}

void JellyObject::UpdateChildren() {
    const Vec3 centre = transform().position();
    for (size_t i = 0; i < childObjects.size() && i < childOffsets.size(); ++i)
        if (GameObject* child = childObjects[i].get()) child->transform().setPosition(centre - childOffsets[i]);
}
