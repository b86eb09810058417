#include "jelly/AimPreview.h"

#include "core/SettingsKeys.h"
#include "jelly/JellyObject.h"
#include "jelly/JellyObjectPuller.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

#include <cmath>

namespace {
constexpr float kAlpha = 0.45f;
constexpr float kWidth = 0.35f;  // of the pull line's width
// A contact is looked for at the predicted centre and this far around it (of the jelly's radius).
constexpr float kReach = 0.9f;

bool solidOtherThan(const std::vector<qv::Collider2D*>& found, const qv::GameObject& jelly) {
    for (qv::Collider2D* c : found) {
        if (c->isTrigger()) continue;
        const qv::Transform* t = &c->transform();
        while (t && &t->gameObject() != &jelly) t = t->parent();
        if (!t) return true;
    }
    return false;
}
}  // namespace

void AimPreview::awake() {
    auto* puller = gameObject().getComponent<JellyObjectPuller>();
    if (!puller || !puller->PullerLinePrefab) return;
    line_ = qv::instantiate(*puller->PullerLinePrefab.get(), transform().position());
    if (!line_) return;
    renderer_ = line_->getComponent<qv::LineRenderer>();
    if (qv::LineRenderer* r = renderer_.get()) {
        r->useWorldSpace = true;
        r->widthMultiplier *= kWidth;
        // The jelly's own colour, as the pull line has it, but faint.
        auto* mesh = gameObject().getComponent<qv::MeshRenderer>();
        qv::Color c = mesh && mesh->sharedMaterial() ? mesh->sharedMaterial()->getColor("_Color") : qv::Color::white();
        c.a *= kAlpha;
        r->material()->setColor("_Color", c);
        r->setEnabled(false);
    }
}

void AimPreview::onDestroy() {
    if (qv::GameObject* o = line_.get()) qv::destroy(o);
}

void AimPreview::lateUpdate() {
    auto* puller = gameObject().getComponent<JellyObjectPuller>();
    const int mode = readSetting(SettingsKeys::aimPreview);
    const bool pulling = puller && puller->enabled() && puller->State == JellyObjectPuller::States::PULLING;
    path_.clear();
    if (pulling && mode == 1) predict(kShortSeconds, false);
    if (pulling && mode == 2) predict(kFullSeconds, true);
    qv::LineRenderer* r = renderer_.get();
    if (!r) return;
    r->setEnabled(path_.size() >= 2);
    r->setPositions(path_);
}

void AimPreview::predict(float seconds, bool untilContact) {
    auto* puller = gameObject().getComponent<JellyObjectPuller>();
    auto* centre = gameObject().getComponent<qv::Rigidbody2D>();
    auto* jelly = gameObject().getComponent<JellyObject>();
    qv::PhysicsWorld* world = qv::Engine::find<qv::PhysicsWorld>();
    if (!puller || !centre || !world) return;
    // The release stops every body, then one step's push on the centre sets the whole jelly
    // moving: its springs share the momentum out, so the jelly as a whole flies at push / mass.
    float mass = centre->mass();
    if (jelly)
        for (const auto& p : jelly->points())
            if (auto* body = p ? p->getComponent<qv::Rigidbody2D>() : nullptr) mass += body->mass();
    const float h = qv::Time::fixedDeltaTime();
    qv::Vec2 v = puller->launchForce() * (h / mass);
    qv::Vec2 p = centre->position();
    const qv::Vec2 g = world->gravity() * centre->gravityScale();
    const float radius = 0.5f * transform().lossyScale().x * kReach;
    const int steps = static_cast<int>(std::lround(seconds / h));
    path_.push_back({p.x, p.y, transform().position().z});
    for (int s = 0; s < steps; ++s) {
        // Box2D's order: velocity from gravity and drag first, then the position.
        v = (v + g * h) * (1.f / (1.f + h * centre->drag()));
        p = p + v * h;
        path_.push_back({p.x, p.y, transform().position().z});
        if (!untilContact) continue;
        bool hit = false;
        for (qv::Vec2 around : {qv::Vec2{0.f, 0.f}, qv::Vec2{radius, 0.f}, qv::Vec2{-radius, 0.f}, qv::Vec2{0.f, radius},
                                qv::Vec2{0.f, -radius}})
            hit = hit || solidOtherThan(qv::Physics2D::overlapPoint(p + around), gameObject());
        if (hit) break;
    }
}
