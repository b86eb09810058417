/*
 * Times each stay of a pooled object and returns it through the pool manager.
 */
#include "world/RecycleAfter.h"

#include "core/CloneName.h"
#include "platform/scene/Time.h"
#include "world/PoolManager.h"

void RecycleAfter::visitFields(qv::FieldVisitor& v) { qv::field(v, "t", t); }

void RecycleAfter::awake() {
    PrefabName = withoutClone(name());
    StartTime = qv::Time::time();
}

// Restarts the clock for a reused clone, whose awake has already run.
void RecycleAfter::onEnable() { StartTime = qv::Time::time(); }

void RecycleAfter::fixedUpdate() {
    if (qv::Time::time() - StartTime >= t) PoolManager::Instance()->Recycle(PrefabName, &gameObject());
}
