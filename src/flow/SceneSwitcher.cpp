#include "flow/SceneSwitcher.h"

#include "audio/MusicManager.h"
#include "core/CalmMode.h"
#include "platform/input/GameSeeds.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Graphic.h"
#include "replay/RunBook.h"

void SceneSwitcher::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "animationSpeed", animationSpeed);
    qv::field(v, "savePPBeforeSwitch", savePPBeforeSwitch);
}

void SceneSwitcher::awake() {
    singletonAwake();
    // The routine loads a scene halfway through, so its object has to outlive that load to open
    // the cover again.
    qv::dontDestroyOnLoad(&gameObject());
    Anim = gameObject().getComponent<qv::Animator>();
    if (qv::Transform* child = transform().find("Image")) image = &child->gameObject();
    SceneName = qv::SceneManager::activeSceneName();
}

void SceneSwitcher::ChangeScene(const std::string& sceneName, qv::Vec3 imagePos, bool fadeIn) {
    if (savePPBeforeSwitch) qv::Settings::store().save();
    if (image) {
        imagePos.z = image->transform().position().z;
        image->transform().setPosition(imagePos);
    }
    SceneName = sceneName;
    playPercent = fadeIn ? 0.f : 0.5f;
    // In calm mode the cover fades over the whole screen instead of bursting from the press.
    coverState = CalmMode::on() ? "Fade" : "Play";
    // While the cover closes, the scene's files are read and its templates built ahead.
    if (fadeIn) qv::SceneManager::prepareScene(sceneName);
    coverCatchesPresses(true);
    stopRoutine("PlayingAnimation");
    startRoutine("PlayingAnimation", PlayingAnimation());
    MusicManager::Instance()->FadeVolume(0.f);
}

void SceneSwitcher::ChangeScene(const std::string& sceneName) {
    ChangeScene(sceneName, {qv::Screen::width() * 0.5f, qv::Screen::height() * 0.5f, 0.f}, true);
}

// SceneName is the last requested target, so a reset during a transition restarts towards that
// scene, not the one still running.
void SceneSwitcher::ResetScene() { ChangeScene(SceneName); }

void SceneSwitcher::ResetScene(qv::Vec3 imagePos) { ChangeScene(SceneName, imagePos, true); }

void SceneSwitcher::GoToMainMenu(qv::Vec3 imagePos) { ChangeScene(kMenuScene, imagePos, true); }

// While the cover closes it keeps presses off the scene that is going (a second press on
// Play, a press on Restart); once the new scene has loaded, the opening cover lets them
// through, so a tap is answered as soon as the screen shows.
void SceneSwitcher::coverCatchesPresses(bool catches) {
    if (!image) return;
    if (auto* cover = image->getComponent<qv::Graphic>()) cover->raycastTarget = catches;
}

std::string SceneSwitcher::getSceneName() { return qv::SceneManager::activeSceneName(); }

// Steps count frames, not game time, so a transition also runs while the game is paused.
qv::Routine SceneSwitcher::PlayingAnimation() {
    didSceneSwitch = false;
    while (playPercent > -0.2f) {
        playPercent += animationSpeed;
        if (Anim) Anim->play(coverState, -1, playPercent);
        if (playPercent >= 0.5f && !didSceneSwitch) {
            // A restart and a return to the menu begin a new game with its own seed; going on
            // from the menu (Play, the players' Select) plays the game begun there.
            // A level chosen by its seed (the day's, a kept run's, a watched one) is played on it.
            const std::string& active = qv::SceneManager::activeSceneName();
            std::optional<std::uint32_t> chosen;
            if (auto* runs = qv::Engine::current()->service<RunBook>()) chosen = runs->seedForLoad(SceneName);
            if (chosen || SceneName == active || SceneName == kMenuScene)
                if (auto* seeds = qv::Engine::current()->service<qv::GameSeeds>())
                    seeds->newGameAtNextLoad(SceneName, chosen);
            qv::SceneManager::loadScene(SceneName);
            qv::Time::setTimeScale(1.f);
            didSceneSwitch = true;
            coverCatchesPresses(false);
        }
        co_await qv::NextFrame{};
    }
}
