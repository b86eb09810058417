/*
 * Runs the selection screen as a loop of drag, release and pick. A drag moves the camera directly;
 * a release runs AfterPointUp, which chooses the nearest jelly, stores its x for the next visit,
 * sets the easing target and refreshes the buttons from that jelly's PlayerDataManager. The same
 * pick runs once after the first frame and again after a purchase, so the buttons are refreshed
 * from one place. Buying and selecting both act on the jelly that the last pick left selected.
 */
#include "selection/TouchArea.h"

#include "core/FloatText.h"
#include "core/SettingsKeys.h"
#include "flow/SceneSwitcher.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "selection/PlayerDataManager.h"
#include "selection/PlayerDisplayName.h"
#include "world/PointManager.h"

namespace {
constexpr float kCameraZ = -10.f;
// Farther than any two things on the screen, so the first jelly always beats it.
constexpr float kNoDistance = 1000000.f;
const qv::Vec2 kPickPush{0.f, -1500.f};
// dataPos x at or below this means the drag has no previous position yet.
constexpr float kNoDragPosition = -1000.f;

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
}

void TouchArea::awake() {
    MainCamera = qv::Camera::main();
    JellyObjects.clear();
    for (JellyObject* jelly : qv::findObjectsOfType<JellyObject>()) JellyObjects.emplace_back(jelly);
    // The screen reopens on the player picked last.
    newCameraPos = {readSetting(SettingsKeys::cameraX), 0.f, kCameraZ};
    if (MainCamera) MainCamera->transform().setPosition(newCameraPos);
}

void TouchArea::start() { startRoutine("pickAtEndOfFirstFrame", pickAtEndOfFirstFrame()); }

qv::Routine TouchArea::pickAtEndOfFirstFrame() {
    // The row is built before the first frame and its players read their locks then.
    co_await qv::WaitForEndOfFrame{};
    // Makes a first pick without any touch, so the screen opens with a selected player and
    // matching buttons.
    AfterPointUp();
}

void TouchArea::fixedUpdate() {
    // During a drag the finger owns the camera; easing here would pull it back towards the last
    // pick.
    if (Dragging || !MainCamera) return;
    qv::Transform& cam = MainCamera->transform();
    // Covers a share of the remaining gap per step: at speed 1 and a 0.02 s step that is 2%, so
    // the camera slows as it arrives.
    cam.setPosition(qv::mathf::lerp(cam.position(), newCameraPos, qv::Time::fixedDeltaTime() * speed));
}

void TouchArea::onDrag(const qv::UiPointerEvent& e) {
    Dragging = true;
    if (!MainCamera) return;
    qv::Transform& cam = MainCamera->transform();
    qv::Vec3 at = cam.position();
    qv::Vec3 p{e.position.x, e.position.y, 0.f};
    float x = at.x;
    // The first event of a drag only records its position. Later ones convert both points with the
    // camera still unmoved, so the difference is the finger's travel alone; moving right makes it
    // negative and shifts the camera left.
    if (dataPos.x > kNoDragPosition)
        x += (MainCamera->screenToWorldPoint(dataPos) - MainCamera->screenToWorldPoint(p)).x;
    cam.setPosition({x, at.y, at.z});
    dataPos = p;
}

void TouchArea::onPointerUp(const qv::UiPointerEvent&) {
    qv::Log::info("OnPointerUp");
    AfterPointUp();
}

void TouchArea::AfterPointUp() {
    // Gathered afresh because the list from awake predates the clones that ArrangePlayers creates
    // in its start.
    JellyObjects.clear();
    for (JellyObject* jelly : qv::findObjectsOfType<JellyObject>()) JellyObjects.emplace_back(jelly);

    qv::Vec3 cam = MainCamera ? MainCamera->transform().position() : newCameraPos;
    float best = kNoDistance;
    bool picked = false;
    for (const auto& jelly : JellyObjects) {
        if (!jelly) continue;
        qv::Vec3 at = jelly->transform().position();
        float d = qv::Vec3::distance(cam, at);
        // The comparison is strict, so of two equally near jellies the first one found stays
        // picked. The assignments below run for each improvement, and the last of them belongs to
        // the winner, including the stored camera x.
        if (d < best) {
            newCameraPos = {at.x, cam.y, kCameraZ};
            SelectedJellyObject = &jelly->gameObject();
            selectedBody = jelly->gameObject().getComponent<qv::Rigidbody2D>();
            writeSetting(SettingsKeys::cameraX, newCameraPos.x);
            best = d;
            picked = true;
        }
    }
    // Only a pick made in this call gets the push; a selection kept from earlier does not.
    if (picked && selectedBody) selectedBody->addForce(kPickPush);
    Dragging = false;
    // Back to the marker for no previous position. Otherwise the next drag would start by jumping
    // the camera across the gap between the old release and the new touch.
    dataPos = {kNoDragPosition, kNoDragPosition, kNoDragPosition};

    // Reached with an older selection too: if this pass found nothing but that jelly still exists,
    // it stays selected and its buttons are shown.
    if (!SelectedJellyObject) {
        // An empty catalogue: nothing to offer, and nothing a button could act on.
        if (!reportedNoJelly) qv::Log::info("[selection] no player in the scene to select");
        reportedNoJelly = true;
        hideButtons();
        return;
    }
    qv::Log::info(SelectedJellyObject->name());
    showButtons();
}

void TouchArea::hideButtons() {
    show(SelectButton.get(), false);
    show(BuyButton.get(), false);
    show(DistanceLock.get(), false);
    setText(PlayerNameText.get(), "");
}

void TouchArea::showButtons() {
    auto* data = SelectedJellyObject->getComponent<PlayerDataManager>();
    if (!data) {
        hideButtons();
        return;
    }
    setText(PlayerNameText.get(), playerDisplayName(data->key));
    bool distance = data->minDistanceLock;
    // The record lock hides the price lock, so exactly one of the three buttons is wanted. With a
    // record of 35, a minDistance of 50 and Locked true, only DistanceLock shows; once the record
    // suffices, the buy button takes its place.
    bool price = !distance && data->Locked;
    show(DistanceLock.get(), distance);
    show(BuyButton.get(), price);
    show(SelectButton.get(), !distance && !price);
    if (distance) setText(DistanceLockText.get(), ">" + floatText(data->minDistance) + "m");
    setText(BuyButtonText.get(), "-" + std::to_string(data->Cost));
    // Having exactly the price is enough, matching the check in BuyAction_2.
    if (price && BuyButton) BuyButton->setInteractable(PointManager::Instance()->points() >= data->Cost);
}

void TouchArea::BuyAction() { showAd(); }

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
    // Unlock comes before AfterPointUp, whose button refresh reads Locked and so swaps the buy
    // button for the select one. That pick starts from the camera's current position.
    data->Unlock();
    points->points(points->points() - data->Cost);
    points->updateDisplayText(0.f);
    AfterPointUp();
}

void TouchArea::SelectAction() {
    if (!SelectedJellyObject) return;
    // Stored before the scene change, so the choice is already in the settings when the game scene
    // is requested.
    writeSetting(SettingsKeys::PlayerName, SelectedJellyObject->name());
    SceneSwitcher::Instance()->ChangeScene("Game");
}
