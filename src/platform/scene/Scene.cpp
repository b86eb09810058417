#include "platform/scene/Scene.h"

#include "platform/scene/EngineState.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace qv {
namespace {
// Starts at 1: a list that was never gathered holds 0.
std::uint64_t contentsVersion = 1;
}  // namespace

std::uint64_t sceneContentsVersion() { return contentsVersion; }
void noteSceneContentsChanged() { ++contentsVersion; }

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {
    noteSceneContentsChanged();
}

Scene::~Scene() {
    objects_.clear();
    noteSceneContentsChanged();
}

GameObject* Scene::createObject(const std::string& name) {
    objects_.push_back(std::make_unique<GameObject>(this, name));
    noteSceneContentsChanged();
    return objects_.back().get();
}

void Scene::take(std::unique_ptr<GameObject> o) {
    o->setScene(this);
    objects_.push_back(std::move(o));
    noteSceneContentsChanged();
}

void Scene::takeTree(GameObject& root) {
    for (GameObject* o : root.hierarchy()) {
        Scene* from = o->scene();
        if (from == this || !from) continue;
        auto owned = from->extract({o});
        if (!owned.empty()) take(std::move(owned.front()));
    }
}

void Scene::adopt(std::unique_ptr<GameObject> o) {
    if (!o) return;
    GameObject* root = o.get();
    if (root->transform().parent()) {
        Log::error("[scene] adopt: \"" + root->name() + "\" is not a root object");
        return;
    }
    std::vector<std::unique_ptr<GameObject>> owned = std::move(root->detachedOwned());
    root->detachedOwned().clear();
    take(std::move(o));
    for (auto& d : owned) take(std::move(d));
    if (loading_) return;
    if (Engine* e = Engine::current()) e->state().syncTree(*root);
}

std::unique_ptr<GameObject> Scene::release(GameObject* o) {
    if (!o || o->scene() != this) return nullptr;
    o->transform().setParent(nullptr, true);
    std::vector<GameObject*> tree = o->hierarchy();
    std::unordered_set<const GameObject*> which(tree.begin(), tree.end());
    auto taken = extract(which);
    std::unique_ptr<GameObject> root;
    for (auto& t : taken) {
        t->setScene(nullptr);
        if (t.get() == o) root = std::move(t);
    }
    for (auto& t : taken)
        if (t) root->detachedOwned().push_back(std::move(t));
    return root;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
    return out;
}

std::vector<std::unique_ptr<GameObject>> Scene::extract(const std::unordered_set<const GameObject*>& which) {
    std::vector<std::unique_ptr<GameObject>> out;
    auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                      [&](const std::unique_ptr<GameObject>& o) { return !which.count(o.get()); });
    for (auto it = keep; it != objects_.end(); ++it) out.push_back(std::move(*it));
    objects_.erase(keep, objects_.end());
    noteSceneContentsChanged();
    return out;
}

namespace {

// Copies one object and its descendants, depth first, into `scene`; `map` learns which
// copy stands for which original (objects and components alike).
// Each original (object or component) and its copy, in copying order; sorted by original
// before references are looked up in it. A tree of a few hundred objects made a node per entry
// in a hash map, most of the cost of copying it.
using CopyMap = std::vector<std::pair<const Object*, Object*>>;

GameObject* copyTree(const GameObject& src, Scene& scene, Transform* parent, CopyMap& map) {
    GameObject* dst = scene.createObject(src.name());
    map.emplace_back(&src, dst);
    dst->setTag(src.tag());
    dst->setLayer(src.layer());
    // Set straight on the flag: callbacks wait until the whole tree exists.
    if (!src.activeSelf()) dst->setActiveFlag(false);
    Transform& t = dst->transform();
    t.setParent(parent, false);
    t.setLocalPosition(src.transform().localPosition());
    t.setLocalRotation(src.transform().localRotation());
    t.setLocalScale(src.transform().localScale());
    dst->reserveComponents(src.components().size());
    for (auto& c : src.components()) {
        std::unique_ptr<Component> copy = c->cloneComponent();
        if (!copy) {
            Log::error(std::string("[scene] instantiate: ") + c->typeName() + " on \"" + src.name() + "\" did not copy");
            continue;
        }
        map.emplace_back(c.get(), copy.get());
        dst->attachComponent(std::move(copy));
    }
    for (Transform* ch : src.transform().children()) copyTree(ch->gameObject(), scene, &t, map);
    return dst;
}

GameObject* instantiateAt(const GameObject& original, Transform* parent, const Vec3* position, float rotation) {
    Engine* e = Engine::current();
    if (!e) {
        Log::error("[scene] instantiate(\"" + original.name() + "\") without a running engine");
        return nullptr;
    }
    if (parent && parent->gameObject().detached()) {
        Log::error("[scene] instantiate(\"" + original.name() + "\"): the parent is a template");
        parent = nullptr;
    }
    Scene& scene = parent ? *parent->gameObject().scene() : e->state().targetScene();

    CopyMap map;
    GameObject* root = nullptr;
    {
        HandleCopyRecorder recorder;
        root = copyTree(original, scene, nullptr, map);
        recorder.stop();
        std::sort(map.begin(), map.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
        for (HandleBase* h : recorder.handles()) {
            const Object* target = h->object();
            auto it = std::lower_bound(map.begin(), map.end(), target,
                                       [](const auto& entry, const Object* o) { return std::less<>()(entry.first, o); });
            if (it != map.end() && it->first == target) h->assign(it->second);
        }
    }
    // Parented only once the copy is complete: a parent inside the original's own tree would
    // otherwise take the growing copy into the tree being copied.
    root->transform().setParent(parent, false);
    root->setName(original.name() + "(Clone)");
    Transform& t = root->transform();
    if (position) {
        t.setPosition(*position);
        t.setRotation(rotation);
    } else if (!parent) {
        // Without a parent the copy appears where the original is in the world.
        t.setPosition(original.transform().position());
        t.setRotation(original.transform().rotation());
    }
    if (!scene.loading()) e->state().syncTree(*root);
    return root;
}

}  // namespace

GameObject* instantiate(const GameObject& original, Transform* parent) {
    return instantiateAt(original, parent, nullptr, 0.f);
}

GameObject* instantiate(const GameObject& original, Vec3 position, float rotationDegrees, Transform* parent) {
    return instantiateAt(original, parent, &position, rotationDegrees);
}

void destroy(GameObject* o) {
    Engine* e = Engine::current();
    if (!o || !e || o->detached()) return;
    e->state().scheduleDestroy(*o);
}

void destroy(Component* c) {
    Engine* e = Engine::current();
    if (!c || !e || c->gameObject().detached()) return;
    e->state().scheduleDestroy(*c);
}

void destroy(GameObject* o, float delaySeconds) {
    Engine* e = Engine::current();
    if (!o || !e || o->detached()) return;
    if (delaySeconds <= 0.f) return destroy(o);
    e->state().delayedDestroys.push_back({Handle<GameObject>(o), e->state().time + delaySeconds});
}

void dontDestroyOnLoad(GameObject* o) {
    Engine* e = Engine::current();
    if (!o || !e || o->detached()) return;
    if (o->transform().parent()) {
        Log::error("[scene] dontDestroyOnLoad: \"" + o->name() + "\" is not a root object");
        return;
    }
    auto& s = *e->state().survivors;
    if (o->scene() == &s) return;
    s.takeTree(*o);
}

std::array<Scene*, 2> runningScenes() {
    Engine* e = Engine::current();
    if (!e) return {nullptr, nullptr};
    return {e->state().scene.get(), e->state().survivors.get()};
}

namespace {

// Every object of the running scene, then of the survivors, until visit returns true. The finds
// below walk the objects in place: they ran over a list of every object made per call, and ran
// the parent walk of activeInHierarchy before the cheap name or tag test, for every object.
template <class Visit>
GameObject* firstObject(Visit&& visit) {
    for (Scene* s : runningScenes())
        if (s)
            for (auto& o : s->objects())
                if (visit(*o)) return o.get();
    return nullptr;
}

}  // namespace

void forEachObject(const std::function<void(GameObject&)>& visit) {
    firstObject([&](GameObject& o) {
        visit(o);
        return false;
    });
}

std::vector<GameObject*> allObjects() {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) { out.push_back(&o); });
    return out;
}

GameObject* find(const std::string& name) {
    return firstObject([&](GameObject& o) { return o.name() == name && o.activeInHierarchy(); });
}

GameObject* findWithTag(const std::string& tag) {
    return firstObject([&](GameObject& o) { return o.tag() == tag && o.activeInHierarchy(); });
}

std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    firstObject([&](GameObject& o) {
        if (o.tag() == tag && o.activeInHierarchy()) out.push_back(&o);
        return false;
    });
    return out;
}

}  // namespace qv
