/*
 * Sends hand-made particles through one pass of a manipulator and checks their velocity, colour,
 * size and survival, then checks an object that is placed where a screen element shows. The run
 * helper loads the particles, calls fixedUpdate to find the tagged systems and lateUpdate to
 * change the particles, in that order, and reads back what is left. Calling both by hand instead
 * of running a frame keeps the engine from moving or ageing the particles in between, so the
 * expected values are exact.
 */
#include "world/AlignWithUIObject.h"
#include "world/ParticleManipulator.h"

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ParticleManipulatorTest : public EngineFixture {
protected:
    ParticleManipulatorTest() {
        qv::GameObject* o = qv::GameObject::create("Sparkles");
        o->setTag("sparkle");
        system = o->addComponent<qv::ParticleSystem>();
        // In world space a particle's position can be compared directly with the manipulator's,
        // wherever the system itself stands.
        system->main.simulationSpace = qv::ParticleSystem::SimulationSpace::World;
        // Emission is switched off and the system stopped and emptied, so that the particles a
        // test puts in are the only ones it reads back.
        system->emission.enabled = false;
        system->stop();
        system->clear();
        manipulator = qv::GameObject::create("Core")->addComponent<ParticleManipulator>();
        // The core is at x = 10 and the tests rely on a reach of 10 around it. Closeness runs from
        // 0 on that sphere to 1 at the core, so a particle at x = 5 has 0.5.
        manipulator->transform().setPosition({10.f, 0.f, 0.f});
        manipulator->particleSystemTags = {"sparkle"};
    }
    /// One particle at `at`, half-way through its life, moving right at 4 units a second.
    qv::Particle particle(qv::Vec3 at, float remaining = 1.f) {
        qv::Particle p;
        p.position = at;
        p.velocity = {4.f, 0.f, 0.f};
        p.startLifetime = 2.f;
        p.remainingLifetime = remaining;
        p.startSize = 0.5f;
        return p;
    }
    /// Runs the manipulator on the particles as the frame would: find the systems, then work.
    std::vector<qv::Particle> run(std::vector<qv::Particle> in) {
        system->setParticles(in);
        manipulator->fixedUpdate();
        manipulator->lateUpdate();
        // The size is taken after the pass, so a removed particle leaves no blank entry in the
        // result.
        std::vector<qv::Particle> out(static_cast<std::size_t>(system->particleCount()));
        system->getParticles(out);
        return out;
    }

    qv::ParticleSystem* system;
    ParticleManipulator* manipulator;
};

TEST_F(ParticleManipulatorTest, TheSphereIsStrictAndTheCoreRemovesAndStopsAParticle) {
    manipulator->LerpToCenterSettings.enable = true;
    manipulator->LerpToCenterSettings.Force = 3.f;
    manipulator->destoryParticleAtCore = true;
    EXPECT_FALSE(manipulator->inArea({20.f, 0.f, 0.f}));
    EXPECT_TRUE(manipulator->inArea({19.99f, 0.f, 0.f}));

    // The first particle is exactly 10 from the core and the second exactly on it, the two limits
    // of the sphere.
    auto out = run({particle({20.f, 0.f, 0.f}), particle({10.f, 0.f, 0.f})});
    ASSERT_EQ(out.size(), 1u) << "the one at the core is removed";
    EXPECT_EQ(out[0].velocity, (qv::Vec3{4.f, 0.f, 0.f})) << "the one on the sphere is outside";

    // Kept alive, the centre particle's steering ends at a standstill: no direction to steer to.
    manipulator->destoryParticleAtCore = false;
    out = run({particle({10.f, 0.f, 0.f})});
    ASSERT_EQ(out.size(), 1u);
    // At closeness 1 the steering target replaces the whole velocity, and a particle on the core
    // has no direction, so the target is zero whatever the force.
    EXPECT_EQ(out[0].velocity, qv::Vec3{});
}

TEST_F(ParticleManipulatorTest, EffectsFollowTheClosenessToTheCore) {
    struct Case {
        const char* what;
        float gravity, steer;
        // This is separate from the force because steering with force 0 still has an effect: it
        // brakes.
        bool steerOn;
        qv::Vec3 velocity;  // of a particle 5 left of the core (closeness 0.5)
    };
    // The particle starts at velocity 4. Gravity adds 9.8 / 9.8 = 1 and gives 5; steering blends
    // half-way from 4 to the force, giving 2 for force 0 and 5 for force 6.
    const Case cases[] = {
        {"gravity pulls by force ÷ 9.8", 9.8f, 0.f, false, {5.f, 0.f, 0.f}},
        {"steering with force 0 blends towards rest by the closeness", 0.f, 0.f, true, {2.f, 0.f, 0.f}},
        {"steering towards the core at its force", 0.f, 6.f, true, {5.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        manipulator->GravityForceSettings.enable = c.gravity != 0.f;
        manipulator->GravityForceSettings.Force = c.gravity;
        manipulator->LerpToCenterSettings.enable = c.steerOn;
        manipulator->LerpToCenterSettings.Force = c.steer;
        auto out = run({particle({5.f, 0.f, 0.f})});
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NEAR(out[0].velocity.x, c.velocity.x, 1e-5f) << c.what;
    }
}

TEST_F(ParticleManipulatorTest, ColourAndSizeComeFromTheCurvesWithinTheAgeWindow) {
    manipulator->ColorSettings.enable = true;
    // Half-way between red and blue is 127.5 of 255 in both channels, which is kept as 128.
    manipulator->ColorSettings.gradient.colorKeys = {{0.f, qv::Color{1.f, 0.f, 0.f, 1.f}}, {1.f, qv::Color{0.f, 0.f, 1.f, 1.f}}};
    manipulator->SizeSettings.enable = true;
    // The curve falls from 2 at closeness 0 to 0 at closeness 1, so 0.5 gives size 1. The result
    // replaces the start size of 0.5 and does not scale it.
    manipulator->SizeSettings.distanceFromCoreSize = qv::AnimationCurve::linear(0.f, 2.f, 1.f, 0.f);
    manipulator->SizeSettings.lifeTimeFilter = {true, 0.5f, 2.f};
    // Half-way through its life: the window [0.5, 1] admits it.
    auto out = run({particle({5.f, 0.f, 0.f}, 1.f)});
    ASSERT_EQ(out.size(), 1u);
    // Closeness 0.5: half-way along the gradient, kept in eight bits a channel.
    EXPECT_EQ(out[0].color, (qv::Color{128.f / 255.f, 0.f, 128.f / 255.f, 1.f}));
    EXPECT_FLOAT_EQ(out[0].startSize, 1.f);
    // Younger than the window: its size stays, its colour (no window) still changes.
    out = run({particle({2.f, 0.f, 0.f}, 1.6f)});
    EXPECT_FLOAT_EQ(out[0].startSize, 0.5f);
    EXPECT_NE(out[0].color, qv::Color::white());
}

TEST_F(ParticleManipulatorTest, SystemsWithoutAListedTagAreLeftAlone) {
    manipulator->particleSystemTags = {"portal"};
    manipulator->destoryParticleAtCore = true;
    manipulator->LerpToCenterSettings.enable = true;
    // With a matching tag the first particle would be removed at the core and the second steered,
    // so two particles and an unchanged velocity show that neither was touched.
    auto out = run({particle({10.f, 0.f, 0.f}), particle({9.f, 0.f, 0.f})});
    EXPECT_EQ(out.size(), 2u);
    EXPECT_TRUE(manipulator->systems().empty());
    EXPECT_EQ(out[1].velocity, (qv::Vec3{4.f, 0.f, 0.f}));
}

class AlignWithUIObjectTest : public EngineFixture {
protected:
    AlignWithUIObjectTest() {
        cam = qv::GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0.f, 0.f, -10.f});
        cam->addComponent<qv::Camera>();
        element = qv::GameObject::create("Counter");
        // For a screen element the position is in pixels, not in world units.
        element->transform().setPosition({640.f, 360.f, 0.f});
    }
    qv::GameObject* cam;
    qv::GameObject* element;
};

TEST_F(AlignWithUIObjectTest, TheObjectStandsWhereTheElementShowsAndFollowsOnlyWhenAsked) {
    for (bool always : {false, true}) {
        auto* align = qv::GameObject::create("Glow")->addComponent<AlignWithUIObject>();
        align->UIObject = element;
        align->offset = {0.f, 0.f, 1.f};
        align->AlwaysUpdate = always;
        // The previous round left the camera 5 to the right, so it goes back before the new object
        // is aligned.
        cam->transform().setPosition({0.f, 0.f, -10.f});
        step(1);
        const qv::Camera* camera = qv::Camera::main();
        // Depth 10 in front of a camera at z = −10 is z = 0, and the offset then lifts the object
        // to z = 1.
        const qv::Vec3 expected = camera->screenToWorldPoint({640.f, 360.f, 10.f}) + qv::Vec3{0.f, 0.f, 1.f};
        EXPECT_EQ(align->transform().position(), expected);
        EXPECT_NEAR(align->transform().position().z, 1.f, 1e-4f) << "placed 10 in front of the camera";

        // The camera moves 5 to the right: the screen point moves 5 pixels left with it.
        cam->transform().setPosition({5.f, 0.f, -10.f});
        // Several frames give an object that should stay put the chance to follow by mistake.
        step(3);
        const qv::Vec3 moved = camera->screenToWorldPoint({635.f, 360.f, 10.f}) + qv::Vec3{0.f, 0.f, 1.f};
        EXPECT_EQ(align->transform().position(), always ? moved : expected) << always;
        qv::destroy(&align->gameObject());
        step(1);
    }
}

}  // namespace
