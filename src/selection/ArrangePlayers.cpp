/*
 * Clones one template per flag texture and hands each clone its picture, name, record requirement
 * and default mark. These must be set before the clone's PlayerDataManager starts, because it
 * derives its key and locks from them. The loop also gathers handles to the collision components,
 * which a delayed call walks to turn the particles back on.
 */
#include "selection/ArrangePlayers.h"

#include "core/SettingsKeys.h"
#include "jelly/JellyObjectPuller.h"
#include "platform/content/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"
#include "selection/PlayerDataManager.h"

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
    auto textures = qv::Resources::loadAll<qv::Texture>("flag-png-square-xs");
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const std::string& textureName = textures[i]->name();
        // Index 3 at the default XDistance of 2 stands at x 6.
        qv::GameObject* clone = qv::instantiate(*pfPlayer, {XDistance * static_cast<float>(i), kRowY, 0.f});
        if (!clone) continue;
        if (auto* renderer = clone->getComponent<qv::MeshRenderer>())
            renderer->material()->setTexture("_MainTex", textures[i].shared());
        // The texture name becomes the player's identity: PlayerDataManager takes its key from it,
        // and TouchArea stores it as the chosen player.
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
    invoke("enableJOCC", kQuietSeconds);
}

void ArrangePlayers::enableJOCC() {
    // Handles are tested because a jelly may be gone by the time the delay ends.
    for (auto& reactions : JOCCs)
        if (reactions) reactions->emitCollisionParticles = true;
}
