#pragma once

#include "GameRegistry.h"
#include "jelly/JellyObject.h"
#include "jelly/JellyObjectCollision_Custom.h"
#include "jelly/JellyObjectPuller.h"
#include "jelly/JellyObjectSticky.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/input/InputSource.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/QueuedInput.h"

#include <functional>
#include <string>
#include <memory>

/// Pointer events for the next input poll, as a finger and the mouse would send them. With
/// `uiTakesPresses` every press is captured the way the user interface captures one that
/// lands on a control.
class TestPointer final : public qv::InputSource {
public:
    using Kind = qv::RawInput::Kind;

    /// Mouse and finger 0 at once (pixels from the bottom-left).
    void send(Kind kind, qv::Vec2 at) { queued_.pointer(kind, at); }
    /// Only the mouse (pointer kinds) or only a finger (touch kinds).
    void sendOnly(Kind kind, qv::Vec2 at) { queued_.pointer(kind, at, false); }

    void poll(int frame, qv::InputState& into) override {
        queued_.poll(frame, into);
        if (!uiTakesPresses) return;
        for (const qv::PointerEvent& e : into.pointerEvents())
            if (e.phase == qv::PointerPhase::Down) into.capture(e.pointerId);
    }

    bool uiTakesPresses = false;

private:
    QueuedInput queued_;
};

/// A contact record as a point of the jelly would receive it from `other`.
inline qv::Collision2D touching(qv::GameObject* other) {
    qv::Collision2D c;
    c.gameObject = other;
    return c;
}

/// A running engine with physics (no gravity unless a test sets it), scripted pointer input, a
/// main camera at the origin (72 pixels per unit on the 1280 × 720 frame, so world (x, y) is
/// screen (640 + 72x, 360 + 72y)) and stored settings in memory.
class PlayFixture : public EngineFixture {
public:
    PlayFixture() {
        registerAllComponents(qv::ComponentRegistry::global());
        physics.install(engine());
        physics.setGravity({0.f, 0.f});
        input.addSource(&pointer);
        input.install(engine());
        engine().provide<qv::SettingsStore>(&settings);
        qv::Screen::setSize(1280, 720);  // the screen size outlives tests that change it
        qv::GameObject* camera = qv::GameObject::create("Main Camera");
        camera->setTag("MainCamera");
        camera->transform().setPosition({0.f, 0.f, -10.f});
        camera->addComponent<qv::Camera>();

        auto line = qv::GameObject::makeDetached("PullerLine");
        auto* lr = line->addComponent<qv::LineRenderer>();
        lr->useWorldSpace = false;
        lr->setPositionCount(10);
        lineTemplate = std::shared_ptr<const qv::GameObject>(std::move(line));
    }

    static qv::Vec2 screenOf(qv::Vec2 world) { return {640.f + 72.f * world.x, 360.f + 72.f * world.y}; }

    /// A player jelly laid out as the game's template lays it out, components in its order;
    /// `configure` runs before the puller's creation code. Zero points leave the central body
    /// alone, so forces on it can be measured exactly. It builds on the next frame.
    JellyObject* makePlayer(int points, qv::Vec3 position = {},
                            const std::function<void(qv::GameObject&)>& configure = {}) {
        qv::GameObject* o = qv::GameObject::create("Jelly");
        o->setTag("Player");
        o->transform().setPosition(position);
        o->addComponent<qv::Rigidbody2D>();
        o->addComponent<qv::CircleCollider2D>()->setRadius(0.5f);
        o->addComponent<qv::MeshFilter>();
        auto material = std::make_shared<qv::Material>("Jelly");
        material->setColor(qv::Color{0.2f, 0.6f, 1.f, 1.f});
        o->addComponent<qv::MeshRenderer>()->setSharedMaterial(material);
        auto* jelly = o->addComponent<JellyObject>();
        jelly->referencePointsCount = points;
        jelly->springFrequency = 6.f;
        jelly->springDampingRatio = 0.5f;
        jelly->printCollisions = false;
        o->addComponent<qv::ParticleSystem>()->main.playOnAwake = false;
        o->addComponent<JellyObjectSticky>()->stickToTags = {"Sticky"};
        o->addComponent<JellyObjectCollision_Custom>();
        if (configure) configure(*o);
        // Its creation code clones the line, so the template goes in before it is added.
        auto puller = std::make_unique<JellyObjectPuller>();
        puller->PullerLinePrefab = qv::TemplateRef(lineTemplate, "PullerLine");
        o->addComponentInstance(std::move(puller));
        return jelly;
    }

    /// A static box tagged `tag` (a wall, the ground, a spike).
    static qv::GameObject* makeBlock(const std::string& name, const std::string& tag, qv::Vec2 centre, qv::Vec2 size) {
        qv::GameObject* o = qv::GameObject::create(name);
        o->setTag(tag);
        o->transform().setPosition({centre.x, centre.y, 0.f});
        o->addComponent<qv::BoxCollider2D>()->setSize(size);
        return o;
    }

    qv::PhysicsWorld physics;
    qv::InputSystem input;
    TestPointer pointer;
    qv::SettingsStore settings;
    std::shared_ptr<const qv::GameObject> lineTemplate;
};

template <class T>
T& part(JellyObject* jelly) {
    return *jelly->gameObject().getComponent<T>();
}
