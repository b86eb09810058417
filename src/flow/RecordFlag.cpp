#include "flow/RecordFlag.h"

#include "core/CalmMode.h"
#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

namespace {
// Farther than this in one frame (metres) is a move by the game, not a pass.
constexpr float kMostInOneFrame = 5.f;
}  // namespace

void RecordFlag::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "groundY", groundY);
    qv::field(v, "celebrateEmit", celebrateEmit);
}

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
    celebrateWhenPassed(x);
}

void RecordFlag::celebrateWhenPassed(float flagX) {
    GameManager* game = GameManager::Instance();
    const qv::GameObject* jelly = game ? game->player() : nullptr;
    if (!jelly || game->State != GameManager::States::PLAY) {
        jellyX_.reset();
        return;
    }
    const float x = jelly->transform().position().x;
    // Passed going forwards since the last frame; a jump back to the start (the portal) is not.
    const bool passed = jellyX_ && *jellyX_ < flagX && x >= flagX && x - *jellyX_ < kMostInOneFrame;
    jellyX_ = x;
    if (!passed || celebratedAt_ == flagX || celebrateEmit <= 0) return;
    celebratedAt_ = flagX;
    if (auto* confetti = gameObject().getComponentInChildren<qv::ParticleSystem>()) confetti->emit(CalmMode::particles(celebrateEmit));
}

void RecordFlag::show(bool on) {
    gameObject().getComponentsInChildren<qv::Renderer>(renderers_, true);
    for (qv::Renderer* r : renderers_) r->setEnabled(on);
}
