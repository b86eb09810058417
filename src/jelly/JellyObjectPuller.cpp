#include "jelly/JellyObjectPuller.h"

#include "core/SettingsKeys.h"
#include "jelly/JellyObject.h"
#include "jelly/TouchOnUI.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace {
// A jump that just left the ground may still be fired this long afterwards.
constexpr float kCoyoteSeconds = 0.5f;

enum TouchPhaseCode : int { kPressed = 0, kHeld = 1, kReleased = 2 };

int phaseCode(qv::TouchPhase phase) {
    switch (phase) {
        case qv::TouchPhase::Began: return kPressed;
        case qv::TouchPhase::Moved:
        case qv::TouchPhase::Stationary: return kHeld;
        case qv::TouchPhase::Ended:
        case qv::TouchPhase::Canceled: return kReleased;
    }
    return kHeld;
}
}  // namespace

void JellyObjectPuller::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "PullerLinePrefab", PullerLinePrefab);
    qv::field(v, "pullLineColorType", pullLineColorType, {"JellysColor", "CustomColor"});
    qv::field(v, "PullLineCustomColor", PullLineCustomColor);
    qv::field(v, "Zoffset", Zoffset);
    qv::field(v, "forceMultiplier", forceMultiplier);
    qv::field(v, "maxPullDistance", maxPullDistance);
    qv::field(v, "pullingTimeScale", pullingTimeScale);
    qv::field(v, "mustTouchOn", mustTouchOn);
    qv::field(v, "AllowOnlyOnGroundOrStuck", AllowOnlyOnGroundOrStuck);
    qv::field(v, "aimLean", aimLean);
}

void JellyObjectPuller::awake() {
    fms.add(States::IDLE, &JellyObjectPuller::Idle);
    fms.add(States::PULLING, &JellyObjectPuller::pulling);
    fms.add(States::RELEASE, &JellyObjectPuller::release);
    ZOSV3 = {0.f, 0.f, Zoffset};
    if (PullerLinePrefab) {
        pullerLine = qv::instantiate(*PullerLinePrefab.get(), transform().position() + ZOSV3);
        if (pullerLine) PLLR = pullerLine->getComponent<qv::LineRenderer>();
    }
    if (!PLLR) qv::Log::error("[jelly] " + name() + ": no pull line (PullerLinePrefab must be a template with a LineRenderer)");
    SyncColor();
    showLine(false);
    jos = gameObject().getComponent<JellyObjectSticky>();
    RB2D = gameObject().getComponent<qv::Rigidbody2D>();
    joc = gameObject().getComponent<JellyObjectCollision_Custom>();
    // The reference points do the colliding; the centre only senses trigger regions.
    if (auto* centre = gameObject().getComponent<qv::CircleCollider2D>()) centre->setIsTrigger(true);
}

void JellyObjectPuller::update() {
    // Someone else changed the time scale (a pause, the ramp after it): the slow motion is no
    // longer this puller's, and the gate below applies to it as to any other time scale.
    if (holdsSlowMotion && qv::Time::timeScale() != pullingTimeScale) holdsSlowMotion = false;
    if (qv::Time::timeScale() != 1.f && !holdsSlowMotion) return;
    readInput();
    fms.run(*this, State);
}

void JellyObjectPuller::onDisable() {
    if (!holdsSlowMotion) return;
    holdsSlowMotion = false;
    showLine(false);
    qv::Time::setTimeScale(1.f);
}

void JellyObjectPuller::readInput() {
    // Phones read only the first touch. Any other device with a touch screen (a browser on a
    // phone, a touch laptop) reads a finger the same way while one is down, and the mouse
    // otherwise, so both keep working there.
    const bool phone = platform == qv::RuntimePlatform::Android || platform == qv::RuntimePlatform::IPhonePlayer;
    if (phone || qv::Application::hasTouchScreen()) {
        if (qv::Input::touchCount() > 0) {
            const qv::Touch touch = qv::Input::getTouch(0);
            processTouch({touch.position.x, touch.position.y, 0.f}, phaseCode(touch.phase));
            return;
        }
        if (phone) return;
    }
    if (qv::Input::getMouseButtonDown(0)) {
        processTouch(qv::Input::mousePosition(), kPressed);
    } else if (qv::Input::getMouseButton(0)) {
        processTouch(qv::Input::mousePosition(), kHeld);
    } else if (qv::Input::getMouseButtonUp(0)) {
        processTouch(qv::Input::mousePosition(), kReleased);
    }
}

// A finger covers about 40 independent pixels and hides what it presses: on a phone a press
// that far from the drawn centre is meant for the jelly, however small the jelly is drawn.
// (Presses on the controls never come here: the user interface takes them.) A mouse pointer
// is exact, and a desktop window reports no independent pixels: there the collider decides.
namespace {
constexpr float kFingerReachPoints = 24.f;

// On a phone the world is drawn close (PhoneFraming), so the world's full pull would run from
// the resting jelly off the bottom of the screen, into the phone's own swipe zone. There the
// full strength comes at this many independent pixels from the centre: the same launches for a
// shorter reach of the thumb.
constexpr float kFullPullPoints = 90.f;

float pullPerReachOn(const qv::Camera& camera, float maxPull) {
    if (!qv::Screen::phoneSized() || !(maxPull > 0.f)) return 1.f;
    const float fullReach = kFullPullPoints * qv::Screen::pixelRatio() / camera.pixelsPerUnit();
    return fullReach < maxPull ? maxPull / fullReach : 1.f;
}

bool withinFingerReach(qv::Vec3 pos, const qv::Camera& camera, qv::Vec3 centre) {
    const float pixelRatio = qv::Screen::pixelRatio();
    if (pixelRatio <= 0.f) return false;
    const qv::Vec3 c = camera.worldToScreenPoint(centre);
    return std::hypot(pos.x - c.x, pos.y - c.y) <= kFingerReachPoints * pixelRatio;
}
}  // namespace

void JellyObjectPuller::processTouch(qv::Vec3 pos, int phase) {
    if (State == States::IDLE && AllowOnlyOnGroundOrStuck) {
        const bool onGround = joc && joc->isOnGround();
        const bool justLeft = joc && qv::Time::time() - joc->lastOnGroundTime < kCoyoteSeconds;
        const bool stuck = jos && jos->enabled() && jos->isStuck();
        if (!onGround && !justLeft && !stuck) return;
    }
    qv::Camera* camera = qv::Camera::main();
    if (!camera) return;
    const qv::Vec3 w = camera->screenToWorldPoint(pos);
    // The simulated centre, not the drawn one (up to a step behind while it moves), so a pull
    // launches the same however the frames fall between physics steps.
    const qv::Vec3 centre = RB2D ? qv::Vec3{RB2D->position().x, RB2D->position().y, 0.f} : transform().position();
    pullPerReach = pullPerReachOn(*camera, maxPullDistance);
    const float dist =
        qv::mathf::clamp(qv::Vec3::distance({w.x, w.y, 0.f}, centre) * pullPerReach, 0.f, maxPullDistance);
    // Measured from straight up, clockwise: the finger exactly on the centre gives up, length 0.
    const float a = std::atan2(w.x - centre.x, w.y - centre.y) * 57.29578f * 0.017453292f;
    pullPoint = qv::Vec3{std::sin(a), std::cos(a), 0.f} * dist;

    if (mustTouchOn) {
        if (phase == kPressed && (qv::Physics2D::overlapPointFirst({w.x, w.y}) || withinFingerReach(pos, *camera, centre)))
            SetState(States::PULLING);
    } else if (!TouchOnUI::isTouchOnUI && phase == kPressed && State == States::IDLE) {
        SetState(States::PULLING);
    }

    if (State != States::PULLING) return;
    if (phase == kReleased && releasedOnJelly({w.x, w.y})) {
        CancelPull();
        return;
    }
    if (phase == kReleased) {
        // A jelly stuck to a wall is frozen: free it before the launch moves it.
        if (jos) jos->unStick();
        SetState(States::RELEASE);
    } else if (phase == kHeld) {
        SetState(States::PULLING);
    }
}

void JellyObjectPuller::SetState(States NextState) {
    if (!setStateGuarded(State, prevState, NextState)) return;
    switch (NextState) {
        case States::RELEASE:
            if (auto* jelly = gameObject().getComponent<JellyObject>()) {
                jelly->allVelocityZero();
                jelly->Push(launchForce());
            } else if (RB2D) {
                RB2D->addForce(launchForce());
            }
            holdsSlowMotion = false;
            qv::Time::setTimeScale(1.f);
            break;
        case States::PULLING:
            showLine(true);
            holdsSlowMotion = true;
            qv::Time::setTimeScale(pullingTimeScale);
            break;
        case States::IDLE:
            showLine(false);
            holdsSlowMotion = false;
            qv::Time::setTimeScale(1.f);
            break;
    }
}

// Per physics step, as a force lasts one step: while time is slowed there are fewer of them.
void JellyObjectPuller::fixedUpdate() {
    if (State != States::PULLING || !(aimLean > 0.f) || !(maxPullDistance > 0.f)) return;
    auto* jelly = gameObject().getComponent<JellyObject>();
    const qv::Vec2 pull{pullPoint.x, pullPoint.y};
    if (jelly) jelly->Lean(pull, aimLean * std::min(1.f, pull.magnitude() / maxPullDistance));
}

void JellyObjectPuller::placeLine() {
    if (pullerLine) pullerLine->transform().setPosition(transform().position() + ZOSV3);
}

void JellyObjectPuller::showLine(bool on) {
    if (PLLR) PLLR->setEnabled(on);
}

void JellyObjectPuller::Idle() { placeLine(); }

void JellyObjectPuller::pulling() {
    placeLine();
    if (!PLLR) return;
    const int n = PLLR->positionCount();
    // Points are local to the line object; the last one stops short of the finger by one step
    // (the finger's reach is the pull itself except on a phone).
    const qv::Vec3 reach = pullPoint * (1.f / pullPerReach);
    for (int index = 0; index < n; ++index)
        PLLR->setPosition(index, qv::mathf::lerp(qv::Vec3{}, reach, static_cast<float>(index) / static_cast<float>(n)));
}

void JellyObjectPuller::release() {
    placeLine();
    SetState(States::IDLE);
}

void JellyObjectPuller::SyncColor() {
    if (!PLLR) return;
    qv::Color colour = PullLineCustomColor;
    if (pullLineColorType == PullLineColorTypes::JellysColor) {
        auto* renderer = gameObject().getComponent<qv::MeshRenderer>();
        colour = renderer && renderer->sharedMaterial() ? renderer->sharedMaterial()->getColor("_Color") : qv::Color::white();
    }
    PLLR->material()->setColor("_Color", colour);
}

// With the setting on, a finger brought back on to the jelly and lifted there drops the pull.
bool JellyObjectPuller::releasedOnJelly(qv::Vec2 world) const {
    if (readSetting(SettingsKeys::dragCancel) != 1) return false;
    auto* centre = gameObject().getComponent<qv::CircleCollider2D>();
    const float radius = centre ? centre->radius() * transform().lossyScale().x : 0.5f;
    const qv::Vec2 at = RB2D ? RB2D->position() : transform().position().xy();
    return qv::Vec2::distance(world, at) <= radius;
}

void JellyObjectPuller::CancelPull() {
    if (State == States::PULLING) SetState(States::IDLE);
}

void JellyObjectPuller::Resize(float Width) {
    if (PLLR) PLLR->widthMultiplier = Width * 0.75f;
}
