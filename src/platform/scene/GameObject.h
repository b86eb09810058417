#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Contact.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace qv {

class Scene;

/// A named object in a scene with a transform and components. Scenes own game objects;
/// everyone else holds Handle<GameObject>.
class GameObject final : public Object {
public:
    /// Creates an empty object in the running scene (at the root). Null (and an error line)
    /// when no engine runs.
    static GameObject* create(const std::string& name = "GameObject");
    /// Makes an object outside every scene, for templates that the content loader keeps.
    /// Components added to it (or to its detached children) run no lifecycle: their awake
    /// runs in each copy that instantiate makes.
    static std::unique_ptr<GameObject> makeDetached(const std::string& name);
    /// Makes a detached child under this detached object, owned by the same template tree.
    GameObject* createDetachedChild(const std::string& name);
    /// True for template objects that live in no scene.
    bool detached() const { return scene_ == nullptr; }

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return active_; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const;
    /// Runs onEnable/onDisable (and a first awake) on the components whose state changes.
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    /// True once destroy() was called on it or an ancestor; it goes at the end of the frame.
    bool destroyScheduled() const { return destroyScheduled_; }

    /// Adds a component; its awake (when the object is active) and onEnable run before this
    /// returns. On a detached template or in a scene being built nothing runs yet.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(addComponentInstance(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* addComponentInstance(std::unique_ptr<Component> c);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (auto* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    /// The same into a list the caller keeps (cleared first), for code that asks every frame.
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        collectInChildren<T>(out, includeInactive);
    }
    /// This object first, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->transform_.parent() ? &o->transform_.parent()->gameObject() : nullptr)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Sends a contact message to every active, enabled component handling that phase.
    /// Returns false (and logs) when none does.
    bool sendContactMessage(ContactPhase phase, const Collision2D& collision);
    bool sendTriggerMessage(ContactPhase phase, Collider2D& other);

    // Engine use.
    GameObject(Scene* scene, std::string name);
    void setScene(Scene* s) { scene_ = s; }
    /// Sets the own active flag without any callback (cloning, loading).
    void setActiveFlag(bool on) { active_ = on; }
    void markDestroyScheduled();
    /// Removes a component at once (the sweep calls it after onDestroy).
    void removeComponent(Component* c);
    /// Attaches a component without running any callback (cloning, loading).
    Component* attachComponent(std::unique_ptr<Component> c);
    /// Room for n components, so a copy attaches its components without growing the list.
    void reserveComponents(std::size_t n) { components_.reserve(n); }
    /// The detached descendants this template root owns, in creation order.
    std::vector<std::unique_ptr<GameObject>>& detachedOwned() { return detachedOwned_; }
    /// This object and its descendants, depth first.
    std::vector<GameObject*> hierarchy();
    /// The same into a kept list, replacing what it held.
    void hierarchy(std::vector<GameObject*>& out);

private:
    bool dispatchContact(ContactPhase phase, const std::function<void(Component&)>& deliver);

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.children()) ch->gameObject().collectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroyScheduled_ = false;
    Scene* scene_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    // Only a detached root owns objects itself; in a scene the scene owns every object.
    std::vector<std::unique_ptr<GameObject>> detachedOwned_;
};

}  // namespace qv
