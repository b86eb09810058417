/*
 * Loads the scene with build index sceneNum on Press, and disables the button whose scene is
 * already active.
 */
#include "jelly/SwitchScenes.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"

namespace JellyObjectDemo {

void SwitchScenes::visitFields(qv::FieldVisitor& v) { qv::field(v, "sceneNum", sceneNum); }

void SwitchScenes::start() {
    if (qv::SceneManager::activeSceneBuildIndex() != sceneNum) return;
    if (auto* button = gameObject().getComponent<qv::Button>()) button->interactable = false;
}

void SwitchScenes::Press() {
    if (sceneNum < 0) {
        qv::Log::error("no negative scenes");
    } else if (sceneNum >= qv::SceneManager::sceneCount()) {
        // Indices run from 0 to the count less one: with three scenes, 2 loads and 3 ends here.
        qv::Log::error("scene doesn't exist");
    } else {
        qv::SceneManager::loadScene(sceneNum);
    }
}

}  // namespace JellyObjectDemo
