#pragma once

#include "GameRegistry.h"
#include "jelly/JellyObject.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceFolder.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

#include <functional>
#include <memory>
#include <ostream>

namespace qv {
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace qv

/// A running engine with a physics world, and a way to put a jelly into it.
class JellyFixture : public EngineFixture {
public:
    JellyFixture() {
        physics.install(engine());
        registerAllComponents(qv::ComponentRegistry::global());
    }

    /// A clone of the player's jelly template from the game's own content folder.
    JellyObject* templateJelly(qv::Vec3 position) {
        if (!content) {
            content = std::make_unique<qv::ResourceFolder>(QUIVVLE_CONTENT_DIR);
            engine().provide<qv::ResourceFolder>(content.get());
        }
        const qv::GameObject* original = content->loadTemplate("PlayerJelly");
        if (!original) return nullptr;
        qv::GameObject* clone = qv::instantiate(*original, position);
        return clone ? clone->getComponent<JellyObject>() : nullptr;
    }

    /// A jelly object as the player template lays it out (central body, trigger circle, mesh);
    /// `configure` sets its fields before it builds. It builds on the next frame.
    JellyObject* makeJelly(const std::function<void(JellyObject&)>& configure = {}, qv::Vec3 position = {},
                           qv::Vec3 scale = {1.f, 1.f, 1.f}) {
        qv::GameObject* o = qv::GameObject::create("Jelly");
        o->transform().setLocalPosition(position);
        o->transform().setLocalScale(scale);
        o->addComponent<qv::Rigidbody2D>();
        o->addComponent<qv::CircleCollider2D>()->setIsTrigger(true);
        o->addComponent<qv::MeshFilter>();
        o->addComponent<qv::MeshRenderer>();
        auto* jelly = o->addComponent<JellyObject>();
        if (configure) configure(*jelly);
        return jelly;
    }

    /// A jelly built and in place, before any physics step has moved it.
    JellyObject* builtJelly(const std::function<void(JellyObject&)>& configure = {}, qv::Vec3 position = {},
                            qv::Vec3 scale = {1.f, 1.f, 1.f}) {
        physics.setGravity({0.f, 0.f});
        JellyObject* jelly = makeJelly(configure, position, scale);
        step(1);  // one 1/60 s frame: start runs, no fixed step is due yet
        return jelly;
    }

    /// Removes a jelly (at the end of a frame), so the next case of a table starts alone.
    void discard(JellyObject* jelly) {
        qv::destroy(&jelly->gameObject());
        step(1);
    }

    static const std::vector<qv::Vec3>& drawn(JellyObject& jelly) {
        return jelly.gameObject().getComponent<qv::MeshFilter>()->mesh()->vertices();
    }

    qv::PhysicsWorld physics;
    std::unique_ptr<qv::ResourceFolder> content;
};
