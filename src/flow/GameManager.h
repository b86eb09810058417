#pragma once

#include "audio/MusicManager.h"
#include "core/SceneSingleton.h"
#include "core/StateTable.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

/// The game scene's state machine: starts each game (level and player), pauses, scores the
/// distance at death with the record and the bonus ladder, and mirrors its state into the
/// user interface's "StateInt" so the panels follow it.
class GameManager : public SceneSingleton<GameManager> {
    QV_COMPONENT(GameManager)
public:
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::NewObject, "GameManager"};
    enum class States : int { BEGIN, PLAY, PAUSE, GAMEOVER };

    States State = States::BEGIN;
    States StatePrev = States::BEGIN;
    /// Metres carried over from the levels already finished in this game.
    float distanceStorage = 0.f;

    /// The line with the distance and the record on the game-over panel.
    qv::Handle<qv::Text> distanceText;
    /// The game-over panel's title: it says "New best!" when the game beat the record.
    qv::Handle<qv::Text> titleText;
    /// The bonus button's object.
    qv::Handle<qv::GameObject> ExtraPointsButton;
    /// The bonus amount shown with the button.
    qv::Handle<qv::Text> ExtraPointCountText;
    /// Points the next reward grants.
    int ExtraPointCount = 0;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;

    void SetState(States NextState);
    void Begin();
    void Play() {}
    void Pause() {}
    void GameOver() {}

    qv::GameObject* SpawnPlayer();
    /// At the restart portal: carries the distance on and builds a new level.
    void ResetLevel(float distanceBeforeReset);
    /// Toggles between PLAY and PAUSE; does nothing in the other states.
    void PauseMethod();
    /// Reloads the game from the pointer's screen position.
    void RestartScene();
    void RestartScene(qv::Vec3 V3);
    void ExitGame(qv::Vec3 V3);
    /// Asks the scene's ads controller for the rewarded video that grants the bonus.
    void showAd();

    /// Scores a death at world x d: stores the distance and record, reports a new record,
    /// fills the distance line and offers the bonus.
    void SetDistance(float d);
    /// Grants the bonus once the rewarded video has been watched.
    void BonusPoints();

    qv::GameObject* player() const { return playerGameObject.get(); }

private:
    qv::Routine restoreTimeScale();
    void fadeMusic(float level);

    StateTable<GameManager, States> dictionary;
    qv::Handle<qv::Animator> UICanvasAnim;
    qv::Handle<MusicManager> MM;
    qv::Handle<qv::GameObject> playerGameObject;
};
