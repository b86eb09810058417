#pragma once

#include "jelly/JellyObject.h"
#include "platform/math/Vec3.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SteppedPlace.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"
#include "world/displayEffect.h"

#include <vector>

/// The selection screen's full-screen touch region. Dragging scrolls the camera along the
/// row of players (the row follows the finger); letting go picks the jelly nearest to the
/// camera, which the camera then eases to, gives it a push down and shows what the player
/// needs: a select button, a buy button with the price, or the record it waits for. A flick
/// lets the row glide on, slowing down, and the pick comes where it settles. The screen
/// opens on the place picked last, or on the flag the jelly wears when none is stored.
class TouchArea final : public qv::Component, public qv::PointerHandler {
    QV_COMPONENT(TouchArea)
public:
    bool Dragging = false;
    /// Easing rate towards the picked jelly, per second.
    float speed = 1.f;
    qv::Handle<qv::Button> BuyButton;
    qv::Handle<qv::Button> SelectButton;
    qv::Handle<qv::Button> DistanceLock;
    qv::Handle<qv::Text> BuyButtonText;
    qv::Handle<qv::Text> DistanceLockText;
    /// Shows the picked player's country; optional.
    qv::Handle<qv::Text> PlayerNameText;
    /// Shown (with its sound) when a purchase goes through; optional.
    qv::Handle<displayEffect> PurchaseEffect;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    /// A finger that lands while the row glides stops it there.
    void onPointerDown(const qv::UiPointerEvent& e) override;
    void onDrag(const qv::UiPointerEvent& e) override;
    void onPointerUp(const qv::UiPointerEvent& e) override;

    /// The pick: the jelly nearest to the camera becomes the selected player.
    void AfterPointUp();
    /// The buy button's action: asks first (BuyPrompt), then goes through the ad step to the
    /// purchase.
    void BuyAction();
    void showAd();
    /// The purchase itself; refused (logged) when the points do not cover the price.
    void BuyAction_2();
    /// Stores the picked player as the game's and starts the game.
    void SelectAction();

    qv::GameObject* selected() const { return SelectedJellyObject.get(); }
    qv::Vec3 cameraTarget() const { return newCameraPos; }
    bool gliding() const { return glideSpeed != 0.f; }

private:
    struct DragSample {
        float seconds;  // unscaled time of the drag event
        float cameraX;  // where the drag put the camera
    };

    qv::Routine pickAtEndOfFirstFrame();
    void openOnWornFlag();
    void showButtons();
    void hideButtons();
    /// The camera's speed along the row over the last moments of the drag, world units per second.
    float releaseSpeed() const;
    void glide();
    /// Takes the row's jellies as they stand now.
    void findRow();

    qv::Handle<qv::Camera> MainCamera;
    /// The camera eases and glides on physics steps and is drawn between them.
    qv::SteppedPlace cameraPlace;
    std::vector<qv::Handle<JellyObject>> JellyObjects;
    qv::Vec3 newCameraPos{0.f, 0.f, -10.f};
    qv::Handle<qv::GameObject> SelectedJellyObject;
    qv::Handle<qv::Rigidbody2D> selectedBody;
    qv::Vec3 dataPos{-1000.f, -1000.f, -1000.f};
    bool reportedNoJelly = false;
    bool placeStored = false;
    std::vector<DragSample> dragSamples;
    /// World units per second while the row glides after a flick; 0 otherwise.
    float glideSpeed = 0.f;
};
