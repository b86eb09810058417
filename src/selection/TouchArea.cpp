#include "selection/TouchArea.h"

#include "core/FloatText.h"
#include "core/SettingsKeys.h"
#include "flow/SceneSwitcher.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "selection/BuyPrompt.h"
#include "selection/PlayerDataManager.h"
#include "selection/PlayerDisplayName.h"
#include "world/PointManager.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kCameraZ = -10.f;
// Farther than any two things on the screen, so the first jelly always beats it.
constexpr float kNoDistance = 1000000.f;
const qv::Vec2 kPickPush{0.f, -1500.f};
// dataPos x at or below this means the drag has no previous position yet.
constexpr float kNoDragPosition = -1000.f;

// A flick: the finger's speed over its last tenth of a second, as phones measure it, at a
// row-and-a-half of flags per second or more (one flag every 2 m) lets the row glide on.
constexpr float kVelocitySeconds = 0.1f;
constexpr float kFlickSpeed = 3.f;
// The glide slows as a phone's lists do (its speed falls by e in half a second) and hands over
// to the pick's easing once it is slower than that easing would start.
constexpr float kGlideSlowdownSeconds = 0.5f;
constexpr float kSettleSpeed = 1.f;
// A jittery last event must not throw the row dozens of flags away: a dozen at the most.
constexpr float kMaxGlideSpeed = 50.f;

void show(qv::Button* button, bool on) {
    if (button) button->gameObject().setActive(on);
}
void setText(qv::Text* label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void TouchArea::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "Dragging", Dragging);
    qv::field(v, "speed", speed);
    qv::field(v, "BuyButton", BuyButton);
    qv::field(v, "SelectButton", SelectButton);
    qv::field(v, "DistanceLock", DistanceLock);
    qv::field(v, "BuyButtonText", BuyButtonText);
    qv::field(v, "DistanceLockText", DistanceLockText);
    qv::field(v, "PlayerNameText", PlayerNameText);
    qv::field(v, "PurchaseEffect", PurchaseEffect);
}

void TouchArea::awake() {
    MainCamera = qv::Camera::main();
    findRow();
    // The screen reopens on the player picked last.
    placeStored = qv::Settings::store().hasKey(SettingsKeys::cameraX.name);
    newCameraPos = {readSetting(SettingsKeys::cameraX), 0.f, kCameraZ};
    if (MainCamera) MainCamera->transform().setPosition(newCameraPos);
}

void TouchArea::start() {
    if (!placeStored) openOnWornFlag();
    startRoutine("pickAtEndOfFirstFrame", pickAtEndOfFirstFrame());
}

// The first visit opens where the player already is, not dozens of flags away from it. The
// row is built in the start pass before this one (the scene lists it first), so its jellies
// stand in their places by now.
void TouchArea::openOnWornFlag() {
    const std::string worn = readSetting(SettingsKeys::PlayerName);
    for (JellyObject* jelly : qv::findObjectsOfType<JellyObject>()) {
        if (jelly->name() != worn) continue;
        newCameraPos.x = jelly->transform().position().x;
        if (MainCamera) MainCamera->transform().setPosition(newCameraPos);
        return;
    }
}

qv::Routine TouchArea::pickAtEndOfFirstFrame() {
    // The row is built before the first frame and its players read their locks then.
    co_await qv::WaitForEndOfFrame{};
    // Makes a first pick without any touch, so the screen opens with a selected player and
    // matching buttons.
    AfterPointUp();
}

void TouchArea::fixedUpdate() {
    if (!MainCamera) {
        glideSpeed = 0.f;
        return;
    }
    // A finger on the row holds the camera where the drag put it; a flick glides on from there.
    if (Dragging && !gliding()) return;
    qv::Transform& cam = MainCamera->transform();
    cameraPlace.beginStep(cam);
    if (gliding())
        glide();
    else
        cam.setPosition(qv::mathf::lerp(cam.position(), newCameraPos, qv::Time::fixedDeltaTime() * speed));
    cameraPlace.endStep(cam);
}

void TouchArea::lateUpdate() {
    if (MainCamera) cameraPlace.draw(MainCamera->transform());
}

void TouchArea::glide() {
    qv::Transform& cam = MainCamera->transform();
    const float dt = qv::Time::fixedDeltaTime();
    qv::Vec3 at = cam.position();
    at.x += glideSpeed * dt;
    cam.setPosition(at);
    glideSpeed *= std::exp(-dt / kGlideSlowdownSeconds);
    // Past either end of the row there is nothing to glide to: the pick there eases back.
    float first = at.x, last = at.x;
    for (const auto& jelly : JellyObjects) {
        if (!jelly) continue;
        first = std::min(first, jelly->transform().position().x);
        last = std::max(last, jelly->transform().position().x);
    }
    if (std::abs(glideSpeed) < kSettleSpeed || at.x <= first || at.x >= last) AfterPointUp();
}

void TouchArea::onPointerDown(const qv::UiPointerEvent&) {
    // Caught mid-glide, the row stays under the finger: a drag goes on from here, a lift picks here.
    glideSpeed = 0.f;
    if (MainCamera) cameraPlace.hold(MainCamera->transform());
}

void TouchArea::onDrag(const qv::UiPointerEvent& e) {
    Dragging = true;
    glideSpeed = 0.f;
    if (!MainCamera) return;
    qv::Transform& cam = MainCamera->transform();
    qv::Vec3 at = cam.position();
    qv::Vec3 p{e.position.x, e.position.y, 0.f};
    float x = at.x;
    if (dataPos.x > kNoDragPosition)
        x += (MainCamera->screenToWorldPoint(dataPos) - MainCamera->screenToWorldPoint(p)).x;
    cam.setPosition({x, at.y, at.z});
    cameraPlace.hold(cam);
    dataPos = p;
    const float now = qv::Time::unscaledTime();
    std::erase_if(dragSamples, [now](const DragSample& s) { return now - s.seconds > kVelocitySeconds; });
    dragSamples.push_back({now, x});
}

float TouchArea::releaseSpeed() const {
    if (!MainCamera || dragSamples.empty()) return 0.f;
    // Measured up to the lift, so a finger that stopped before letting go throws nothing.
    const float now = qv::Time::unscaledTime();
    const DragSample* oldest = nullptr;
    for (const DragSample& s : dragSamples)
        if (now - s.seconds <= kVelocitySeconds) {
            oldest = &s;
            break;
        }
    if (!oldest || now <= oldest->seconds) return 0.f;
    const float moved = MainCamera->transform().position().x - oldest->cameraX;
    return std::clamp(moved / (now - oldest->seconds), -kMaxGlideSpeed, kMaxGlideSpeed);
}

void TouchArea::onPointerUp(const qv::UiPointerEvent&) {
    qv::Log::info("OnPointerUp");
    const float flung = releaseSpeed();
    dragSamples.clear();
    if (Dragging && std::abs(flung) >= kFlickSpeed) {
        // The pick waits for the glide to settle; the next drag starts afresh. Until then
        // there is no player to buy or select: the buttons would act on one left behind.
        glideSpeed = flung;
        // The glide stops at the row's ends, and the row is built over the screen's first
        // frames: the list taken at the first pick may hold only its first jellies.
        findRow();
        dataPos = {kNoDragPosition, kNoDragPosition, kNoDragPosition};
        hideButtons();
        return;
    }
    AfterPointUp();
}

void TouchArea::findRow() {
    JellyObjects.clear();
    for (JellyObject* jelly : qv::findObjectsOfType<JellyObject>()) JellyObjects.emplace_back(jelly);
}

void TouchArea::AfterPointUp() {
    findRow();

    qv::Vec3 cam = MainCamera ? MainCamera->transform().position() : newCameraPos;
    float best = kNoDistance;
    bool picked = false;
    for (const auto& jelly : JellyObjects) {
        if (!jelly) continue;
        qv::Vec3 at = jelly->transform().position();
        float d = qv::Vec3::distance(cam, at);
        if (d < best) {
            newCameraPos = {at.x, cam.y, kCameraZ};
            SelectedJellyObject = &jelly->gameObject();
            selectedBody = jelly->gameObject().getComponent<qv::Rigidbody2D>();
            writeSetting(SettingsKeys::cameraX, newCameraPos.x);
            best = d;
            picked = true;
        }
    }
    if (picked && selectedBody) selectedBody->addForce(kPickPush);
    Dragging = false;
    glideSpeed = 0.f;
    dragSamples.clear();
    dataPos = {kNoDragPosition, kNoDragPosition, kNoDragPosition};

    if (!SelectedJellyObject) {
        // An empty catalogue: nothing to offer, and nothing a button could act on.
        if (!reportedNoJelly) qv::Log::info("[selection] no player in the scene to select");
        reportedNoJelly = true;
        hideButtons();
        setText(PlayerNameText.get(), "");
        return;
    }
    qv::Log::info(SelectedJellyObject->name());
    showButtons();
}

void TouchArea::hideButtons() {
    show(SelectButton.get(), false);
    show(BuyButton.get(), false);
    show(DistanceLock.get(), false);
}

void TouchArea::showButtons() {
    auto* data = SelectedJellyObject->getComponent<PlayerDataManager>();
    if (!data) {
        hideButtons();
        setText(PlayerNameText.get(), "");
        return;
    }
    setText(PlayerNameText.get(), playerDisplayName(data->key));
    // The record a player asks for holds it back whether or not it is bought, the one the game
    // starts with included; the price is asked only once the record is there.
    bool distance = data->minDistanceLock;
    bool price = !distance && data->Locked;
    show(DistanceLock.get(), distance);
    show(BuyButton.get(), price);
    show(SelectButton.get(), !distance && !price);
    if (distance) setText(DistanceLockText.get(), ">" + floatText(data->minDistance) + "m");
    setText(BuyButtonText.get(), "-" + std::to_string(data->Cost));
    if (price && BuyButton) BuyButton->setInteractable(PointManager::Instance()->points() >= data->Cost);
}

void TouchArea::BuyAction() {
    auto* data = SelectedJellyObject ? SelectedJellyObject->getComponent<PlayerDataManager>() : nullptr;
    if (!data) return;
    qv::Handle<TouchArea> self = this;
    BuyPrompt::ask(playerDisplayName(data->key), data->Cost, [self] {
        if (self) self->showAd();
    });
}

void TouchArea::showAd() {
    qv::Log::info("No Ad Support");
    BuyAction_2();
}

void TouchArea::BuyAction_2() {
    auto* data = SelectedJellyObject ? SelectedJellyObject->getComponent<PlayerDataManager>() : nullptr;
    if (!data) return;
    PointManager* points = PointManager::Instance();
    // The button's state is the only check before this; a stale or scripted press must not
    // hand out a player the points do not cover.
    if (points->points() < data->Cost) {
        qv::Log::info("[selection] " + data->key + " costs " + std::to_string(data->Cost) + ", points " +
                      std::to_string(points->points()) + ": not bought");
        return;
    }
    data->Unlock();
    points->points(points->points() - data->Cost);
    points->updateDisplayText(0.f);
    if (PurchaseEffect) PurchaseEffect->SpawnEffect();
    AfterPointUp();
}

void TouchArea::SelectAction() {
    if (!SelectedJellyObject) return;
    // Stored before the scene change, so the choice is already in the settings when the game scene
    // is requested.
    writeSetting(SettingsKeys::PlayerName, SelectedJellyObject->name());
    SceneSwitcher::Instance()->ChangeScene("Game");
}
