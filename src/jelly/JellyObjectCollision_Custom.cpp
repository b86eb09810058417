#include "jelly/JellyObjectCollision_Custom.h"

#include "audio/SoundManager.h"
#include "audio/Vibration.h"
#include "core/CalmMode.h"
#include "flow/GameManager.h"
#include "jelly/JellyObject.h"
#include "jelly/JellyObjectPuller.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/ui/Animator.h"
#include "world/PointManager.h"
#include "world/cameraFollow.h"

#include <algorithm>
#include <cmath>

namespace {
const qv::Vec3 kStartPosition{0.f, 6.f, 0.f};
// The points display refreshes once the collectible's removal has played.
constexpr float kPointsDisplayDelaySeconds = 2.f;
// At most one thud in this much game time, however many points land.
constexpr float kThudIntervalSeconds = 0.5f;
// The player selection screen drops its jellies at start: no thuds for its first 3 s.
constexpr float kCustomizeQuietSeconds = 2.5f;
// A burst takes at most this many of the picture's colours.
constexpr size_t kBurstColours = 4;
// Dust starts this far off the surface it flies from (metres): stepped frame by frame, a
// particle comes down a little lower than it went up (at 60 frames a second, 4 cm over the
// longest dust life), and it must not show inside the ground before it goes.
constexpr float kDustLift = 0.05f;
// Slower than this (metres per second) on the ground, a jelly is settling, not rolling.
constexpr float kRestingSpeed = 0.3f;

qv::MinMaxFloat between(const JellyObjectCollision_Custom::MMRange& r) { return {r.Min, r.Max}; }
}  // namespace

void JellyObjectCollision_Custom::MMRange::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "Min", Min);
    qv::field(v, "Max", Max);
}

void JellyObjectCollision_Custom::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "lastOnGroundTime", lastOnGroundTime);
    qv::field(v, "UseJellyColorForParticles", UseJellyColorForParticles);
    qv::field(v, "emitCollisionParticles", emitCollisionParticles);
    qv::field(v, "groundParticlesSpeedDenominator", groundParticlesSpeedDenominator);
    qv::field(v, "groundParticlesSize", groundParticlesSize);
    qv::field(v, "groundParticlesEmitDenominator", groundParticlesEmitDenominator);
    qv::field(v, "hazardParticlesSpeed", hazardParticlesSpeed);
    qv::field(v, "hazardParticlesSize", hazardParticlesSize);
    qv::field(v, "hazardEmit", hazardEmit);
    qv::field(v, "groundSettleRate", groundSettleRate);
    qv::field(v, "groundSettleSeconds", groundSettleSeconds);
    qv::field(v, "deathHoldSeconds", deathHoldSeconds);
    qv::field(v, "burstInPictureColours", burstInPictureColours);
    qv::field(v, "dustFromSurface", dustFromSurface);
    qv::field(v, "hitGroundSound", hitGroundSound);
    qv::field(v, "deathSound", deathSound);
}

// The name registered here must match the string landed passes to invoke.
void JellyObjectCollision_Custom::awake() { defineCall("MoveCamera", &JellyObjectCollision_Custom::MoveCamera); }

void JellyObjectCollision_Custom::start() {
    RB2D = gameObject().getComponent<qv::Rigidbody2D>();
    PS = gameObject().getComponent<qv::ParticleSystem>();
    if (PS) dustScratch.reserve(static_cast<size_t>(std::max(0, PS->main.maxParticles)));
    if (qv::SceneManager::activeSceneName() == "Customize") hitGroundSoundTm = qv::Time::time() + kCustomizeQuietSeconds;
    if (!UseJellyColorForParticles || !PS) return;
    auto* renderer = gameObject().getComponent<qv::MeshRenderer>();
    if (renderer && renderer->sharedMaterial()) PS->main.startColor = renderer->sharedMaterial()->getColor("_Color");
}

// Asked of the engine each time rather than kept: the world may go before its objects do.
void JellyObjectCollision_Custom::onEnable() {
    if (auto* world = qv::Engine::find<qv::PhysicsWorld>()) world->addStepForce(this);
}

void JellyObjectCollision_Custom::onDisable() {
    if (auto* world = qv::Engine::find<qv::PhysicsWorld>()) world->removeStepForce(this);
}

void JellyObjectCollision_Custom::onDestroy() { onDisable(); }

// Braked from the sub-step in which a point first touches: the squash is stored
// within a step or two of it, before any contact message arrives. Then only while the jelly
// hardly moves, so it comes to rest and sleeps: a roll flattens the foot too, and braking
// that would hold the jelly on a slope.
void JellyObjectCollision_Custom::push(float seconds) {
    if (!(groundSettleRate > 0.f)) return;
    auto* jelly = gameObject().getComponent<JellyObject>();
    if (!jelly) return;
    bool touching = false;
    for (const auto& p : jelly->points()) {
        auto* body = p ? p->getComponent<qv::Rigidbody2D>() : nullptr;
        touching = touching || (body && body->isTouchingTag("Ground"));
    }
    if (touching && !pointsOnGround) settleLeft = groundSettleSeconds;
    pointsOnGround = touching;
    if (!touching) return;
    settleLeft -= seconds;
    if (settleLeft < 0.f && !(RB2D && RB2D->velocity().magnitude() < kRestingSpeed)) return;
    jelly->KeepInnerMotion(std::exp(-groundSettleRate * seconds));
}

// An unchanged value returns early, so repeated false calls keep the first leaving time. The
// puller counts its 0.5 s of grace from it: leaving at 10 s still allows a pull until just before
// 10.5 s.
void JellyObjectCollision_Custom::isOnGround(bool value) {
    if (value == _isOnGround) return;
    _isOnGround = value;
    if (!value) lastOnGroundTime = qv::Time::time();
}

void JellyObjectCollision_Custom::MoveCamera() { cameraFollow::Instance()->State = cameraFollow::States::MOVE; }

void JellyObjectCollision_Custom::onCollisionEnter2D(const qv::Collision2D& collision) {
    qv::GameObject* other = collision.gameObject.get();
    if (!other) return;
    const float speed = RB2D ? RB2D->velocity().magnitude() : 0.f;
    if (other->compareTag("Ground") && !deathOccured) landed(speed, collision);
    if (other->compareTag("hazard") && !deathOccured) died(speed);
    if (other->compareTag("RestartPortal")) restarted();
}

void JellyObjectCollision_Custom::landed(float speed, const qv::Collision2D& collision) {
    invoke("MoveCamera", 0.f);
    if (PS) {
        PS->main.startSpeed = speed / groundParticlesSpeedDenominator;
        PS->main.startSize = between(groundParticlesSize);
        const bool fromSurface = dustFromSurface && !collision.contacts.empty() &&
                                 PS->main.simulationSpace == qv::ParticleSystem::SimulationSpace::World;
        if (fromSurface && collision.gameObject)
            if (auto colour = surfaceColour(*collision.gameObject)) PS->main.startColor = *colour;
        const int before = PS->particleCount();
        if (emitCollisionParticles) PS->emit(CalmMode::particles(static_cast<int>(speed / groundParticlesEmitDenominator)));
        if (fromSurface) throwOffSurface(PS->particleCount() - before, collision.contacts.front());
    }
    if (qv::Time::time() - hitGroundSoundTm >= kThudIntervalSeconds) {
        SoundManager::Instance()->playSound(hitGroundSound.shared(), speed * 0.125f);
        hitGroundSoundTm = qv::Time::time();
        // The player's own jelly only: the figures on the players screen land too.
        if (auto* puller = gameObject().getComponent<JellyObjectPuller>(); puller && puller->enabled())
            Vibration::pulse(Vibration::landMilliseconds);
    }
}

void JellyObjectCollision_Custom::throwOffSurface(int count, const qv::ContactPoint2D& touch) {
    if (count <= 0) return;  // nothing new to place
    dustScratch.resize(static_cast<size_t>(PS->particleCount()));
    const int live = PS->getParticles(dustScratch);
    const qv::Vec2 off = touch.normal.normalized(), along{off.y, -off.x};
    const qv::Vec2 centre = transform().position().xy();
    // Gravity's pull back towards the surface (the system's own gravity, downwards).
    const float back = 9.81f * PS->main.gravityModifier * off.y;
    for (int i = 0; i < live; ++i) {
        qv::Particle& p = dustScratch[static_cast<size_t>(i)];
        // Only particles that have not lived yet are this landing's (the list keeps no order).
        if (p.remainingLifetime != p.startLifetime) continue;
        qv::Vec2 v{p.velocity.x, p.velocity.y};
        float rise = qv::Vec2::dot(v, off);
        if (rise < 0.f) v = v - off * (2.f * rise), rise = -rise;
        const float spread = qv::Vec2::dot(qv::Vec2{p.position.x, p.position.y} - centre, along);
        const qv::Vec2 at = touch.point + along * spread + off * kDustLift;
        p.position = {at.x, at.y, p.position.z};
        p.velocity = {v.x, v.y, 0.f};
        // Gone as it comes back down to the surface, not sinking into it.
        if (back > 0.f) p.remainingLifetime = p.startLifetime = std::min(p.remainingLifetime, 2.f * rise / back);
    }
    PS->setParticles(dustScratch, live);
}

std::optional<qv::Color> JellyObjectCollision_Custom::surfaceColour(const qv::GameObject& surface) {
    auto* renderer = surface.getComponent<qv::SpriteRenderer>();
    const qv::Sprite* sprite = renderer ? renderer->sprite().get() : nullptr;
    if (sprite == colouredSprite) return spriteColour;
    colouredSprite = sprite;
    spriteColour.reset();
    if (!sprite || !sprite->texture || sprite->texture->pixels().empty()) return spriteColour;
    const qv::Texture& t = *sprite->texture;
    const std::vector<std::uint8_t>& px = t.pixels();
    // Rects are measured from the texture's top-left corner, so its first rows are the top.
    const int x0 = std::max(0, static_cast<int>(sprite->rect.x)), y0 = std::max(0, static_cast<int>(sprite->rect.y));
    const int x1 = std::min(t.width(), static_cast<int>(sprite->rect.x + sprite->rect.width));
    const int y1 = std::min(t.height(), y0 + std::max(1, static_cast<int>(sprite->rect.height / 3.f)));
    float r = 0.f, g = 0.f, b = 0.f;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) * 4;
            if (px[at + 3] < 128) continue;
            r += px[at], g += px[at + 1], b += px[at + 2];
            ++n;
        }
    if (n > 0) spriteColour = qv::Color{r / (255.f * n), g / (255.f * n), b / (255.f * n), 1.f};
    return spriteColour;
}

void JellyObjectCollision_Custom::burst() {
    if (!PS) return;
    PS->main.startSpeed = between(hazardParticlesSpeed);
    PS->main.startSize = between(hazardParticlesSize);
    const int emit = CalmMode::particles(hazardEmit);
    const auto colours = burstInPictureColours ? pictureColours() : std::vector<std::pair<qv::Color, float>>{};
    if (colours.empty()) return PS->emit(emit);
    const qv::MinMaxColor own = PS->main.startColor;
    int left = emit;
    for (size_t i = 0; i < colours.size() && left > 0; ++i) {
        const int n = i + 1 == colours.size() ? left : std::min(left, static_cast<int>(std::lround(colours[i].second * static_cast<float>(emit))));
        PS->main.startColor = colours[i].first;
        PS->emit(n);
        left -= n;
    }
    PS->main.startColor = own;  // the landing dust keeps its colour
}

std::vector<std::pair<qv::Color, float>> JellyObjectCollision_Custom::pictureColours() const {
    auto* renderer = gameObject().getComponent<qv::MeshRenderer>();
    const auto texture = renderer && renderer->sharedMaterial() ? renderer->sharedMaterial()->getTexture("_MainTex") : nullptr;
    if (!texture || texture->pixels().empty()) return {};
    // Pixels binned by 4 bits a channel; each bin's colour is the mean of its pixels.
    struct Bin {
        int count = 0;
        float r = 0.f, g = 0.f, b = 0.f;
    };
    std::vector<Bin> bins(4096);
    const std::vector<std::uint8_t>& px = texture->pixels();
    int seen = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        if (px[i + 3] < 128) continue;  // see-through: not part of the flag
        Bin& bin = bins[(px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4)];
        ++bin.count;
        bin.r += px[i], bin.g += px[i + 1], bin.b += px[i + 2];
        ++seen;
    }
    std::vector<size_t> order;
    for (size_t i = 0; i < bins.size(); ++i)
        if (bins[i].count > 0) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bins[a].count != bins[b].count ? bins[a].count > bins[b].count : a < b; });
    std::vector<std::pair<qv::Color, float>> colours;
    // The picture's most common colour (a flag's field), then its most common strong colours
    // (the disc, the stripes, the emblem): shading and edges are greys and blends of those.
    auto colourOf = [&](const Bin& bin) {
        const float n = 255.f * static_cast<float>(bin.count);
        return qv::Color{bin.r / n, bin.g / n, bin.b / n, 1.f};
    };
    auto strong = [](const qv::Color& c) {
        const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        return hi > 0.f && (hi - lo) / hi > 0.35f;
    };
    if (!order.empty()) colours.push_back({colourOf(bins[order.front()]), 0.f});
    for (size_t k = 1; k < order.size() && colours.size() < kBurstColours; ++k) {
        const Bin& bin = bins[order[k]];
        if (static_cast<float>(bin.count) < 0.005f * static_cast<float>(seen)) break;  // specks
        const qv::Color c = colourOf(bin);
        if (strong(c)) colours.push_back({c, 0.f});
    }
    // Shared evenly: a flag's small colours (a red disc on white) are what make it that flag.
    for (auto& c : colours) c.second = 1.f / static_cast<float>(colours.size());
    return colours;
}

// Real seconds, as the world stands still; a pause taken meanwhile keeps its own time scale.
qv::Routine JellyObjectCollision_Custom::holdTheMoment(float seconds) {
    qv::Time::setTimeScale(0.f);
    qv::WaitForSecondsRealtime hold(seconds);
    co_await hold;
    if (GameManager::Instance()->State == GameManager::States::GAMEOVER) qv::Time::setTimeScale(1.f);
}

void JellyObjectCollision_Custom::died(float speed) {
    burst();
    if (auto* renderer = gameObject().getComponent<qv::MeshRenderer>()) renderer->setEnabled(false);
    if (auto* puller = gameObject().getComponent<JellyObjectPuller>()) puller->setEnabled(false);
    deathOccured = true;
    GameManager::Instance()->SetState(GameManager::States::GAMEOVER);
    GameManager::Instance()->SetDistance(transform().position().x);
    SoundManager::Instance()->playSound(deathSound.shared(), speed * 0.25f);
    Vibration::pulse(Vibration::deathMilliseconds);
    // A calm death does not stop the world: a sudden freeze is the jolt calm mode spares.
    if (deathHoldSeconds > 0.f && !CalmMode::on()) startRoutine("holdTheMoment", holdTheMoment(deathHoldSeconds));
}

void JellyObjectCollision_Custom::restarted() {
    burst();
    // Read before the move below, since ResetLevel needs the x that was reached and not the
    // start's 0.
    const float x = transform().position().x;
    transform().setPosition(kStartPosition);
    // The points are rebuilt after the jelly has moved, so they are laid out around the start
    // position. The body's velocity is then cleared so that it does not carry the old motion into
    // the new level.
    if (auto* jelly = gameObject().getComponent<JellyObject>()) jelly->ReBuild();
    if (RB2D) RB2D->setVelocity({});
    GameManager::Instance()->ResetLevel(x);
}

// The flag rises here and not on enter, so a touch counts as ground from its first stay contact.
void JellyObjectCollision_Custom::onCollisionStay2D(const qv::Collision2D& collision) {
    qv::GameObject* other = collision.gameObject.get();
    if (other && other->compareTag("Ground") && !isOnGround()) isOnGround(true);
}

// One point leaving is enough to lower the flag and stamp the time, even while others still touch;
// their next stay raises it again.
void JellyObjectCollision_Custom::onCollisionExit2D(const qv::Collision2D& collision) {
    qv::GameObject* other = collision.gameObject.get();
    if (other && other->compareTag("Ground") && isOnGround()) isOnGround(false);
}

// The sensing collider is the central circle, which JellyObjectPuller makes a trigger in its
// awake. The total rises at once, while the display is given the delay.
void JellyObjectCollision_Custom::onTriggerEnter2D(qv::Collider2D& other) {
    if (!other.gameObject().compareTag("Point")) return;
    PointManager* points = PointManager::Instance();
    points->points(points->points() + 1);
    points->updateDisplayText(kPointsDisplayDelaySeconds);
    if (auto* animator = other.gameObject().getComponent<qv::Animator>()) animator->setBool("Remove", true);
}
