#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Fields.h"

#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace qv {

/// A value that is either a constant or drawn, per particle, between two constants.
template <class T>
struct MinMax {
    enum class Mode { Constant, RandomBetweenTwoConstants };
    Mode mode = Mode::Constant;
    T min{};
    T max{};

    MinMax() = default;
    MinMax(T constant) : min(constant), max(constant) {}  // NOLINT: a constant reads naturally
    MinMax(T lo, T hi) : mode(Mode::RandomBetweenTwoConstants), min(lo), max(hi) {}

    /// The constant (Constant mode) or the lower constant.
    T constant() const { return min; }
    void visitFields(FieldVisitor& v) {
        field(v, "mode", mode, {"Constant", "RandomBetweenTwoConstants"});
        field(v, "min", min);
        field(v, "max", max);
    }
};
using MinMaxFloat = MinMax<float>;
using MinMaxColor = MinMax<Color>;

/// One live particle. position and velocity are in the system's simulation space (world
/// units, or local to the system's object); sizes are diameters in world units.
struct Particle {
    Vec3 position;
    Vec3 velocity;
    float startSize = 1.f;
    Color color = Color::white();
    float remainingLifetime = 0.f;  // seconds; 0 or less: removed
    float startLifetime = 1.f;
};

/// Emits, moves and draws particles as soft round sprites (or the material's texture).
/// Simulation runs in update() with scaled game time: a paused game freezes its particles.
class ParticleSystem final : public Renderer {
    QV_COMPONENT(ParticleSystem)
public:
    enum class SimulationSpace { Local, World };
    enum class ShapeType { Cone, Circle };

    struct MainModule {
        float duration = 5.f;        // seconds of emission per cycle
        bool looping = true;
        bool playOnAwake = true;
        MinMaxFloat startLifetime{5.f};
        MinMaxFloat startSpeed{5.f};
        MinMaxFloat startSize{1.f};
        MinMaxColor startColor{Color::white()};
        float gravityModifier = 0.f;  // × 9.81 m/s² downwards
        SimulationSpace simulationSpace = SimulationSpace::Local;
        int maxParticles = 1000;
        void visitFields(FieldVisitor& v);
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.f;    // particles per second while playing
        void visitFields(FieldVisitor& v);
    };
    /// Cone: directions within `angle` degrees of the object's up (+y), from a disc of
    /// `radius` across it. Circle: any direction in the xy plane, from inside the circle.
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        float angle = 25.f;
        float radius = 1.f;
        void visitFields(FieldVisitor& v);
    };
    /// Ageing: fade out and shrink towards the end of life (fractions of life, 0 = off).
    struct LifetimeModule {
        float fadeOut = 0.35f;
        float shrink = 0.f;
        void visitFields(FieldVisitor& v);
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    LifetimeModule lifetime;
    /// Seed of this system's own random stream (0: the next stream of the run's seed, see
    /// Random::nextStreamSeed), so particles never disturb the game's random draws.
    int randomSeed = 0;

    /// Emits n particles now (stops at maxParticles), whether playing or not.
    void emit(int n);
    void play();
    /// Stops emitting; live particles run out their lives.
    void stop();
    /// Removes every live particle.
    void clear();
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Copies up to out.size() live particles into out; returns how many.
    int getParticles(std::span<Particle> out) const;
    /// Replaces the live particles with the first count of these; those with no remaining
    /// lifetime are dropped at once.
    void setParticles(std::span<const Particle> in, int count);
    void setParticles(std::span<const Particle> in) { setParticles(in, static_cast<int>(in.size())); }
    /// Advances the simulation (update() does this with Time::deltaTime()).
    void simulate(float seconds);

    void awake() override;
    void update() override;
    void draw(RenderDevice& device, const ViewTransform& view) override;
    void visitFields(FieldVisitor& v) override;

private:
    float sample(const MinMaxFloat& m);
    Color sample(const MinMaxColor& m);
    void seedIfNeeded();
    void forgetSpread();
    /// Grows the box of the live particles by this one.
    void spread(const Particle& p);
    /// True when no live particle can reach the frame, so drawing would lay down nothing.
    bool allOffFrame(const Placement& place, float scale, const ViewTransform& view) const;

    std::vector<Particle> particles_;
    // Where the live particles are (in simulation space) and the largest of them: a snowfall
    // spans the level, and a system far from the camera is then one test instead of one per
    // flake. Made again at each step, and grown by each particle emitted since.
    Vec2 spreadMin_{1e30f, 1e30f};
    Vec2 spreadMax_{-1e30f, -1e30f};
    float largest_ = 0.f;
    bool playing_ = false;
    float cycleTime_ = 0.f;
    float emitCarry_ = 0.f;
    bool seeded_ = false;
    std::minstd_rand rng_;
};

}  // namespace qv
