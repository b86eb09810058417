#include "selection/WornFlagBadge.h"

#include "core/SettingsKeys.h"
#include "platform/render/Camera.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"
#include "selection/PlayerDataManager.h"

void WornFlagBadge::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "Badge", Badge);
    qv::field(v, "offset", offset);
}

void WornFlagBadge::lateUpdate() {
    qv::GameObject* badge = Badge.get();
    if (!badge) return;
    if (!searched) {
        // The row is built before the first frame and never changes on this screen.
        searched = true;
        const std::string name = readSetting(SettingsKeys::PlayerName);
        for (PlayerDataManager* player : qv::findObjectsOfType<PlayerDataManager>())
            if (player->name() == name) wornJelly = &player->gameObject();
    }
    qv::GameObject* jelly = wornJelly.get();
    qv::Camera* camera = qv::Camera::main();
    badge->setActive(jelly && camera);
    if (!jelly || !camera) return;
    const qv::Vec3 at = camera->worldToScreenPoint(jelly->transform().position() + offset);
    // Under a screen-space canvas an element's position is its pivot in screen pixels.
    badge->transform().setPosition({at.x, at.y, 0.f});
}
