/*
 * Checks how particles are emitted, aged, moved, replaced and drawn. The first group sets up a
 * stopped system, changes its settings, calls emit() or simulate() by hand and reads the particles
 * back; one test lets game time drive emission instead. The drawing tests place flakes with
 * setParticles(), render the scene to a NullDevice and compare its triangle count, two for a
 * flake, with what should be visible. Settings are made before emit() because a particle takes its
 * start values when it is emitted.
 */
#include "RenderFixture.h"
#include "support/EngineFixture.h"

#include "platform/render/NullDevice.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"

#include <vector>

class ParticleSystemTest : public EngineFixture {
protected:
    // Stopping the system leaves emission to the tests' own calls, so counts are exact. World
    // space makes the positions read back include the object's place, (2, 3, 0).
    qv::ParticleSystem* make() {
        qv::GameObject* o = qv::GameObject::create("dust");
        o->transform().setPosition({2.f, 3.f, 0.f});
        auto* ps = o->addComponent<qv::ParticleSystem>();
        ps->stop();
        ps->main.simulationSpace = qv::ParticleSystem::SimulationSpace::World;
        return ps;
    }
    // The buffer has room for one particle more than particleCount() reports, so a getParticles()
    // that returns too many shows up in the size instead of being cut off. The resize then keeps
    // just the number it returned.
    static std::vector<qv::Particle> read(const qv::ParticleSystem& ps) {
        std::vector<qv::Particle> out(ps.particleCount() + 1);
        out.resize(ps.getParticles(out));
        return out;
    }
};

TEST_F(ParticleSystemTest, EmitGivesThatManyWithinTheRanges) {
    auto* ps = make();
    ps->main.startSize = qv::MinMaxFloat(0.2f, 0.6f);
    ps->main.startSpeed = qv::MinMaxFloat(3.f);
    ps->main.startColor = qv::MinMaxColor(qv::Color{1.f, 0.f, 0.f}, qv::Color{0.f, 0.f, 1.f});
    ps->main.startLifetime = qv::MinMaxFloat(1.f, 2.f);
    ps->emit(50);
    auto particles = read(*ps);
    ASSERT_EQ(particles.size(), 50u);
    bool sizesDiffer = false;
    for (const qv::Particle& p : particles) {
        EXPECT_GE(p.startSize, 0.2f);
        EXPECT_LE(p.startSize, 0.6f);
        EXPECT_NEAR(p.velocity.magnitude(), 3.f, 1e-4f);
        // A mix at t has r = 1 - t and b = t, so t = 0.25 gives 0.75 + 0.25. The sum stays 1 only
        // if both channels use the same t.
        EXPECT_NEAR(p.color.r + p.color.b, 1.f, 1e-5f);  // on the way from red to blue
        EXPECT_EQ(p.color.g, 0.f);
        EXPECT_GE(p.startLifetime, 1.f);
        EXPECT_LE(p.startLifetime, 2.f);
        // Equal because nothing has been simulated since the emission.
        EXPECT_EQ(p.remainingLifetime, p.startLifetime);
        // The range checks alone would pass if all particles got one fixed size, so at least one
        // must differ from the first.
        sizesDiffer = sizesDiffer || p.startSize != particles[0].startSize;
    }
    EXPECT_TRUE(sizesDiffer);
}

TEST_F(ParticleSystemTest, WorldParticlesStartAtTheEmitter) {
    auto* ps = make();
    // With no radius the shape adds no offset, which leaves the object's own position as the
    // expected start.
    ps->shape.radius = 0.f;
    ps->emit(3);
    for (const qv::Particle& p : read(*ps)) {
        EXPECT_NEAR(p.position.x, 2.f, 1e-5f);
        EXPECT_NEAR(p.position.y, 3.f, 1e-5f);
    }
}

TEST_F(ParticleSystemTest, ParticlesExpireAtTheEndOfTheirLifetime) {
    auto* ps = make();
    ps->main.startLifetime = qv::MinMaxFloat(0.5f);
    ps->emit(10);
    // The two steps straddle the lifetime of 0.5 s: at 0.49 s all ten are alive, at 0.51 s all are
    // gone.
    ps->simulate(0.49f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->simulate(0.02f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityAndSpeedMoveParticles) {
    auto* ps = make();
    // With no start speed, all velocity comes from gravity: -9.81 × 0.5 = -4.905 after half a
    // second. The zero radius below fixes the starting height at 3, so any lower y means the
    // particle fell.
    ps->main.startSpeed = qv::MinMaxFloat(0.f);
    ps->main.gravityModifier = 1.f;
    ps->shape.radius = 0.f;
    ps->emit(1);
    ps->simulate(0.5f);
    auto p = read(*ps).at(0);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);
    EXPECT_LT(p.position.y, 3.f);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    auto* ps = make();
    ps->main.maxParticles = 7;
    ps->emit(5);
    // Five are alive already, so only two of these five fit under the cap of 7.
    ps->emit(5);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleSystemTest, SetParticlesRoundTripsAndDropsTheDead) {
    auto* ps = make();
    ps->emit(4);
    auto particles = read(*ps);
    particles[1].position = {9.f, 8.f, 7.f};
    particles[1].color = {0.f, 1.f, 0.f, 0.5f};
    particles[1].startSize = 2.5f;
    particles[2].remainingLifetime = 0.f;  // reached the core: gone
    // The second argument is how many entries to take. The entry without lifetime is dropped, and
    // the edited one stays at index 1 because it comes before the gap.
    ps->setParticles(particles, 4);
    auto back = read(*ps);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].position, (qv::Vec3{9.f, 8.f, 7.f}));
    EXPECT_EQ(back[1].color, (qv::Color{0.f, 1.f, 0.f, 0.5f}));
    EXPECT_EQ(back[1].startSize, 2.5f);
    // A count of zero empties the system even though the vector still holds four entries.
    ps->setParticles(particles, 0);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayingEmitsAtItsRateWithGameTime) {
    auto* ps = make();
    ps->emission.rateOverTime = 30.f;
    // Far longer than the 70 frames stepped here, so no particle expires and the count shows
    // emission alone.
    ps->main.startLifetime = qv::MinMaxFloat(100.f);
    ps->play();
    step(60);  // one second of 1/60 s frames
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    ps->stop();
    // Ten more frames at 30 per second would add five particles, more than the tolerance of 1.
    // stop() ends emission but keeps the living particles; clear() removes them.
    step(10);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, SeededSystemsRepeat) {
    auto* a = make();
    auto* b = make();
    a->randomSeed = b->randomSeed = 42;
    a->main.startSize = b->main.startSize = qv::MinMaxFloat(0.f, 1.f);
    // a draws all its sizes before b starts, so equal results need a separate stream for each
    // system; a shared one would give b later values.
    a->emit(5);
    b->emit(5);
    auto pa = read(*a), pb = read(*b);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pa[i].startSize, pb[i].startSize);
}

// A run started with --seed N shows the same particles as every other run with N,
// and another seed shows others; the systems' draws leave the game's own draws alone.
TEST_F(ParticleSystemTest, UnseededSystemsRepeatWithTheRunsSeed) {
    // Returns seven numbers: three sizes from each of two systems, then one draw from the game's
    // generator. Systems from earlier calls stay in the scene, so a repeat with the same seed must
    // not depend on how many already exist.
    const auto sizes = [&](std::uint32_t runSeed) {
        qv::Random::seed(runSeed);
        std::vector<float> out;
        for (int system = 0; system < 2; ++system) {
            auto* ps = make();
            ps->main.startSize = qv::MinMaxFloat(0.f, 1.f);
            ps->emit(3);
            for (const qv::Particle& p : read(*ps)) out.push_back(p.startSize);
        }
        out.push_back(qv::Random::value());  // the game's next draw
        return out;
    };
    const std::vector<float> first = sizes(7);
    EXPECT_EQ(sizes(7), first);
    EXPECT_NE(sizes(8), first);
    qv::Random::seed(7);
    // Seeding again and drawing at once gives the value that earlier came after six particles were
    // emitted.
    EXPECT_EQ(qv::Random::value(), first.back()) << "the particles took no draw from the game's generator";
    EXPECT_NE(std::vector<float>(first.begin(), first.begin() + 3), std::vector<float>(first.begin() + 3, first.begin() + 6))
        << "two systems, two streams";
}

// A snowfall spans the whole level: a flake wholly off the screen is not handed to the device,
// one that reaches into it from past an edge is.
class ParticleDrawTest : public RenderFixture {};

TEST_F(ParticleDrawTest, OnlyFlakesThatReachIntoTheFrameAreDrawn) {
    // The frame spans x -1.33 .. 1.33 and y -1 .. 1; a flake is 0.2 across.
    const struct {
        const char* name;
        qv::Vec3 at;
        bool drawn;
    } flakes[] = {
        {"in the middle", {0.f, 0.f, 0.f}, true},
        {"over the right edge", {1.36f, 0.2f, 0.f}, true},
        {"over the top edge", {-0.5f, 1.05f, 0.f}, true},
        {"past the right edge", {1.5f, 0.f, 0.f}, false},
        {"past the left edge", {-1.5f, 0.f, 0.f}, false},
        {"above", {0.f, 1.2f, 0.f}, false},
        {"below", {0.3f, -1.2f, 0.f}, false},
    };
    auto* ps = qv::GameObject::create("snow")->addComponent<qv::ParticleSystem>();
    ps->stop();
    ps->main.simulationSpace = qv::ParticleSystem::SimulationSpace::World;
    std::vector<qv::Particle> particles;
    int drawn = 0;
    for (const auto& f : flakes) {
        qv::Particle p;
        p.position = f.at;
        p.startSize = 0.2f;
        // Remaining lifetime must be above zero, or setParticles() would drop the flake before it
        // could be drawn.
        p.startLifetime = p.remainingLifetime = 5.f;
        particles.push_back(p);
        drawn += f.drawn;
    }
    ps->setParticles(particles);
    qv::NullDevice device(kWidth, kHeight);
    qv::RenderSystem render(device);
    render.render();
    EXPECT_EQ(device.stats().triangles, 2 * drawn);
}

// A system whose flakes are all far from the frame is passed over whole; one flake that can
// still reach into the frame keeps it drawn, however the flakes came to be where they are.
TEST_F(ParticleDrawTest, ASystemIsPassedOverOnlyWhenNoFlakeCanReachTheFrame) {
    auto flake = [](qv::Vec3 at, float size) {
        qv::Particle p;
        p.position = at;
        p.startSize = size;
        p.startLifetime = p.remainingLifetime = 5.f;
        return p;
    };
    const struct {
        const char* name;
        qv::ParticleSystem::SimulationSpace space;
        // Added to the flakes' positions only in local space: a system at x 10 with a flake at -10
        // puts that flake at 0, in the frame.
        qv::Vec3 systemAt;
        std::vector<qv::Particle> flakes;
        bool emitOneAtTheSystem;  // one more, emitted while the game steps
        int drawn;
    } cases[] = {
        {"a large flake reaching in from past the edge", qv::ParticleSystem::SimulationSpace::World, {},
         {flake({1.5f, 0.f, 0.f}, 0.6f)}, false, 1},
        {"the same flake, small, stays out", qv::ParticleSystem::SimulationSpace::World, {},
         {flake({1.5f, 0.f, 0.f}, 0.2f)}, false, 0},
        {"a flake emitted in the frame after the others fell far below it",
         qv::ParticleSystem::SimulationSpace::World, {}, {flake({0.f, -8.f, 0.f}, 0.2f)}, true, 1},
        {"flakes of a far system that sit back across the frame", qv::ParticleSystem::SimulationSpace::Local,
         {10.f, 0.f, 0.f}, {flake({-10.f, 0.f, 0.f}, 0.2f), flake({-30.f, 0.f, 0.f}, 0.2f)}, false, 1},
        {"flakes of a system in the frame that sit far from it", qv::ParticleSystem::SimulationSpace::Local, {},
         {flake({10.f, 0.f, 0.f}, 0.2f), flake({0.f, -9.f, 0.f}, 0.2f)}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qv::GameObject* o = qv::GameObject::create("snow");
        o->transform().setPosition(c.systemAt);
        auto* ps = o->addComponent<qv::ParticleSystem>();
        ps->stop();
        ps->main.simulationSpace = c.space;
        ps->main.startSpeed = qv::MinMaxFloat(0.f);
        ps->main.startSize = qv::MinMaxFloat(0.2f);
        // Without a shape or start speed, an emitted flake appears at the system and stays there,
        // in view.
        ps->shape.enabled = false;
        ps->setParticles(c.flakes);
        if (c.emitOneAtTheSystem) {
            // 60 per second over the single step of 1/60 s emits exactly one flake.
            ps->emission.rateOverTime = 60.f;
            ps->play();
        }
        ps->simulate(1.f / 60.f);
        // Makes sure the flakes exist, so that zero triangles can only mean they were left out of
        // the drawing.
        ASSERT_EQ(ps->particleCount(), static_cast<int>(c.flakes.size()) + (c.emitOneAtTheSystem ? 1 : 0));
        qv::NullDevice device(kWidth, kHeight);
        qv::RenderSystem render(device);
        render.render();
        EXPECT_EQ(device.stats().triangles, 2 * c.drawn);
        // The next case renders the same scene, so this system must not add its triangles to that
        // count.
        o->setActive(false);
    }
}
