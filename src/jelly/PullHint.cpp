#include "jelly/PullHint.h"

#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "jelly/JellyObjectCollision_Custom.h"
#include "jelly/JellyObjectPuller.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/services/OverlayParts.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {
// One showing: press (0.35 s), drag back (1 s), hold (0.35 s), gone (0.5 s).
constexpr float kPress = 0.35f, kDrag = 1.f, kHold = 0.35f, kCycle = 2.2f;
// The drag runs down and to the left, as a throw forwards and up is pulled (reference pixels).
const qv::Vec2 kDragBack{-230.f, -190.f};
constexpr int kTrailDots = 5;
constexpr float kRestingSpeed = 0.3f;  // metres per second
constexpr float kFinger = 96.f;
constexpr float kTextMargin = 24.f;  // reference pixels between the line and the screen's side
constexpr qv::Color kFingerColor{1.f, 1.f, 1.f, 0.9f};
constexpr qv::Color kRingColor = qv::Color::bytes(60, 42, 92, 200);
constexpr qv::Color kTextColor = qv::Color::white();
constexpr qv::Color kTextOutline = qv::Color::bytes(60, 42, 92, 230);
// Below the pause panel and the game-over panel, above the world.
constexpr int kSortingOrder = 5;

// A corner radius of half the size turns the square into a circle. It is no raycast target, so the
// drawing does not catch the press it invites.
qv::GameObject* dot(qv::GameObject& parent, const char* name, float size, qv::Color colour) {
    qv::GameObject* o = qv::OverlayParts::element(name, parent, {0.f, 0.f}, {}, {size, size});
    auto* image = o->addComponent<qv::Image>();
    image->color = colour;
    image->shape = qv::Image::Shape::RoundedRect;
    image->cornerRadius = size * 0.5f;
    image->gloss = false;
    image->raycastTarget = false;
    return o;
}

// Null when the manager, the player or its puller is missing; update then treats the hint as not
// showable.
JellyObjectPuller* pullerOf(GameManager* manager) {
    qv::GameObject* player = manager ? manager->player() : nullptr;
    return player ? player->getComponent<JellyObjectPuller>() : nullptr;
}
}  // namespace

void PullHint::start() {
    if (readSetting(SettingsKeys::pullHintDone) == 1) qv::destroy(this);
}

// The overlay is built as a root of its own, so it has to be destroyed explicitly along with this
// component.
void PullHint::onDestroy() {
    if (qv::GameObject* o = overlay_.get()) qv::destroy(o);
}

void PullHint::update() {
    GameManager* manager = GameManager::Instance();
    JellyObjectPuller* puller = pullerOf(manager);
    // Tested before the showing conditions because a pull slows the game, which would count as not
    // showing. A pull made while the hint is hidden therefore retires it too.
    if (puller && puller->State == JellyObjectPuller::States::PULLING) {
        writeSetting(SettingsKeys::pullHintDone, 1);
        qv::Settings::store().save();
        qv::destroy(this);
        return;
    }
    // Shown only while it can be followed: the game running and the jelly resting on the ground.
    auto* contacts = puller ? puller->gameObject().getComponent<JellyObjectCollision_Custom>() : nullptr;
    auto* body = puller ? puller->gameObject().getComponent<qv::Rigidbody2D>() : nullptr;
    // The time scale must be exactly 1, so slow motion hides the hint as well.
    const bool showing = manager && manager->State == GameManager::States::PLAY && qv::Time::timeScale() == 1.f &&
                         contacts && contacts->isOnGround() && body && body->velocity().magnitude() < kRestingSpeed;
    if (!showing) {
        if (qv::GameObject* o = overlay_.get()) qv::destroy(o);
        overlay_ = nullptr;
        // The next showing starts from the press instead of halfway through a drag.
        clock_ = 0.f;
        return;
    }
    if (!overlay_) build();
    clock_ += qv::Time::unscaledDeltaTime();
    // Wraps the clock into one cycle: 5.0 s gives 5.0 - 2 × 2.2 = 0.6 s, a quarter of the way
    // through the drag.
    place(std::fmod(clock_, kCycle));
}

void PullHint::build() {
    qv::GameObject* root = qv::OverlayParts::root(kObjectName, kSortingOrder);
    overlay_ = root;
    // Entries from an earlier showing must go, since place spaces the dots by the size of this
    // list.
    trail_.clear();
    for (int i = 0; i < kTrailDots; ++i) trail_.emplace_back(dot(*root, "Trail", 26.f, kFingerColor));
    qv::GameObject* ring = dot(*root, "Finger", kFinger + 12.f, kRingColor);
    // The tip is a child of the ring, so place moves only the ring; the centred anchors below keep
    // the tip in its middle.
    qv::GameObject* tip = dot(*ring, "Tip", kFinger, kFingerColor);
    auto* tipRect = tip->getComponent<qv::RectTransform>();
    tipRect->anchorMin = tipRect->anchorMax = {0.5f, 0.5f};
    finger_ = ring;
    ring_ = ring->getComponent<qv::Image>();
    tip_ = tip->getComponent<qv::Image>();
    qv::Text* text = qv::OverlayParts::label(*root, kText, {}, {900.f, 90.f}, 52, kTextColor, qv::Text::FontStyle::Bold);
    text->outlineColor = kTextOutline;
    text->outlineWidth = 5.f;
    auto* rt = text->gameObject().getComponent<qv::RectTransform>();
    // Anchored to the canvas corner like the dots, so place can use the same coordinates for both.
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
}

void PullHint::place(float t) {
    GameManager* manager = GameManager::Instance();
    qv::GameObject* player = manager ? manager->player() : nullptr;
    qv::Camera* camera = qv::Camera::main();
    auto* canvas = overlay_ ? overlay_->getComponent<qv::Canvas>() : nullptr;
    if (!player || !camera || !canvas) return;
    // The scale the canvas takes on this screen: a canvas built this frame has not been laid
    // out yet, and its scale of 1 put the first frame's hint far from the jelly.
    const qv::Vec2 screenSize{static_cast<float>(qv::Screen::width()), static_cast<float>(qv::Screen::height())};
    const float scale = std::max(
        qv::Canvas::scaleFor(screenSize, canvas->referenceResolution, canvas->matchWidthOrHeight, qv::Screen::pixelRatio()),
        0.01f);
    const qv::Vec3 screen = camera->worldToScreenPoint(player->transform().position());
    const qv::Vec2 jelly{screen.x / scale, screen.y / scale};

    const float drag = qv::mathf::clamp((t - kPress) / kDrag, 0.f, 1.f);
    const float eased = drag * drag * (3.f - 2.f * drag);
    const qv::Vec2 at = jelly + kDragBack * eased;
    // Pressing in: the fingertip shrinks a little as it lands; it fades once the drag is held.
    const float press = qv::mathf::clamp(t / kPress, 0.f, 1.f);
    const float fade = 1.f - qv::mathf::clamp((t - kPress - kDrag - kHold) / 0.3f, 0.f, 1.f);
    const float size = (kFinger + 12.f) * (1.15f - 0.15f * press);
    if (auto* rt = finger_ ? finger_->getComponent<qv::RectTransform>() : nullptr) {
        rt->anchoredPosition = at;
        rt->sizeDelta = {size, size};
    }
    if (qv::Image* ring = ring_.get()) ring->color.a = kRingColor.a * fade;
    if (qv::Image* tip = tip_.get()) tip->color.a = kFingerColor.a * fade;
    for (size_t i = 0; i < trail_.size(); ++i) {
        qv::GameObject* o = trail_[i].get();
        if (!o) continue;
        const float along = (static_cast<float>(i) + 1.f) / static_cast<float>(trail_.size() + 1);
        o->getComponent<qv::RectTransform>()->anchoredPosition = jelly + kDragBack * (eased * along);
        o->getComponent<qv::Image>()->color.a = along <= eased ? 0.8f * fade : 0.f;
    }
    if (qv::Transform* words = overlay_->transform().find("Text")) {
        qv::Vec2 above = jelly + qv::Vec2{0.f, 175.f};
        // Whole on the screen: over a jelly near the left edge (a phone's close view, a 4:3
        // screen) the line would be cut off.
        // (Measured once: the line never changes, and measuring sets its text out anew.)
        auto* text = words->gameObject().getComponent<qv::Text>();
        if (text && !(wordsHalfWidth_ > 0.f)) wordsHalfWidth_ = text->preferredSize().x * 0.5f + kTextMargin;
        const float width = screenSize.x / scale;
        if (width > 2.f * wordsHalfWidth_) above.x = qv::mathf::clamp(above.x, wordsHalfWidth_, width - wordsHalfWidth_);
        words->gameObject().getComponent<qv::RectTransform>()->anchoredPosition = above;
    }
}
