#include "flow/GameManager.h"

#include "core/CalmMode.h"
#include "core/SettingsKeys.h"
#include "flow/DistanceFormat.h"
#include "flow/SceneSwitcher.h"
#include "jelly/JellyObjectPuller.h"
#include "platform/content/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/scene/Time.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "replay/RunBook.h"
#include "services/AdmobManager.h"
#include "services/iOSGameCenter.h"
#include "world/LevelMaker.h"
#include "world/PointManager.h"
#include "world/ScreenPoints.h"
#include "world/Themer.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {
const qv::Vec3 kPlayerStart{0.f, 6.f, 0.f};
constexpr const char* kLeaderboardId = "QV_distance";

struct BonusStep {
    float minDistance;
    int points;
    const char* text;
};
// First matching row from the top; below the last row there is no bonus.
constexpr BonusStep kBonusLadder[] = {
    {250.f, 50, "+50"}, {100.f, 25, "+25"}, {50.f, 10, "+10"}, {25.f, 5, "+05"}, {10.f, 1, "+01"},
};
}  // namespace

void GameManager::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "distanceText", distanceText);
    qv::field(v, "titleText", titleText);
    qv::field(v, "ExtraPointsButton", ExtraPointsButton);
    qv::field(v, "ExtraPointCountText", ExtraPointCountText);
}

void GameManager::awake() {
    qv::Screen::setSleepTimeout(qv::Screen::NeverSleep);  // the screen must not dim during play
    singletonAwake();
    if (qv::GameObject* canvas = qv::find("UICanvas")) UICanvasAnim = canvas->getComponent<qv::Animator>();
    dictionary.add(States::BEGIN, &GameManager::Begin);
    dictionary.add(States::PLAY, &GameManager::Play);
    dictionary.add(States::PAUSE, &GameManager::Pause);
    dictionary.add(States::GAMEOVER, &GameManager::GameOver);
    MM = MusicManager::Instance();
    // Made from their templates (pieces, atlases, pictures) while the scene loads, before the
    // cover opens, instead of in the first frame of play; the player's template is read then too.
    LevelMaker::Instance();
    Themer::Instance();
    qv::Resources::loadTemplate("PlayerPrefab");
}

// The level builder comes from a template; made here, it starts in this same pass, so its fixed
// pieces stand before Begin dresses the level in the theme. Made by Begin, they came a frame
// later and wore every theme's props at once.
void GameManager::start() { LevelMaker::Instance(); }

void GameManager::update() {
    // A game the player has turned away from (another window, minimised, a phone call) waits
    // for them on the pause panel.
    if (qv::Input::focusLost() && State == States::PLAY) SetState(States::PAUSE);
    dictionary.run(*this, State);
}

void GameManager::SetState(States NextState) {
    if (!setStateGuarded(State, StatePrev, NextState)) return;
    if (qv::Animator* anim = UICanvasAnim.get()) {
        // Asked at each change: the player may have switched calm mode on the pause panel.
        if (anim->hasParameter("calm")) anim->setBool("calm", CalmMode::on());
        anim->setInteger("StateInt", static_cast<int>(NextState));
    }
    switch (NextState) {
        case States::PLAY:
            startRoutine("restoreTimeScale", restoreTimeScale());
            fadeMusic(0.5f);
            break;
        case States::PAUSE:
            // A pull held over the pause would still fire after it, from a finger long gone.
            if (playerGameObject)
                if (auto* puller = playerGameObject->getComponent<JellyObjectPuller>()) puller->CancelPull();
            stopRoutine("restoreTimeScale");
            qv::Time::setTimeScale(0.f);
            fadeMusic(0.1f);
            break;
        case States::GAMEOVER:
            fadeMusic(0.f);
            break;
        case States::BEGIN:
            break;
    }
}

void GameManager::fadeMusic(float level) {
    if (MusicManager* music = MM.get()) music->FadeVolume(level);
}

// A paused game eases back in: 0.01 per frame, then exactly 1.
qv::Routine GameManager::restoreTimeScale() {
    while (qv::Time::timeScale() < 1.f) {
        qv::Time::setTimeScale(qv::Time::timeScale() + 0.01f);
        co_await qv::NextFrame{};
    }
    qv::Time::setTimeScale(1.f);
}

void GameManager::Begin() {
    LevelMaker::Instance()->createLevel();
    Themer::Instance()->ApplyTheme(true);
    playerGameObject = SpawnPlayer();
    if (playerGameObject) playerGameObject->transform().setPosition(kPlayerStart);
    SetState(States::PLAY);
}

qv::GameObject* GameManager::SpawnPlayer() {
    std::string playerName = readSetting(SettingsKeys::PlayerName);
    const qv::GameObject* prefab = qv::Resources::loadTemplate("PlayerPrefab");
    if (!prefab) return nullptr;
    qv::GameObject* clone = qv::instantiate(*prefab);
    if (!clone) return nullptr;
    // A stored name without a texture leaves the jelly without one, as the name asks.
    auto texture = qv::Resources::load<qv::Texture>("flag-png-square-xs", playerName);
    if (auto* renderer = clone->getComponent<qv::MeshRenderer>())
        renderer->material()->setTexture("_MainTex", texture.shared());
    return clone;
}

void GameManager::ResetLevel(float distanceBeforeReset) {
    distanceStorage += distanceBeforeReset;
    LevelMaker::Instance()->RebuildLevel();
    Themer::Instance()->ApplyTheme(false);
}

void GameManager::PauseMethod() {
    if (State == States::PLAY) {
        SetState(States::PAUSE);
    } else if (State == States::PAUSE) {
        SetState(States::PLAY);
    }
}

void GameManager::RestartScene() {
    SceneSwitcher* switcher = SceneSwitcher::Instance();
    switcher->ChangeScene(switcher->sceneName(), qv::Input::mousePosition(), true);
}

void GameManager::RestartScene(qv::Vec3 V3) {
    SceneSwitcher* switcher = SceneSwitcher::Instance();
    switcher->ChangeScene(switcher->sceneName(), toScreenPoint(V3), true);
}

void GameManager::ExitGame(qv::Vec3 V3) { SceneSwitcher::Instance()->GoToMainMenu(toScreenPoint(V3)); }

void GameManager::showAd() {
    // The answer is not needed: without a loaded video nothing happens.
    if (auto* ads = qv::findObjectOfType<AdmobManager>()) {
        ads->ShowRewardBasedVideo();
    } else {
        qv::Log::error("[flow] no AdmobManager in the scene for the bonus video");
    }
}

void GameManager::SetDistance(float d) {
    float total = distanceStorage + d;
    // A run watched again is no game of the player's (it may be another player's): it shows
    // how far it went and keeps, reports and rewards nothing.
    if (RunBook* runs = qv::Engine::current() ? qv::Engine::current()->service<RunBook>() : nullptr;
        runs && runs->level() == RunBook::Level::Watch) {
        if (distanceText) distanceText->text = formatMetres(total) + "m";
        if (ExtraPointsButton) ExtraPointsButton->setActive(false);
        return;
    }
    writeSetting(SettingsKeys::distance, total);
    // A game that ends behind the start reached nothing: it counts as 0 for the record, and a
    // record stored below 0 by an older build is raised to 0.
    const float reached = std::max(total, 0.f);
    // The first game ever has no record yet: its own total is the record, and not a new one,
    // but it is the player's first score and goes on the board like any record.
    const bool firstGame = !qv::Settings::store().hasKey(SettingsKeys::maxDistance.name);
    float record = std::max(readSetting(SettingsKeys::maxDistance, reached), 0.f);
    const bool beaten = reached > record;
    if (beaten) {
        record = reached;
        if (titleText) titleText->text = "New best!";
    }
    if (beaten || firstGame) {
        const auto score = static_cast<std::int64_t>(reached * 100.f);
        if (score > 0) iOSGameCenter::Instance()->ReportScore(score, kLeaderboardId);
    }
    writeSetting(SettingsKeys::maxDistance, record);
    // The record must not wait for the next scene change: a game sent to the background and
    // ended by the system, or killed, would lose it while the leaderboard already holds it.
    qv::Settings::store().save();
    if (distanceText) distanceText->text = formatMetres(total) + "m / <b>" + formatMetres(record) + "m </b>";

    const BonusStep* step = nullptr;
    for (const BonusStep& row : kBonusLadder)
        if (total >= row.minDistance) {
            step = &row;
            break;
        }
    ExtraPointCount = step ? step->points : 0;
    if (ExtraPointCountText) ExtraPointCountText->text = step ? step->text : "+00";
    if (!ExtraPointsButton) return;
    if (step) {
        ExtraPointsButton->setActive(true);
    } else if (auto* button = ExtraPointsButton->getComponent<qv::Button>()) {
        button->setInteractable(false);
    }
}

void GameManager::BonusPoints() {
    qv::Log::info("ExtraPointCount: " + std::to_string(ExtraPointCount));
    PointManager* points = PointManager::Instance();
    points->points(points->points() + ExtraPointCount);
    points->updateDisplayText();
    if (ExtraPointsButton)
        if (auto* button = ExtraPointsButton->getComponent<qv::Button>()) button->setInteractable(false);
    if (ExtraPointCountText) ExtraPointCountText->color = qv::Color::clear();
}
