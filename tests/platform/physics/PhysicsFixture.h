#pragma once

#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

/// An engine with a physics world installed. fixedSteps(n) runs n frames of exactly one
/// physics step each.
class PhysicsFixture : public EngineFixture {
protected:
    PhysicsFixture() { physics.install(engine()); }

    void fixedSteps(int n = 1) {
        for (int i = 0; i < n; ++i) engine().frame(qv::Time::fixedDeltaTime());
    }

    /// A root object at `at` with a body (unless `withBody` is false) and a circle of `radius`.
    qv::GameObject* ball(const std::string& name, qv::Vec2 at, float radius = 0.5f, bool withBody = true) {
        qv::GameObject* o = qv::GameObject::create(name);
        o->transform().setPosition(at);
        if (withBody) o->addComponent<qv::Rigidbody2D>();
        o->addComponent<qv::CircleCollider2D>()->setRadius(radius);
        return o;
    }

    qv::PhysicsWorld physics;  // outlives the engine, which goes in TearDown
};

/// Writes every contact message it receives as "<phase> <other object's name>".
class ContactLog : public qv::Component {
    QV_COMPONENT(ContactLog)
public:
    std::uint8_t handledContacts() const override { return 0x3f; }
    void onCollisionEnter2D(const qv::Collision2D& c) override { noteCollision("enter", c); }
    void onCollisionStay2D(const qv::Collision2D& c) override { noteCollision("stay", c); }
    void onCollisionExit2D(const qv::Collision2D& c) override { noteCollision("exit", c); }
    void onTriggerEnter2D(qv::Collider2D& other) override { noteTrigger("triggerEnter", other); }
    void onTriggerStay2D(qv::Collider2D& other) override { noteTrigger("triggerStay", other); }
    void onTriggerExit2D(qv::Collider2D& other) override { noteTrigger("triggerExit", other); }

    int count(const std::string& entry) const {
        int n = 0;
        for (auto& e : entries) n += e == entry;
        return n;
    }

    std::vector<std::string> entries;
    std::vector<qv::Collision2D> collisions;
    /// Runs inside every collision-enter message (tests that act during delivery).
    std::function<void(const qv::Collision2D&)> onEnter;

private:
    void noteCollision(const char* phase, const qv::Collision2D& c) {
        entries.push_back(std::string(phase) + " " + (c.gameObject ? c.gameObject->name() : "?"));
        collisions.push_back(c);
        if (onEnter && std::string(phase) == "enter") onEnter(c);
    }
    void noteTrigger(const char* phase, qv::Collider2D& other) {
        entries.push_back(std::string(phase) + " " + other.gameObject().name());
    }
};
