#include "world/displayEffect.h"

#include "audio/SoundManager.h"
#include "world/PoolManager.h"

void displayEffect::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "EffectName", EffectName);
    qv::field(v, "SoundEffect", SoundEffect);
}

void displayEffect::SpawnEffect() {
    // Without a pool of that name there is nothing to place (the manager has logged it); the
    // sound still plays.
    if (qv::GameObject* effect = PoolManager::Instance()->Spawn(EffectName))
        effect->transform().setPosition(transform().position());
    SoundManager::Instance()->playSound(SoundEffect.shared(), 1.f);
}
