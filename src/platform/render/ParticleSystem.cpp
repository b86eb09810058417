/*
 * Simulates particles and draws them as upright squares in a single batch. update passes the frame
 * time to simulate, which ages and moves the living, drops the dead and then calls emit for new
 * ones; draw reads the result without changing it. The spread box and largest_ go along with
 * particles_: code that adds or moves a particle must widen them, because allOffFrame relies on
 * them to skip the whole system. Random values come from rng_, which is seeded on first use.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/content/ContentRanges.h"
#include "platform/math/Mathf.h"
#include "platform/render/GeometryBatch.h"
#include "platform/render/MaterialEffects.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleSystem::MainModule::visitFields(FieldVisitor& v) {
    field(v, "duration", duration);
    field(v, "looping", looping);
    field(v, "playOnAwake", playOnAwake);
    field(v, "startLifetime", startLifetime);
    field(v, "startSpeed", startSpeed);
    field(v, "startSize", startSize);
    field(v, "startColor", startColor);
    field(v, "gravityModifier", gravityModifier);
    field(v, "simulationSpace", simulationSpace, {"Local", "World"});
    field(v, "maxParticles", maxParticles, ContentRanges::particles);
}

void ParticleSystem::EmissionModule::visitFields(FieldVisitor& v) {
    field(v, "enabled", enabled);
    field(v, "rateOverTime", rateOverTime, ContentRanges::particleRate);
}

void ParticleSystem::ShapeModule::visitFields(FieldVisitor& v) {
    field(v, "enabled", enabled);
    field(v, "shapeType", shapeType, {"Cone", "Circle"});
    field(v, "angle", angle);
    field(v, "radius", radius);
}

void ParticleSystem::LifetimeModule::visitFields(FieldVisitor& v) {
    field(v, "fadeOut", fadeOut);
    field(v, "shrink", shrink);
}

void ParticleSystem::seedIfNeeded() {
    // The seed is fixed at the first need for a random value, so changing randomSeed later has no
    // effect. Systems with a seed of 0 get their streams in the order they first ask.
    if (seeded_) return;
    // Systems without their own seed take the next stream of the run's seed: different streams,
    // the same ones on every run with that seed.
    rng_.seed(randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed) : Random::nextStreamSeed());
    seeded_ = true;
}

float ParticleSystem::sample(const MinMaxFloat& m) {
    if (m.mode == MinMaxFloat::Mode::Constant) return m.min;
    seedIfNeeded();
    float t = std::uniform_real_distribution<float>(0.f, 1.f)(rng_);
    // A min of 2 and a max of 6 with t = 0.25 give 3. Constant mode returns earlier and uses up no
    // random number, so switching a mode shifts the values that follow for the same seed.
    return m.min + (m.max - m.min) * t;
}

Color ParticleSystem::sample(const MinMaxColor& m) {
    if (m.mode == MinMaxColor::Mode::Constant) return m.min;
    seedIfNeeded();
    // One random number serves all channels, so the result lies on the straight blend between the
    // two colours.
    return mathf::lerp(m.min, m.max, std::uniform_real_distribution<float>(0.f, 1.f)(rng_));
}

void ParticleSystem::awake() {
    if (main.playOnAwake) play();
}

void ParticleSystem::play() {
    // Calling play on a running system leaves its cycle alone; after stop, or the end of a cycle
    // that does not loop, the time starts again at 0.
    if (!playing_) cycleTime_ = 0.f;
    playing_ = true;
}

// Ends emission only: simulate goes on moving and ageing the particles already out.
void ParticleSystem::stop() { playing_ = false; }

// The spread box may stay as it was, because draw returns on an empty list before looking at it
// and a box that is too large does no harm.
void ParticleSystem::clear() { particles_.clear(); }

// The box is left inside out, so the first spread call sets both corners to that particle's
// position.
void ParticleSystem::forgetSpread() {
    spreadMin_ = Vec2{1e30f, 1e30f};
    spreadMax_ = Vec2{-1e30f, -1e30f};
    largest_ = 0.f;
}

void ParticleSystem::spread(const Particle& p) {
    spreadMin_ = Vec2{std::min(spreadMin_.x, p.position.x), std::min(spreadMin_.y, p.position.y)};
    spreadMax_ = Vec2{std::max(spreadMax_.x, p.position.x), std::max(spreadMax_.y, p.position.y)};
    // startSize is an upper bound for the drawn size, since shrink can only scale a particle down.
    largest_ = std::max(largest_, p.startSize);
}

void ParticleSystem::emit(int n) {
    seedIfNeeded();
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    const bool world = main.simulationSpace == SimulationSpace::World;
    Placement place = placement();
    const Vec3 origin = world ? transform().position() : Vec3{};
    // Negative when setParticles stored more than maxParticles or the limit was lowered; n then
    // goes negative too and the loop does not run. Particles beyond the room are dropped, not
    // queued.
    const int room = std::max(0, main.maxParticles) - particleCount();
    n = std::min(n, room);
    for (int i = 0; i < n; ++i) {
        // Direction and start point in the object's frame: +y is "up" for a cone.
        Vec2 dir{0.f, 1.f}, start{};
        if (shape.enabled) {
            if (shape.shapeType == ShapeType::Cone) {
                // The angle counts from +y to either side, so 25 opens a cone of 50 degrees; at
                // its +25 edge dir is about (-0.42, 0.91).
                float a = (unit(rng_) * 2.f - 1.f) * shape.angle * mathf::kDegToRad;
                dir = Vec2{-std::sin(a), std::cos(a)};
                start = Vec2{(unit(rng_) * 2.f - 1.f) * shape.radius, 0.f};
            } else {
                float a = unit(rng_) * 2.f * mathf::kPi;
                dir = Vec2{std::cos(a), std::sin(a)};
                // The square root spreads the starts evenly over the area: a random 0.25 lands at
                // half the radius, within which lies a quarter of the disc.
                start = dir * (shape.radius * std::sqrt(unit(rng_)));
            }
        }
        Particle p;
        float speed = sample(main.startSpeed);
        if (world) {
            Vec2 s = place.apply(Vec3{start.x, start.y, 0.f});
            // Normalised after the object's axes are applied, so its scale does not change the
            // speed. In local space the velocity stays in the object's units and is scaled with
            // the position when drawn.
            Vec2 d = (place.ex * dir.x + place.ey * dir.y).normalized();
            p.position = Vec3{s.x, s.y, origin.z};
            p.velocity = Vec3{d.x * speed, d.y * speed, 0.f};
        } else {
            p.position = Vec3{start.x, start.y, 0.f};
            p.velocity = Vec3{dir.x * speed, dir.y * speed, 0.f};
        }
        p.startSize = sample(main.startSize);
        p.color = sample(main.startColor);
        p.startLifetime = std::max(1e-4f, sample(main.startLifetime));
        p.remainingLifetime = p.startLifetime;
        spread(p);
        particles_.push_back(p);
    }
}

int ParticleSystem::getParticles(std::span<Particle> out) const {
    int n = std::min(static_cast<int>(out.size()), particleCount());
    std::copy_n(particles_.begin(), n, out.begin());
    return n;
}

void ParticleSystem::setParticles(std::span<const Particle> in, int count) {
    count = std::clamp(count, 0, static_cast<int>(in.size()));
    particles_.clear();
    forgetSpread();
    for (int i = 0; i < count; ++i)
        if (in[i].remainingLifetime > 0.f) {
            // The box was forgotten above and is rebuilt from the particles kept, since the caller
            // may have moved them anywhere.
            spread(in[i]);
            particles_.push_back(in[i]);
        }
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0.f) return;
    // Gravity pulls down the world; in local space that is the object's own "down".
    Vec3 g{0.f, -kGravity * main.gravityModifier, 0.f};
    if (main.simulationSpace == SimulationSpace::Local && g.y != 0.f) g = transform().inverseTransformDirection(g);
    // Kept in locals while the flakes move: the loop runs over every flake of the level.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    float largest = 0.f;
    for (Particle& p : particles_) {
        p.remainingLifetime -= seconds;
        // Velocity changes before position: from rest, a step of 0.1 with gravityModifier 1 gives
        // a speed of -0.981 and a move of -0.0981.
        p.velocity += g * seconds;
        p.position += p.velocity * seconds;
        // The dying are counted too: the box may only be too large, never too small.
        lo = Vec2{std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = Vec2{std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
        largest = std::max(largest, p.startSize);
    }
    // Stored before emit runs below, which widens the box for the new particles; storing it
    // afterwards would lose them.
    spreadMin_ = lo;
    spreadMax_ = hi;
    largest_ = largest;
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.f; });

    if (!playing_) return;
    if (emission.enabled && emission.rateOverTime > 0.f) {
        // The fraction carries over, so low rates still emit: a rate of 10 with steps of 0.25
        // gives 2.5, emits 2 and keeps 0.5, then reaches 3 and emits 3.
        emitCarry_ += emission.rateOverTime * seconds;
        int whole = static_cast<int>(emitCarry_);
        emitCarry_ -= whole;
        emit(whole);
    }
    cycleTime_ += seconds;
    if (cycleTime_ >= main.duration) {
        // Keeps the overshoot: with a duration of 5, a time of 5.25 becomes 0.25. The lower bound
        // prevents a division by a zero duration, which would yield NaN.
        if (main.looping) cycleTime_ = std::fmod(cycleTime_, std::max(main.duration, 1e-3f));
        else playing_ = false;
    }
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

bool ParticleSystem::allOffFrame(const Placement& place, float scale, const ViewTransform& view) const {
    const bool local = main.simulationSpace == SimulationSpace::Local;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    // All four corners are needed because a rotated object can put any of them outermost on the
    // screen.
    for (Vec2 c : {spreadMin_, Vec2{spreadMin_.x, spreadMax_.y}, spreadMax_, Vec2{spreadMax_.x, spreadMin_.y}}) {
        const Vec2 d = view.toDevice(local ? place.apply(Vec3{c.x, c.y, 0.f}) : c);
        lo = Vec2{std::min(lo.x, d.x), std::min(lo.y, d.y)};
        hi = Vec2{std::max(hi.x, d.x), std::max(hi.y, d.y)};
    }
    // A pixel more than the largest flake's half: each flake's own test rounds on its own.
    const float half = largest_ * scale * view.pixelsPerUnit * 0.5f + 1.f;
    return hi.x + half < 0.f || hi.y + half < 0.f || lo.x - half > view.pixelWidth || lo.y - half > view.pixelHeight;
}

void ParticleSystem::draw(RenderDevice& device, const ViewTransform& view) {
    if (particles_.empty()) return;
    const bool local = main.simulationSpace == SimulationSpace::Local;
    Placement place = placement();
    // The square root of the area scale gives one factor for both sides, so flakes stay square:
    // axes of length 2 and 8 at right angles give 4.
    const float scale = local ? std::sqrt(std::fabs(place.ex.x * place.ey.y - place.ex.y * place.ey.x)) : 1.f;
    if (allOffFrame(place, scale, view)) return;
    Look l = look();
    std::shared_ptr<Texture> texture = l.texture ? l.texture : MaterialEffects::softDot();

    // Reused from draw to draw (flush empties it), so a steady frame allocates nothing.
    static GeometryBatch batch;
    batch.clear();
    for (const Particle& p : particles_) {
        float life = p.startLifetime > 0.f ? mathf::clamp01(p.remainingLifetime / p.startLifetime) : 0.f;
        // life runs from 1 at birth to 0 at death. With a fadeOut of 0.25 alpha stays 1 until a
        // quarter of the life is left, and is 0.5 at a life of 0.125.
        float alpha = lifetime.fadeOut > 0.f ? mathf::clamp01(life / lifetime.fadeOut) : 1.f;
        float size = lifetime.shrink > 0.f ? p.startSize * mathf::clamp01(life / lifetime.shrink) : p.startSize;
        float half = size * scale * view.pixelsPerUnit * 0.5f;
        if (half <= 0.f) continue;
        Vec2 w = local ? place.apply(p.position) : p.position.xy();
        Vec2 d = view.toDevice(w);
        // A flake wholly off the screen is left out: a snowfall spans the level, and most of it
        // is far from the camera. The test is the one whole renderers are left out by.
        if (d.x + half < 0.f || d.y + half < 0.f || d.x - half > view.pixelWidth || d.y - half > view.pixelHeight)
            continue;
        Color c{p.color.r * l.tint.r, p.color.g * l.tint.g, p.color.b * l.tint.b, p.color.a * l.tint.a * alpha};
        // Device y grows downwards, so d.y + half is the lower edge and takes v = 1. The corners
        // go round from lower left, and the two triangles share the diagonal from first to first +
        // 2.
        int first = batch.addVertex(DeviceVertex{d.x - half, d.y + half, c, 0.f, 1.f});
        batch.addVertex(DeviceVertex{d.x - half, d.y - half, c, 0.f, 0.f});
        batch.addVertex(DeviceVertex{d.x + half, d.y - half, c, 1.f, 0.f});
        batch.addVertex(DeviceVertex{d.x + half, d.y + half, c, 1.f, 1.f});
        batch.addIndices(first, first + 1, first + 2);
        batch.addIndices(first, first + 2, first + 3);
    }
    batch.flush(device, texture->deviceId(device), l.additive ? BlendMode::Additive : BlendMode::Alpha);
}

void ParticleSystem::visitFields(FieldVisitor& v) {
    visitRendererFields(v);
    field(v, "main", main);
    field(v, "emission", emission);
    field(v, "shape", shape);
    field(v, "lifetime", lifetime);
    field(v, "randomSeed", randomSeed);
}

}  // namespace qv
