#pragma once

#include "core/StateTable.h"
#include "jelly/JellyObjectCollision_Custom.h"
#include "jelly/JellyObjectSticky.h"
#include "jelly/JellyResizeListener.h"
#include "platform/content/TemplateRef.h"
#include "platform/input/Application.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

/// The slingshot: press (on the jelly, by default), drag away and let go. While the finger
/// is down the game runs in slow motion and a line points from the jelly towards the finger;
/// on release the jelly is stopped dead and pushed the opposite way with a force growing
/// with the drag. By default a pull starts only on the ground, just after leaving it, or
/// while stuck to a wall.
class JellyObjectPuller final : public qv::Component, public JellyResizeListener {
    QV_COMPONENT(JellyObjectPuller)

public:
    enum class States : int { IDLE = 0, PULLING = 1, RELEASE = 2 };
    enum class PullLineColorTypes : int { JellysColor = 0, CustomColor = 1 };

private:
    qv::RuntimePlatform platform = qv::Application::platform();

public:
    States prevState = States::IDLE;
    States State = States::RELEASE;

protected:
    StateTable<JellyObjectPuller, States> fms;

public:
    /// Its clone must carry a LineRenderer drawn in the object's local space.
    qv::TemplateRef PullerLinePrefab;
    PullLineColorTypes pullLineColorType = PullLineColorTypes::JellysColor;
    qv::Color PullLineCustomColor{0.f, 0.f, 0.f, 0.f};
    /// Depth of the line object in front of (negative) or behind the jelly.
    float Zoffset = 0.f;

private:
    qv::Vec3 ZOSV3;
    qv::Handle<qv::GameObject> pullerLine;
    qv::Handle<qv::LineRenderer> PLLR;
    /// From the jelly's centre towards the finger, at most maxPullDistance long (world units).
    qv::Vec3 pullPoint;
    /// World units of pull per world unit of the finger's reach: above 1 on a phone only.
    float pullPerReach = 1.f;

public:
    /// Force per world unit of pull.
    float forceMultiplier = 1000.f;
    float maxPullDistance = 5.f;

private:
    qv::Handle<qv::Rigidbody2D> RB2D;
    qv::Handle<JellyObjectSticky> jos;

public:
    float pullingTimeScale = 0.25f;
    /// A pull starts only on a press over a collider (the jelly's own trigger counts).
    bool mustTouchOn = true;

private:
    qv::Handle<JellyObjectCollision_Custom> joc;

public:
    bool AllowOnlyOnGroundOrStuck = true;
    /// While pulling, the jelly leans and stretches towards the finger: the points facing it
    /// are drawn out by up to this many newtons at a full pull, less for a shorter one.
    float aimLean = 0.f;

    /// One input event: pos in screen pixels (z = 0); phase 0 pressed, 1 held, 2 released.
    void processTouch(qv::Vec3 pos, int phase);
    void SetState(States NextState);
    void Idle();
    void pulling();
    void release();
    void SyncColor();
    /// Follows the jelly's size: the line's width multiplier becomes Width × 0.75.
    void Resize(float Width) override;
    /// Drops a pull in progress without a launch: the line goes and the time scale is 1 again.
    void CancelPull();
    /// The force a release now would give the central body (newtons, for one physics step).
    qv::Vec2 launchForce() const { return qv::Vec2{pullPoint.x, pullPoint.y} * -forceMultiplier; }

    /// The pull vector of the last event that passed the start gate.
    qv::Vec3 currentPullPoint() const { return pullPoint; }
    /// The clone of PullerLinePrefab, or null.
    qv::GameObject* lineObject() const { return pullerLine.get(); }

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void update() override;
    void fixedUpdate() override;
    /// Switched off mid-pull (the jelly died in slow motion): gives the time scale back and
    /// hides the line, which nothing else would do.
    void onDisable() override;

private:
    void readInput();
    void placeLine();
    void showLine(bool on);
    bool releasedOnJelly(qv::Vec2 world) const;

    // The pull itself slows the game down to pullingTimeScale; without this the time-scale
    // gate in update() would stop reading input and the pull could never be released.
    bool holdsSlowMotion = false;
};
