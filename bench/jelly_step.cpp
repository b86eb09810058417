// The cost of the jelly: one fixed step plus one frame (skinning included) of a scene with
// N default jellies resting on a ground, next to a plain Box2D world holding the same bodies
// and joints built directly (PlainJelly.h). Prints both and their ratio after the usual table.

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

#include "PlainJelly.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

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
    qv::Log::setEcho(qv::Log::Echo::Nothing);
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

void plainBox2d(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0.f, -9.81f));
    world.SetAllowSleeping(false);  // as in the engine scene: both worlds do the full work
    plain::ground(world, groundWidth(n) / 2.f - 1.f, 0.f, groundWidth(n));
    for (int i = 0; i < n; ++i) plain::jelly(world, b2Vec2(jellyX(i), 0.6f), i);
    for (int i = 0; i < kSettleSteps; ++i) world.Step(kStep, 8, 3);
    for (auto _ : state) world.Step(kStep, 8, 3);
    state.counters["jellies"] = n;
    int awake = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->GetType() == b2_dynamicBody && b->IsAwake();
    state.counters["awake"] = awake;
}

BENCHMARK(engineScene)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainBox2d)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter({{"engineScene", "plainBox2d"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
