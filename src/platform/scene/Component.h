#pragma once

#include "platform/scene/Contact.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace qv {

class FieldVisitor;
class GameObject;
template <class T>
struct Range;
class Transform;

/// The per-frame passes, as bits: a component takes part in those whose hook its class overrides.
enum FramePass : std::uint8_t { kFixedUpdatePass = 1, kUpdatePass = 2, kLateUpdatePass = 4 };

/// Per-object behaviour. The engine calls the lifecycle hooks in the order written down in
/// FrameOrder.md; game components override the ones they need.
///
/// Every concrete component is copyable (a template clone copies it) and names itself with
/// QV_COMPONENT(Type) so the registry and the cloner can make and copy it.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    /// Runs onEnable/onDisable when the effective state changes.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual const char* typeName() const = 0;
    /// The concrete class's number (see componentTypeId), for componentCast.
    virtual std::uint32_t typeId() const = 0;
    virtual std::unique_ptr<Component> cloneComponent() const = 0;
    /// The FramePass bits of the hooks the concrete class overrides.
    virtual std::uint8_t framePasses() const = 0;
    /// Lists the public configuration fields, for content loading and the registry.
    virtual void visitFields(FieldVisitor&) {}
    /// A component whose cost grows with the size of its object (a soft body that meets its
    /// neighbours) narrows the range every axis of that object's scale is held to when content
    /// is loaded; null: the common range (ContentRanges::scale).
    virtual const Range<float>* objectScaleRange() const { return nullptr; }

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Contact messages, delivered after the physics step. handledContacts() says which
    // phases this component receives, so a send without a receiver can be reported.
    virtual std::uint8_t handledContacts() const { return 0; }
    virtual void onCollisionEnter2D(const Collision2D&) {}
    virtual void onCollisionStay2D(const Collision2D&) {}
    virtual void onCollisionExit2D(const Collision2D&) {}
    virtual void onTriggerEnter2D(Collider2D&) {}
    virtual void onTriggerStay2D(Collider2D&) {}
    virtual void onTriggerExit2D(Collider2D&) {}

    // Stepped routines, by name. The routine's first step runs inside startRoutine.
    void startRoutine(const std::string& name, Routine routine);
    /// Stops every running routine of that name on this component.
    void stopRoutine(const std::string& name);
    void stopAllRoutines();
    bool isRoutineRunning(const std::string& name) const;

    // Delayed calls, by name, after a delay of game time. Several may be pending for one name.
    template <class C>
    void defineCall(const std::string& name, void (C::*method)()) {
        calls_[name] = [method](Component& self) { (static_cast<C&>(self).*method)(); };
    }
    /// Logs an error and does nothing when the name has no defineCall.
    void invoke(const std::string& name, float delaySeconds);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;

    /// Engine use: binds the component to its object.
    void attach(GameObject& owner) {
        owner_ = &owner;
        passes_ = framePasses();
    }
    /// Engine use: false when the pass would only call a hook that does nothing.
    bool takesPart(FramePass pass) const { return (passes_ & pass) != 0; }
    bool started() const { return started_; }
    void markStarted() { started_ = true; }
    bool awoken() const { return awoken_; }
    void markAwoken() { awoken_ = true; }
    /// Engine use: runs the named call now.
    bool runCall(const std::string& name);
    /// Engine use: onEnable has run and no onDisable since.
    bool enableNotified() const { return enableNotified_; }
    void setEnableNotified(bool on) { enableNotified_ = on; }
    /// True once destroy() was called on it; it goes at the end of the frame.
    bool destroyScheduled() const { return destroyScheduled_; }
    void markDestroyScheduled() { destroyScheduled_ = true; }

private:
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool awoken_ = false;
    bool enableNotified_ = false;
    bool destroyScheduled_ = false;
    std::uint8_t passes_ = 0;
    // Calls hold no `this`, so copying them into a clone is safe.
    std::unordered_map<std::string, std::function<void(Component&)>> calls_;
};

namespace detail {
std::uint32_t nextComponentTypeId();

// A class that does not override a hook names it as Component's own member.
template <class Hook>
constexpr bool overrides(Hook) {
    return !std::is_same_v<Hook, void (Component::*)()>;
}
template <class Fixed, class Update, class Late>
constexpr std::uint8_t framePassesOf(Fixed fixed, Update update, Late late) {
    return static_cast<std::uint8_t>((overrides(fixed) ? kFixedUpdatePass : 0) | (overrides(update) ? kUpdatePass : 0) |
                                     (overrides(late) ? kLateUpdatePass : 0));
}
}  // namespace detail

/// A small number per concrete component class, handed out the first time it is asked for.
template <class T>
std::uint32_t componentTypeId() {
    static const std::uint32_t id = detail::nextComponentTypeId();
    return id;
}

/// What dynamic_cast<T*>(c) gives, without the class-tree search (and its type-name
/// comparisons) after the first time a concrete class meets T. No component class inherits
/// virtually, so a concrete class reaches T at one fixed pointer adjustment or not at all;
/// the table keeps that adjustment per concrete class.
template <class T>
T* componentCast(Component* c) {
    constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min(), kNone = kUnknown + 1;
    static std::vector<std::ptrdiff_t> adjustments;
    if (!c) return nullptr;
    std::uint32_t id = c->typeId();
    if (id >= adjustments.size()) adjustments.resize(id + 1, kUnknown);
    std::ptrdiff_t& adjust = adjustments[id];
    if (adjust == kUnknown) {
        T* t = dynamic_cast<T*>(c);
        adjust = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNone;
    }
    return adjust == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + adjust);
}

}  // namespace qv

/// Put in every concrete component class body.
#define QV_COMPONENT(Type)                                                                \
public:                                                                                   \
    const char* typeName() const override { return #Type; }                               \
    std::uint32_t typeId() const override { return ::qv::componentTypeId<Type>(); }       \
    std::unique_ptr<::qv::Component> cloneComponent() const override {                    \
        return std::make_unique<Type>(*this);                                             \
    }                                                                                     \
    std::uint8_t framePasses() const override {                                           \
        return ::qv::detail::framePassesOf(&Type::fixedUpdate, &Type::update, &Type::lateUpdate); \
    }                                                                                     \
                                                                                          \
private:
