/*
 * Maps each template's name to its pool and passes spawns and returns on to it. The map is filled
 * in start, so a Spawn before then finds only pools made by a direct CreatePool call. An unknown
 * name is logged and otherwise ignored, which leaves callers of Spawn to check for null.
 */
#include "world/PoolManager.h"

namespace {
constexpr const char* kNoPool = "no pool by that name";
}

void PoolManager::visitFields(qv::FieldVisitor& v) { qv::field(v, "prefabsToPool", prefabsToPool); }

void PoolManager::awake() { singletonAwake(); }

void PoolManager::start() {
    for (const ObjectToPool& entry : prefabsToPool) CreatePool(entry.prefab, entry.initialCapacity);
}

void PoolManager::CreatePool(const qv::TemplateRef& prefab, int initialCapacity) {
    // Has to come first, since the key below is read through the template.
    if (!prefab) {
        qv::Log::error("[pool] a pool entry names no template (" + prefab.path() + "); skipped");
        return;
    }
    const std::string& key = prefab->name();
    if (pools.count(key)) {
        // One pool per name: a second template of the same name would make its keys ambiguous.
        qv::Log::error("[pool] two templates named \"" + key + "\"; the first one keeps the pool");
        return;
    }
    pools.emplace(key, ObjectPool(prefab, initialCapacity));
}

qv::GameObject* PoolManager::Spawn(const std::string& prefabName) {
    auto it = pools.find(prefabName);
    if (it == pools.end()) {
        qv::Log::info(kNoPool);
        return nullptr;
    }
    return it->second.Spawn();
}

void PoolManager::Recycle(const std::string& prefabName, qv::GameObject* obj) {
    auto it = pools.find(prefabName);
    if (it == pools.end()) {
        qv::Log::info(kNoPool);
        return;
    }
    it->second.Recycle(obj);
}

// obj must not be null, and its name must equal the pool's key exactly; a renamed object has to go
// through the overload that takes the key.
void PoolManager::Recycle(qv::GameObject* obj) { Recycle(obj->name(), obj); }

const ObjectPool* PoolManager::pool(const std::string& prefabName) const {
    auto it = pools.find(prefabName);
    return it == pools.end() ? nullptr : &it->second;
}
