#pragma once

#include "platform/math/AnimationCurve.h"
#include "platform/render/Gradient.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

/// An attractor for the live particles of the systems tagged in its list: inside a sphere
/// around it, particles are recoloured and resized by how close they are to its core, pulled
/// and steered towards it and, if asked, removed there; each effect can be kept to a window
/// of the particle's age.
class ParticleManipulator : public qv::Component {
    QV_COMPONENT(ParticleManipulator)
public:
    /// Ages (0 at birth, 1 at death) an effect applies to; off: every age.
    struct LifeTimeFilter {
        bool enable = false;
        float min = 0.f;
        float max = 1.f;
        bool admits(float age) const;
        void visitFields(qv::FieldVisitor& v);
    };
    struct colorSettingsClass {
        bool enable = false;
        qv::Gradient gradient;
        LifeTimeFilter lifeTimeFilter;
        void visitFields(qv::FieldVisitor& v);
    };
    struct sizeSettingsClass {
        bool enable = false;
        qv::AnimationCurve distanceFromCoreSize;
        LifeTimeFilter lifeTimeFilter;
        void visitFields(qv::FieldVisitor& v);
    };
    struct gravityForceSettingsClass {
        bool enable = false;
        float Force = 0.f;
        LifeTimeFilter lifeTimeFilter;
        void visitFields(qv::FieldVisitor& v);
    };
    struct lerpToCenterClass {
        bool enable = false;
        float Force = 0.f;
        LifeTimeFilter lifeTimeFilter;
        void visitFields(qv::FieldVisitor& v);
    };

    float radius = 10.f;
    colorSettingsClass ColorSettings;
    sizeSettingsClass SizeSettings;
    gravityForceSettingsClass GravityForceSettings;
    lerpToCenterClass LerpToCenterSettings;
    bool destoryParticleAtCore = false;
    std::vector<std::string> particleSystemTags;

    void visitFields(qv::FieldVisitor& v) override;
    void fixedUpdate() override;
    void lateUpdate() override;

    /// Strictly inside the sphere of influence.
    bool inArea(qv::Vec3 position) const;
    /// What the manipulator does to one particle at world position `world`, moving `velocity`
    /// (world units per second); the particle's other fields are changed in place.
    void manipulate(qv::Particle& particle, qv::Vec3 world, qv::Vec3& velocity) const;
    const std::vector<qv::ParticleSystem*>& systems() const { return particleSystems; }

private:
    std::vector<qv::ParticleSystem*> particleSystems;
    std::vector<qv::Particle> particleScratch;  // one system's particles at a time; kept for its storage
};
