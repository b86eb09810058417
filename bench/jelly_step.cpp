// The cost of the jelly: one fixed step plus one frame (skinning included) of a scene with
// N default jellies resting on a ground, next to a plain Box2D world holding the same bodies
// and joints built directly. Prints both and their ratio after the usual benchmark table.

#include "jelly/JellyObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 1.2f;  // jellies stand side by side on the ground, apart
// Let the jellies land and settle before timing, so every run measures the resting scene.
constexpr int kSettleSteps = 150;

float jellyX(int i) { return (static_cast<float>(i) + 0.5f) * kSpacing; }
float groundWidth(int n) { return static_cast<float>(n) * kSpacing + 2.f; }

void engineScene(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    qv::Log::setEcho(false);
    qv::Engine::Options options;
    options.fixedFrames = true;
    qv::Engine engine(options);
    qv::SceneManager::loadEmpty("Bench");
    qv::PhysicsWorld physics;
    physics.install(engine);
    // Resting jellies may fall asleep after a while, or not, by a hair of timing; neither world
    // sleeps, so both always do the whole step.
    physics.world().SetAllowSleeping(false);

    qv::GameObject* ground = qv::GameObject::create("Ground");
    ground->transform().setPosition({groundWidth(n) / 2.f - 1.f, -0.5f, 0.f});
    ground->addComponent<qv::BoxCollider2D>()->setSize({groundWidth(n), 1.f});
    for (int i = 0; i < n; ++i) {
        qv::GameObject* o = qv::GameObject::create("Jelly");
        o->transform().setPosition({jellyX(i), 0.6f, 0.f});
        o->addComponent<qv::Rigidbody2D>();
        o->addComponent<qv::CircleCollider2D>()->setIsTrigger(true);
        o->addComponent<qv::MeshFilter>();
        o->addComponent<qv::MeshRenderer>();
        o->addComponent<JellyObject>();
    }
    for (int i = 0; i < kSettleSteps; ++i) engine.frame(kStep);
    for (auto _ : state) engine.frame(kStep);
    state.counters["jellies"] = n;
    int awake = 0;
    for (qv::GameObject* o : qv::allObjects())
        if (auto* body = o->getComponent<qv::Rigidbody2D>()) awake += body->isAwake();
    state.counters["awake"] = awake;
}

b2Body* plainBody(b2World& world, b2Vec2 at, float radius, bool fixedRotation, bool sensor, int16 group) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.fixedRotation = fixedRotation;
    def.angularDamping = 0.05f;  // the engine's default angular drag
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 0.f;
    fd.friction = 0.4f;
    fd.isSensor = sensor;
    fd.filter.groupIndex = group;
    body->CreateFixture(&fd);
    // 1 kg, with the inertia of a uniform disc of that radius (what the engine gives a body).
    b2MassData md;
    md.mass = 1.f;
    md.center.SetZero();
    md.I = 0.5f * radius * radius;
    body->SetMassData(&md);
    return body;
}

void spring(b2World& world, b2Body* a, b2Body* b, b2Vec2 anchorOnB) {
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA.SetZero();
    def.localAnchorB = anchorOnB;
    def.length = b2_linearSlop;
    def.minLength = 0.f;
    def.maxLength = 1e6f;
    b2LinearStiffness(def.stiffness, def.damping, 2.f, 0.f, a, b);
    world.CreateJoint(&def);
}

void plainBox2d(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0.f, -9.81f));
    world.SetAllowSleeping(false);  // as in the engine scene: both worlds do the full work
    b2BodyDef groundDef;
    groundDef.position.Set(groundWidth(n) / 2.f - 1.f, -0.5f);
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape box;
    box.SetAsBox(groundWidth(n) / 2.f, 0.5f);
    b2FixtureDef groundFixture;
    groundFixture.shape = &box;
    groundFixture.friction = 0.4f;  // the engine's default surface
    ground->CreateFixture(&groundFixture);

    constexpr int kPoints = 12;
    for (int i = 0; i < n; ++i) {
        const b2Vec2 centre(jellyX(i), 0.6f);
        // A negative group keeps a jelly's points from touching each other, as the ignore list does.
        const auto group = static_cast<int16>(-(i % 30000) - 1);
        b2Body* body = plainBody(world, centre, 0.5f, false, true, group);
        b2Body* first = nullptr;
        b2Body* previous = nullptr;
        b2Vec2 previousAt, firstAt;
        for (int k = 0; k < kPoints; ++k) {
            const float theta = 360.f / kPoints * static_cast<float>(k - 1) * b2_pi / 180.f;
            const b2Vec2 local(0.25f * std::sin(theta), 0.25f * std::cos(theta));
            b2Body* point = plainBody(world, centre + local, 0.25f, true, false, group);
            spring(world, point, body, local);
            if (previous) spring(world, point, previous, local - previousAt);
            if (!first) {
                first = point;
                firstAt = local;
            }
            previous = point;
            previousAt = local;
        }
        spring(world, first, previous, firstAt - previousAt);
    }
    for (int i = 0; i < kSettleSteps; ++i) world.Step(kStep, 8, 3);
    for (auto _ : state) world.Step(kStep, 8, 3);
    state.counters["jellies"] = n;
    int awake = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->GetType() == b2_dynamicBody && b->IsAwake();
    state.counters["awake"] = awake;
}

BENCHMARK(engineScene)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainBox2d)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

/// Keeps each run's time per iteration (the median when runs are repeated) so the two worlds
/// can be set side by side at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const int n = std::stoi(name.substr(slash + 1));  // "engineScene/200_median" reads 200
            const double micros = run.GetAdjustedRealTime();
            (name.rfind("engineScene", 0) == 0 ? engine_ : plain_)[n] = micros;
        }
    }
    void printRatios() const {
        std::printf("\n%8s %16s %16s %8s\n", "jellies", "engine (us)", "plain Box2D (us)", "ratio");
        for (const auto& [n, e] : engine_) {
            auto p = plain_.find(n);
            if (p == plain_.end()) continue;
            std::printf("%8d %16.1f %16.1f %8.2f\n", n, e, p->second, e / p->second);
        }
    }

private:
    std::map<int, double> engine_;
    std::map<int, double> plain_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
