#include "flow/RecordFlag.h"

#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

void RecordFlag::visitFields(qv::FieldVisitor& v) { qv::field(v, "groundY", groundY); }

void RecordFlag::update() {
    // A fresh install has no record yet, and nothing to mark.
    if (!qv::Settings::store().hasKey(SettingsKeys::maxDistance.name)) return show(false);
    GameManager* game = GameManager::Instance();
    const float x = readSetting(SettingsKeys::maxDistance) - (game ? game->distanceStorage : 0.f);
    // A record left behind in an earlier level of this game is not in this one.
    if (x < 0.f) return show(false);
    const qv::Vec3 at = transform().position();
    transform().setPosition({x, groundY, at.z});
    show(true);
}

void RecordFlag::show(bool on) {
    gameObject().getComponentsInChildren<qv::Renderer>(renderers_, true);
    for (qv::Renderer* r : renderers_) r->setEnabled(on);
}
