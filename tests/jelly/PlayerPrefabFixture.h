#pragma once

#include "jelly/PlayFixture.h"
#include "platform/content/ResourceFolder.h"

/// The player template of the game's own content, cloned into a physics scene with gravity.
class PlayerPrefabFixture : public PlayFixture {
protected:
    PlayerPrefabFixture() {
        engine().provide<qv::ResourceFolder>(&content);
        physics.setGravity({0.f, -9.81f});
    }

    qv::GameObject* spawn(qv::Vec3 at) {
        const qv::GameObject* prefab = content.loadTemplate("PlayerPrefab");
        return prefab ? qv::instantiate(*prefab, at) : nullptr;
    }

    /// A full pull as a finger makes it: a press on the jelly, a drag the whole pull length away
    /// from `launch` and a release there; the jelly is pushed towards `launch` on the next step.
    static void pullFully(qv::GameObject& player, qv::Vec2 launch) {
        auto& puller = *player.getComponent<JellyObjectPuller>();
        const qv::Vec2 centre = player.getComponent<qv::Rigidbody2D>()->position();
        const qv::Vec2 press = screenOf(centre);
        const qv::Vec2 release = screenOf(centre - launch.normalized() * (puller.maxPullDistance + 1.f));
        puller.processTouch({press.x, press.y, 0.f}, 0);
        puller.processTouch({release.x, release.y, 0.f}, 2);
    }

    qv::ResourceFolder content{QUIVVLE_CONTENT_DIR};
};
