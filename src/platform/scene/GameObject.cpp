/*
 * Implements the tree-wide side of game objects: creating them in a scene or as detached
 * templates, owning their components, switching subtrees on and off, and passing contact messages
 * to components. An object owns its components, while its transform links it to parent and
 * children without owning them. Attaching a component runs no lifecycle; that is left to the
 * engine state's sync, which setActive and addComponentInstance reach once flags and lists are up
 * to date. Messages of both kinds share one dispatcher that picks receivers, then calls them
 * guarded.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/EngineState.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace qv {
namespace {

const char* phaseName(ContactPhase phase) {
    switch (phase) {
        case ContactPhase::CollisionEnter: return "CollisionEnter";
        case ContactPhase::CollisionStay: return "CollisionStay";
        case ContactPhase::CollisionExit: return "CollisionExit";
        case ContactPhase::TriggerEnter: return "TriggerEnter";
        case ContactPhase::TriggerStay: return "TriggerStay";
        case ContactPhase::TriggerExit: return "TriggerExit";
    }
    return "?";
}

}  // namespace

GameObject::GameObject(Scene* scene, std::string name) : name_(std::move(name)), scene_(scene) {}

// Components go first, while the name, transform and child links they may refer to still exist.
// Owned template children go last, after the links to them have been cut.
GameObject::~GameObject() {
    components_.clear();
    noteSceneContentsChanged();
    // Unlink from whatever outlives this object, so no transform keeps a dangling pointer.
    if (transform_.parent_) {
        auto& siblings = transform_.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &transform_), siblings.end());
    }
    for (Transform* c : transform_.children_) c->orphan();
    transform_.children_.clear();
    detachedOwned_.clear();
}

GameObject* GameObject::create(const std::string& name) {
    Engine* e = Engine::current();
    if (!e) {
        Log::error("[scene] GameObject::create(\"" + name + "\") without a running engine");
        return nullptr;
    }
    // During a load this is the scene being built, not the one still running.
    return e->state().targetScene().createObject(name);
}

std::unique_ptr<GameObject> GameObject::makeDetached(const std::string& name) {
    return std::make_unique<GameObject>(nullptr, name);
}

GameObject* GameObject::createDetachedChild(const std::string& name) {
    if (!detached()) {
        Log::error("[scene] createDetachedChild on scene object \"" + name_ + "\"");
        return nullptr;
    }
    // The topmost ancestor becomes the owner, whatever the depth: a child made under B, itself
    // under root R, lands in R's detachedOwned_ while its transform hangs below B.
    GameObject* root = this;
    while (root->transform_.parent_) root = &root->transform_.parent_->gameObject();
    auto child = makeDetached(name);
    GameObject* raw = child.get();
    root->detachedOwned_.push_back(std::move(child));
    raw->transform_.setParent(&transform_, false);
    return raw;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->transform_.parent_ ? o->transform_.parent_->owner_ : nullptr)
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (active_ == on) return;
    // Taken before the flag flips, so the two answers can be compared. Switching on a child of an
    // inactive parent gives false both times: the flag is stored, but nothing runs.
    bool was = activeInHierarchy();
    active_ = on;
    if (was == activeInHierarchy()) return;
    Engine* e = Engine::current();
    if (!e || detached()) return;
    // Stopping comes before syncTree. The inner block also ends the walk first, handing its list
    // back before syncTree runs callbacks.
    if (!on && !e->state().routines.empty()) {
        // A routine belongs to its object's active life; disabling a component alone keeps it.
        Engine::State::TreeWalk walk(e->state(), *this);
        for (GameObject* o : walk.objects())
            for (auto& c : o->components_) e->state().stopRoutines(*c, nullptr);
    }
    e->state().syncTree(*this);
}

Component* GameObject::attachComponent(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    c->attach(*this);
    components_.push_back(std::move(c));
    noteSceneContentsChanged();
    return components_.back().get();
}

Component* GameObject::addComponentInstance(std::unique_ptr<Component> c) {
    Component* added = attachComponent(std::move(c));
    if (!added) return nullptr;
    // A latecomer takes over the object's pending destruction before sync gets to see it.
    if (destroyScheduled_) added->markDestroyScheduled();
    if (Engine* e = Engine::current()) e->state().sync(*added);
    return added;
}

// Erasing destroys the component, so c dangles afterwards.
void GameObject::removeComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
    noteSceneContentsChanged();
}

void GameObject::markDestroyScheduled() {
    destroyScheduled_ = true;
    for (auto& c : components_) c->markDestroyScheduled();
}

std::vector<GameObject*> GameObject::hierarchy() {
    std::vector<GameObject*> out;
    hierarchy(out);
    return out;
}

void GameObject::hierarchy(std::vector<GameObject*>& out) {
    out.assign(1, this);
    // Goes by index because push_back may move the list. Children queue behind everything already
    // listed, so parents precede descendants level by level: root with A and B, and A1 under A,
    // gives root, A, B, A1.
    for (std::size_t i = 0; i < out.size(); ++i)
        for (Transform* c : out[i]->transform_.children()) out.push_back(c->owner_);
}

bool GameObject::sendContactMessage(ContactPhase phase, const Collision2D& collision) {
    // The phase selects both receivers and callback; a trigger phase passed here would reach the
    // default and call nothing.
    return dispatchContact(phase, [&](Component& c) {
        switch (phase) {
            case ContactPhase::CollisionEnter: c.onCollisionEnter2D(collision); break;
            case ContactPhase::CollisionStay: c.onCollisionStay2D(collision); break;
            case ContactPhase::CollisionExit: c.onCollisionExit2D(collision); break;
            default: break;
        }
    });
}

bool GameObject::sendTriggerMessage(ContactPhase phase, Collider2D& other) {
    return dispatchContact(phase, [&](Component& c) {
        switch (phase) {
            case ContactPhase::TriggerEnter: c.onTriggerEnter2D(other); break;
            case ContactPhase::TriggerStay: c.onTriggerStay2D(other); break;
            case ContactPhase::TriggerExit: c.onTriggerExit2D(other); break;
            default: break;
        }
    });
}

bool GameObject::dispatchContact(ContactPhase phase, const std::function<void(Component&)>& deliver) {
    // Receivers are chosen first: a handler may add components to this object. They go on one
    // list kept for its storage; a handler that sends a message of its own stacks its
    // receivers above these and takes them off again before this goes on.
    static std::vector<Component*> receivers;
    // Marks where this call's share begins: with two receivers listed by an outer message, a
    // nested one uses entries from 2 on and cuts back to 2.
    const std::size_t first = receivers.size();
    for (auto& c : components_)
        if (c->handledContacts() & static_cast<std::uint8_t>(phase)) receivers.push_back(c.get());
    const std::size_t end = receivers.size();
    bool received = false;
    for (std::size_t i = first; i < end; ++i) {
        Component* c = receivers[i];
        // Checked at delivery, since an earlier handler may have disabled this one.
        if (!c->isActiveAndEnabled()) continue;
        // Set before the call, so a handler that throws still counts as a receiver.
        received = true;
        safeCall(*c, phaseName(phase), [&] { deliver(*c); });
    }
    receivers.resize(first);
    if (!received)
        Log::info(std::string("[scene] contact message without receiver: ") + phaseName(phase) + " on " + name_);
    return received;
}

}  // namespace qv
