#pragma once

#include "platform/math/Vec3.h"
#include "platform/scene/GameObject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace qv {

/// The objects of one loaded scene, in creation order (which is the order searches see).
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    /// A new empty root object in this scene; it has no components yet.
    GameObject* createObject(const std::string& name);
    /// Moves ownership of a root object (and its descendants) into this scene. A detached
    /// template tree adopted into a running scene gets its awake/onEnable at once.
    void adopt(std::unique_ptr<GameObject> o);
    /// Takes an object and its descendants out of this scene as a detached tree (unparented,
    /// no callbacks run). Returns null when the object is not in this scene.
    std::unique_ptr<GameObject> release(GameObject* o);
    /// Every object, children included, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> rootObjects() const;

    /// True while a scene builder fills it: components added meanwhile wait for their
    /// awake/onEnable until the whole scene is built, so their fields and references are set.
    bool loading() const { return loading_; }
    void setLoading(bool on) { loading_ = on; }
    /// Engine use: takes the given objects out (the sweep frees them).
    std::vector<std::unique_ptr<GameObject>> extract(const std::unordered_set<const GameObject*>& which);
    /// Engine use: takes ownership of one object without its descendants.
    void take(std::unique_ptr<GameObject> o);
    /// Engine use: moves an object and its descendants from their scene into this one.
    void takeTree(GameObject& root);

private:
    std::string name_;
    int buildIndex_;
    bool loading_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

// Object-wide operations on the running scene (and the objects that survive scene changes).

/// Deep-copies a template or scene object into the running scene: components and field
/// values are copied, references inside the copied tree point at the copies, the root is
/// named "<name>(Clone)", and every new component's awake/onEnable has run on return.
GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* instantiate(const GameObject& original, Vec3 position, float rotationDegrees = 0.f,
                        Transform* parent = nullptr);
template <class T>
T* instantiate(const T& originalComponent, Transform* parent = nullptr) {
    GameObject* copy = instantiate(originalComponent.gameObject(), parent);
    return copy ? copy->getComponent<T>() : nullptr;
}

/// Schedules destruction at the end of this frame (children and components go too).
void destroy(GameObject* o);
void destroy(Component* c);
/// Schedules destruction after a delay of game time.
void destroy(GameObject* o, float delaySeconds);
/// Keeps the object (a root) alive across scene loads.
void dontDestroyOnLoad(GameObject* o);

/// All objects of the running scene and the surviving ones, scene order, survivors last.
std::vector<GameObject*> allObjects();
/// Calls visit for each of allObjects() without making the list.
void forEachObject(const std::function<void(GameObject&)>& visit);
/// The running scene and the survivors' scene, in that order (null without a running engine).
std::array<Scene*, 2> runningScenes();

/// Changes whenever an object or a component joins or leaves any scene (or a scene comes or
/// goes), so a list gathered from the scenes can tell it is out of date.
std::uint64_t sceneContentsVersion();
void noteSceneContentsChanged();

/// Every T on allObjects(), inactive and disabled ones too, in that order. Kept between calls
/// and gathered again only after the scenes' contents changed, so a frame that makes and
/// frees nothing searches nothing; the list is valid until the next change.
template <class T>
const std::vector<T*>& allComponentsOfType() {
    static std::uint64_t gatheredAt = 0;
    static std::vector<T*> found;
    if (gatheredAt != sceneContentsVersion()) {
        found.clear();
        // Walked in place: after a level is built this passes a few thousand components.
        for (Scene* s : runningScenes())
            if (s)
                for (auto& o : s->objects())
                    for (auto& c : o->components())
                        if (T* t = componentCast<T>(c.get())) found.push_back(t);
        gatheredAt = sceneContentsVersion();
    }
    return found;
}
GameObject* find(const std::string& name);  // active objects only
GameObject* findWithTag(const std::string& tag);
std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag);

template <class T>
T* findObjectOfType(bool includeInactive = false) {
    for (T* t : allComponentsOfType<T>())
        if (includeInactive || t->isActiveAndEnabled()) return t;
    return nullptr;
}
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (T* t : allComponentsOfType<T>())
        if (includeInactive || t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

}  // namespace qv
