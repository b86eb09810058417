#pragma once

#include "core/SceneSingleton.h"
#include "world/ObjectPool.h"
#include "world/ObjectToPool.h"

#include <map>
#include <string>
#include <vector>

/// The scene's pools of short-lived effects, one per template, reached by the template's
/// name (exact, case-sensitive). The pools are made before the manager's first frame.
class PoolManager : public SceneSingleton<PoolManager> {
    QV_COMPONENT(PoolManager)
public:
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::NewObject, "Pool Manager"};

    std::vector<ObjectToPool> prefabsToPool;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void start() override;

    void CreatePool(const qv::TemplateRef& prefab, int initialCapacity);
    /// An active clone from the pool of that name; null (logged) when there is none.
    qv::GameObject* Spawn(const std::string& prefabName);
    /// Gives obj back to the pool of that name; logged and left active when there is none.
    void Recycle(const std::string& prefabName, qv::GameObject* obj);
    /// The same, keyed by obj's current name.
    void Recycle(qv::GameObject* obj);

    /// The pool of that name, or null (tests, tools).
    const ObjectPool* pool(const std::string& prefabName) const;

private:
    std::map<std::string, ObjectPool> pools;
};
