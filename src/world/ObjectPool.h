#pragma once

#include "platform/content/TemplateRef.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

#include <deque>

/// A first-in-first-out queue of inactive clones of one template, under a holder object
/// named "<template> Pool". Clones made up front carry the template's exact name; a clone
/// made because the queue ran dry keeps the "(Clone)" suffix.
class ObjectPool {
public:
    ObjectPool(qv::TemplateRef _prefab, int initialCapacity);

    /// An active clone: the one recycled longest ago, or a new one. Placement is the caller's.
    qv::GameObject* Spawn();
    /// Deactivates the object and queues it at the back.
    void Recycle(qv::GameObject* obj);

    /// The clones waiting, front first (tests, tools).
    const std::deque<qv::Handle<qv::GameObject>>& queued() const { return pool; }
    qv::GameObject* holder() const { return parent.get(); }

private:
    std::deque<qv::Handle<qv::GameObject>> pool;
    qv::TemplateRef prefab;
    qv::Handle<qv::GameObject> parent;
};
