#pragma once

#include "core/CloneName.h"
#include "platform/content/Resources.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

/// How a scene singleton is made when the scene holds none.
enum class SingletonFallback {
    NewObject,  // an empty scene object with the component added
    Template,   // a clone of the template named after the class, from the resource folder
};

struct SingletonPolicy {
    SingletonFallback fallback;
    /// The template's name (the class name) or the new object's name.
    const char* name;
    /// Written to the log after a new object is made; null for none.
    const char* message = nullptr;
    qv::Log::Level level = qv::Log::Level::Info;
};

/// Logs the policy's message (if any) at its level.
void logSingletonMessage(const SingletonPolicy& policy);
/// Reports a template that is missing or lacks its class; the caller falls back to a new object.
void logMissingSingletonTemplate(const SingletonPolicy& policy);

/// Base of a component class with one instance per scene, reached through T::Instance().
/// T names its fallback in a constant:
///
///     class PoolManager : public SceneSingleton<PoolManager> {
///         QV_COMPONENT(PoolManager)
///     public:
///         static constexpr SingletonPolicy singletonPolicy{SingletonFallback::NewObject, "Pool Manager"};
///         void awake() override { singletonAwake(); ... }
///     };
///
/// _instance is a weak handle: it outlives the scene, but reads as absent once the instance's
/// object is destroyed, so the first access in the next scene finds or makes that scene's own.
/// A singleton that shares a base class with others names it as Base (a component class).
template <class T, class Base = qv::Component>
class SceneSingleton : public Base {
public:
    /// The scene's instance: the registered one while it lives, else the first active one in
    /// the loaded scenes, else one made by the class's fallback. Null only when no engine runs.
    static T* Instance() {
        if (T* live = _instance.get()) return live;
        _instance = qv::findObjectOfType<T>();
        if (!_instance) makeInstance();
        return _instance.get();
    }

    /// Registration at creation: a second instance destroys its whole object (at the end of
    /// the frame; the caller's creation code still runs), the first becomes the instance.
    void singletonAwake() {
        T* self = static_cast<T*>(this);
        if (T* live = _instance.get(); live && live != self) {
            qv::destroy(&this->gameObject());
            return;
        }
        _instance = self;
    }

protected:
    static inline qv::Handle<T> _instance;

private:
    static void makeInstance() {
        constexpr const SingletonPolicy& policy = T::singletonPolicy;
        if constexpr (policy.fallback == SingletonFallback::Template) {
            if ((_instance = cloneTemplate(policy.name))) return;
            // A missing template is a content fault; a plain instance keeps the game running.
            logMissingSingletonTemplate(policy);
        }
        qv::GameObject* object = qv::GameObject::create(policy.name);
        if (!object) return;
        _instance = object->template addComponent<T>();
        logSingletonMessage(policy);
    }

    // The clone's creation code runs inside instantiate, so a class that registers itself at
    // creation is registered before this returns.
    static T* cloneTemplate(const char* name) {
        const qv::GameObject* original = qv::Resources::loadTemplate(name);
        const T* component = original ? original->template getComponent<T>() : nullptr;
        if (!component) return nullptr;
        T* clone = qv::instantiate(*component);
        if (clone) clone->gameObject().setName(withoutClone(clone->gameObject().name()));
        return clone;
    }
};
