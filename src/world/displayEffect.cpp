#include "world/displayEffect.h"

#include "world/PoolManager.h"

void displayEffect::visitFields(qv::FieldVisitor& v) { qv::field(v, "EffectName", EffectName); }

void displayEffect::SpawnEffect() {
    // Without a pool of that name there is nothing to place; the manager has logged it.
    if (qv::GameObject* effect = PoolManager::Instance()->Spawn(EffectName))
        effect->transform().setPosition(transform().position());
}
