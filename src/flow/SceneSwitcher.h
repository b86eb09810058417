#pragma once

#include "core/SceneSingleton.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Animator.h"

#include <string>

/// Every change of scene goes through here: the stored settings are saved, a cover animation
/// ("Play") grows from a screen point, the new scene loads when the screen is covered
/// (normalised time 0.5) and the cover opens again. The one object that survives scene
/// changes; made from the template "SceneSwitcher" on first use.
class SceneSwitcher : public SceneSingleton<SceneSwitcher> {
    QV_COMPONENT(SceneSwitcher)
public:
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::Template, "SceneSwitcher"};
    static constexpr const char* kMenuScene = "Main";

    /// Added to the animation's normalised time once per frame.
    float animationSpeed = 0.01f;
    bool savePPBeforeSwitch = true;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;

    /// imagePos is a screen point (pixels, depth ignored); fadeIn false starts covered.
    void ChangeScene(const std::string& sceneName, qv::Vec3 imagePos, bool fadeIn);
    /// From the centre of the screen, with the whole animation.
    void ChangeScene(const std::string& sceneName);
    void ResetScene();
    void ResetScene(qv::Vec3 imagePos);
    void GoToMainMenu(qv::Vec3 imagePos);
    /// The name of the scene now running.
    static std::string getSceneName();

    /// The scene of the current or last transition (at creation: the scene then running).
    const std::string& sceneName() const { return SceneName; }
    float percent() const { return playPercent; }

private:
    qv::Routine PlayingAnimation();
    void coverCatchesPresses(bool catches);

    qv::Handle<qv::Animator> Anim;
    qv::Handle<qv::GameObject> image;
    float playPercent = 0.f;
    bool didSceneSwitch = false;
    std::string SceneName = "Game";
    const char* coverState = "Play";  // the cover animation's state for this change
};
