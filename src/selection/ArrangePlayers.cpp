#include "selection/ArrangePlayers.h"

#include "core/SettingsKeys.h"
#include "jelly/JellyObjectPuller.h"
#include "platform/content/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"
#include "selection/PlayerDataManager.h"

#include <cmath>

namespace {
constexpr float kRowY = 0.15f;
constexpr float kDistanceStepMetres = 10.f;
constexpr float kQuietSeconds = 1.f;
}  // namespace

void ArrangePlayers::visitFields(qv::FieldVisitor& v) { qv::field(v, "XDistance", XDistance); }

void ArrangePlayers::awake() {
    // Registers the method under the string that start passes to invoke; the two must stay
    // identical.
    defineCall("enableJOCC", &ArrangePlayers::enableJOCC);
    // Read while the scene loads, before the cover opens, instead of in the first frame: the
    // player's template and every flag picture (the resource folder keeps them for the start).
    qv::Resources::loadTemplate("PlayerPrefab");
    qv::Resources::loadAll<qv::Texture>("flag-png-square-xs");
}

void ArrangePlayers::start() {
    pfPlayer = qv::Resources::loadTemplate("PlayerPrefab");
    if (!pfPlayer) return;
    textures_ = qv::Resources::loadAll<qv::Texture>("flag-png-square-xs");
    built_.assign(textures_.size(), false);
    left_ = textures_.size();
    // The screen picks the jelly nearest the camera at the end of this frame, and a first
    // visit moves the camera onto the worn one in this start pass; the rest can wait.
    place(nearestUnbuilt(cameraX()));
    const std::string worn = readSetting(SettingsKeys::PlayerName);
    for (std::size_t i = 0; i < textures_.size(); ++i)
        if (textures_[i]->name() == worn) place(i);
    if (left_ > 0) startRoutine("buildRest", buildRest());
    invoke("enableJOCC", kQuietSeconds);
}

qv::Routine ArrangePlayers::buildRest() {
    while (left_ > 0) {
        co_await qv::NextFrame{};
        // Around the camera as it is now: a first visit has moved it onto the worn jelly.
        for (int n = 0; n < kJelliesPerFrame && left_ > 0; ++n) place(nearestUnbuilt(cameraX()));
    }
}

float ArrangePlayers::cameraX() const {
    const qv::Camera* camera = qv::Camera::main();
    return camera ? camera->transform().position().x : 0.f;
}

std::size_t ArrangePlayers::nearestUnbuilt(float x) const {
    std::size_t best = built_.size();
    float bestDistance = 0.f;
    for (std::size_t i = 0; i < built_.size(); ++i) {
        if (built_[i]) continue;
        const float d = std::abs(XDistance * static_cast<float>(i) - x);
        if (best == built_.size() || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void ArrangePlayers::place(std::size_t i) {
    if (i >= built_.size() || built_[i]) return;
    built_[i] = true;
    --left_;
    const std::string& textureName = textures_[i]->name();
    qv::GameObject* clone = qv::instantiate(*pfPlayer, {XDistance * static_cast<float>(i), kRowY, 0.f});
    if (!clone) return;
    if (auto* renderer = clone->getComponent<qv::MeshRenderer>())
        renderer->material()->setTexture("_MainTex", textures_[i].shared());
    clone->setName(textureName);
    if (auto* data = clone->getComponent<PlayerDataManager>()) {
        data->defaultPlayer = textureName == SettingsKeys::defaultPlayer;
        data->minDistance = kDistanceStepMetres * static_cast<float>(i + 1);
    }
    if (auto* puller = clone->getComponent<JellyObjectPuller>()) puller->setEnabled(false);
    if (auto* reactions = clone->getComponent<JellyObjectCollision_Custom>()) {
        JOCCs.emplace_back(reactions);
        reactions->emitCollisionParticles = false;
    }
}

void ArrangePlayers::enableJOCC() {
    // Handles are tested because a jelly may be gone by the time the delay ends.
    for (auto& reactions : JOCCs)
        if (reactions) reactions->emitCollisionParticles = true;
}
