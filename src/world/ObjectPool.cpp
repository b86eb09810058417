/*
 * Keeps clones of a template for reuse: Spawn takes from the front of the queue and Recycle adds
 * to the back. A clone in use is not tracked, so it returns only if the caller recycles it.
 */
#include "world/ObjectPool.h"

#include "platform/scene/Scene.h"

// The template must be set, since it is read at once.
ObjectPool::ObjectPool(qv::TemplateRef _prefab, int initialCapacity) : prefab(std::move(_prefab)) {
    parent = qv::GameObject::create(prefab->name() + " Pool");
    for (int i = 0; i < initialCapacity; ++i) {
        qv::GameObject* clone = qv::instantiate(*prefab.get(), &parent->transform());
        // A failed clone ends the filling early; Spawn makes the shortfall up on demand.
        if (!clone) break;
        clone->setName(prefab->name());
        clone->setActive(false);
        pool.push_back(clone);
    }
}

qv::GameObject* ObjectPool::Spawn() {
    // A clone destroyed behind the pool's back (say, with its scene) reads as absent: skip it.
    while (!pool.empty() && !pool.front()) pool.pop_front();
    qv::GameObject* obj = nullptr;
    if (!pool.empty()) {
        obj = pool.front().get();
        pool.pop_front();
    } else {
        obj = qv::instantiate(*prefab.get(), parent ? &parent->transform() : nullptr);
        if (!obj) return nullptr;
    }
    obj->setActive(true);
    return obj;
}

void ObjectPool::Recycle(qv::GameObject* obj) {
    obj->setActive(false);
    // Recycle an object once per Spawn: queued twice, it would be handed to two users.
    pool.push_back(obj);
}
