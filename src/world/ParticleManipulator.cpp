/*
 * Works in two halves that share the particleSystems list. Each physics step rebuilds the list
 * from the active systems whose tag is listed; each late update copies the particles of every
 * listed system into one scratch buffer, changes those inside the sphere and writes the buffer
 * back. All distances and pulls are worked out in world space, so particles of local systems are
 * converted on the way in and their velocity on the way out.
 */
#include "world/ParticleManipulator.h"

#include "platform/math/Mathf.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace {
// Closer than this (as closeness) counts as the core.
constexpr float kCore = 0.999f;
// Scales Force before it is taken from the velocity: a Force of 19.6 takes off 2 units per second
// at each call.
constexpr float kGravityDivisor = 9.8f;

// The colour as the particle record keeps it, eight bits a channel.
qv::Color eightBit(qv::Color c) {
    // Clamps first, so a gradient value outside 0..1 cannot leave the byte range; 0.5 becomes
    // 127.5, rounds to 128 and comes back as about 0.502.
    auto q = [](float v) { return std::round(qv::mathf::clamp01(v) * 255.f) / 255.f; };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}
}  // namespace

// Both ends are inclusive and clamped to 0..1, so a max of 1.5 acts as 1. With the filter on, a
// min above max admits no age.
bool ParticleManipulator::LifeTimeFilter::admits(float age) const {
    if (!enable) return true;
    return age >= qv::mathf::clamp01(min) && age <= qv::mathf::clamp01(max);
}

void ParticleManipulator::LifeTimeFilter::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "enable", enable);
    qv::field(v, "min", min);
    qv::field(v, "max", max);
}

void ParticleManipulator::colorSettingsClass::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "enable", enable);
    qv::field(v, "gradient", gradient);
    qv::field(v, "lifeTimeFilter", lifeTimeFilter);
}

void ParticleManipulator::sizeSettingsClass::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "enable", enable);
    qv::field(v, "distanceFromCoreSize", distanceFromCoreSize);
    qv::field(v, "lifeTimeFilter", lifeTimeFilter);
}

void ParticleManipulator::gravityForceSettingsClass::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "enable", enable);
    qv::field(v, "Force", Force);
    qv::field(v, "lifeTimeFilter", lifeTimeFilter);
}

void ParticleManipulator::lerpToCenterClass::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "enable", enable);
    qv::field(v, "Force", Force);
    qv::field(v, "lifeTimeFilter", lifeTimeFilter);
}

// The visitor knows the fields by these quoted names, odd spelling included, so a renamed member
// does not by itself call for a changed name here.
void ParticleManipulator::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "radius", radius);
    qv::field(v, "ColorSettings", ColorSettings);
    qv::field(v, "SizeSettings", SizeSettings);
    qv::field(v, "GravityForceSettings", GravityForceSettings);
    qv::field(v, "LerpToCenterSettings", LerpToCenterSettings);
    qv::field(v, "destoryParticleAtCore", destoryParticleAtCore);
    qv::field(v, "particleSystemTags", particleSystemTags);
}

void ParticleManipulator::fixedUpdate() {
    // Starting from empty lets a system that was disabled or retagged drop out at the next step;
    // with no tags listed nothing is gathered.
    particleSystems.clear();
    for (qv::ParticleSystem* ps : qv::allComponentsOfType<qv::ParticleSystem>())
        if (ps->isActiveAndEnabled() && std::find(particleSystemTags.begin(), particleSystemTags.end(), ps->tag()) != particleSystemTags.end())
            particleSystems.push_back(ps);
}

bool ParticleManipulator::inArea(qv::Vec3 position) const {
    return qv::Vec3::distance(position, transform().position()) < radius;
}

void ParticleManipulator::manipulate(qv::Particle& particle, qv::Vec3 world, qv::Vec3& velocity) const {
    const qv::Vec3 centre = transform().position();
    const float distance = qv::Vec3::distance(world, centre);
    // Runs from 0 at the sphere's edge to 1 at its centre: radius 10 and distance 2.5 give 0.75.
    // The radius must not be zero; lateUpdate ensures this by calling only for points that pass
    // inArea, which a zero radius never lets through.
    const float closeness = (radius - distance) / radius;
    // The share of life already spent: 1 second left of 4 gives 0.75. A zero start lifetime counts
    // as fully aged, which avoids the division by zero.
    const float age = particle.startLifetime != 0.f ? 1.f - particle.remainingLifetime / particle.startLifetime : 1.f;
    if (ColorSettings.enable && ColorSettings.lifeTimeFilter.admits(age))
        particle.color = eightBit(ColorSettings.gradient.Evaluate(closeness));
    if (SizeSettings.enable && SizeSettings.lifeTimeFilter.admits(age))
        particle.startSize = SizeSettings.distanceFromCoreSize.Evaluate(closeness);
    // The core scales with the sphere: at radius 10 it is the innermost 0.01 units.
    if (closeness > kCore && destoryParticleAtCore) particle.remainingLifetime = 0.f;
    // At the exact centre there is no direction to divide out; the zero vector makes gravity
    // change nothing there and the steering below aim at a standstill.
    const qv::Vec3 away = distance > 0.f ? (world - centre) / distance : qv::Vec3{};
    if (GravityForceSettings.enable && GravityForceSettings.lifeTimeFilter.admits(age))
        velocity = velocity - away * (GravityForceSettings.Force / kGravityDivisor);
    // Comes after gravity, so it blends the velocity already pulled. Closeness is the weight: at
    // 0.75 with Force 4, a quarter of the old velocity remains and 3 units per second towards the
    // centre are added.
    if (LerpToCenterSettings.enable && LerpToCenterSettings.lifeTimeFilter.admits(age))
        velocity = qv::mathf::lerp(velocity, away * -LerpToCenterSettings.Force, closeness);
}

void ParticleManipulator::lateUpdate() {
    for (qv::ParticleSystem* ps : particleSystems) {
        std::vector<qv::Particle>& buffer = particleScratch;
        // The spare slot keeps the buffer from being empty when a system has no particles; the
        // loop and the write-back go by n, not by the buffer's size.
        buffer.resize(static_cast<std::size_t>(ps->particleCount()) + 1);
        const int n = ps->getParticles(buffer);
        // Local systems keep their particles in the system object's space; the sphere is in
        // the world's.
        const bool local = ps->main.simulationSpace == qv::ParticleSystem::SimulationSpace::Local;
        const qv::Transform& space = ps->transform();
        for (int k = 0; k < n; ++k) {
            qv::Particle& p = buffer[k];
            const qv::Vec3 world = local ? space.transformPoint(p.position) : p.position;
            // Particles outside stay in the buffer untouched and are written back with the rest.
            if (!inArea(world)) continue;
            qv::Vec3 velocity = local ? space.transformDirection(p.velocity) : p.velocity;
            manipulate(p, world, velocity);
            // Only the velocity needs converting back: manipulate never changes the position.
            p.velocity = local ? space.inverseTransformDirection(velocity) : velocity;
        }
        ps->setParticles(buffer, n);
    }
}
