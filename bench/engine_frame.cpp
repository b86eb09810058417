// What a frame costs, piece by piece, with the game's own player template (the game's settings,
// contact printing off) at 1, 10, 50 and 200 jellies resting side by side on a ground:
//   (a) the engine's fixed step (pose sync, Box2D step, contact dispatch) against Box2D
//       stepping the very same world on its own;
//   (b) a whole headless frame (the game's physics, input, user-interface and render backends,
//       drawing into the null device) of exactly one fixed step, against the same plain step;
//   (c) a frame of the real Game scene as the game runs it (1/60 s), and the first frame after
//       the Game scene loads; the same for the menu and the players screen.
// Run with --benchmark_repetitions=N to get medians. Every run also counts the heap
// allocations per iteration (this program replaces operator new to count them). Under
// callgrind each measured loop is dumped on its own, so bench/callgrind_ratios.sh can give
// instructions per iteration, which hold still on a busy machine where the times do not.
//
// Neither world is let to sleep in (a) and (b): resting jellies fall asleep after a while, and a
// sleeping world is one whose step costs nothing, which would measure nothing.

#include "Backends.h"
#include "RatioReporter.h"
#include "Runtime.h"
#include "platform/content/Resources.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "support/ReplacedNew.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(label) static_cast<void>(label)
#endif

namespace {
std::atomic<long long> allocations{0};
}  // namespace

void noteAllocation() { allocations.fetch_add(1, std::memory_order_relaxed); }

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 1.6f;
constexpr int kSettleFrames = 200;

float jellyX(int i) { return (static_cast<float>(i) + 0.5f) * kSpacing; }

struct Run {
    std::unique_ptr<Runtime> runtime;
    Backends backends;
};

Run makeRun() {
    qv::Log::setEcho(qv::Log::Echo::Nothing);
    RuntimeOptions options;
    options.headless = true;
    options.inMemorySettings = true;
    options.seed = 1;
    Run run;
    run.runtime = std::make_unique<Runtime>(options);
    std::string error;
    if (!installBackends(*run.runtime, BackendOptions{}, run.backends, error)) std::fprintf(stderr, "%s\n", error.c_str());
    return run;
}

/// n player jellies resting on a ground, seen by a camera over the first few, settled.
Run jellyScene(int n) {
    Run run = makeRun();
    run.runtime->startScene("Empty");
    qv::PhysicsWorld& physics = *run.backends.physics;
    physics.setGravity({0.f, -9.81f});
    physics.world().SetAllowSleeping(false);
    const float width = static_cast<float>(n) * kSpacing + 2.f;
    qv::GameObject* camera = qv::GameObject::create("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({4.f, 2.f, -10.f});
    camera->addComponent<qv::Camera>();
    qv::GameObject* ground = qv::GameObject::create("Ground");
    ground->setTag("Ground");
    ground->transform().setPosition({width / 2.f - 1.f, -0.5f, 0.f});
    ground->addComponent<qv::BoxCollider2D>()->setSize({width, 1.f});
    const qv::GameObject* player = qv::Resources::loadTemplate("PlayerPrefab");
    for (int i = 0; i < n && player; ++i) qv::instantiate(*player, qv::Vec3{jellyX(i), 0.8f, 0.f});
    for (int i = 0; i < kSettleFrames; ++i) run.runtime->engine().frame(kStep);
    return run;
}

// `name` is the benchmark's own, so a callgrind dump reads "physicsStep/200 iterations 37".
template <class Body>
void measure(benchmark::State& state, const char* name, Body body) {
    long long before = allocations.load();
    CALLGRIND_ZERO_STATS;
    for (auto _ : state) body();
    const long long made = allocations.load() - before;  // before the label's own
    const std::string label = std::string(name) + "/" + std::to_string(state.range(0)) + " iterations " +
                              std::to_string(state.iterations());
    CALLGRIND_DUMP_STATS_AT(label.c_str());
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}

void physicsStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Run run = jellyScene(n);
    measure(state, "physicsStep", [&] { run.backends.physics->fixedStep(kStep); });
    state.counters["jellies"] = n;
}

void plainStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Run run = jellyScene(n);
    b2World& world = run.backends.physics->world();
    measure(state, "plainStep", [&] { world.Step(kStep, 8, 3); });
    state.counters["jellies"] = n;
}

void headlessFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Run run = jellyScene(n);
    measure(state, "headlessFrame", [&] { run.runtime->engine().frame(kStep); });
    state.counters["jellies"] = n;
}

// A scene from its start, settled, one 1/60 s frame per iteration.
void settledFrame(benchmark::State& state, const char* scene) {
    Run run = makeRun();
    run.runtime->startScene(scene);
    run.runtime->run(kSettleFrames);
    measure(state, "gameFrame", [&] { run.runtime->run(1); });
}

// The first frame after a scene loads (the load itself is not timed: it runs under the cover).
void firstFrame(benchmark::State& state, const char* scene) {
    Run run = makeRun();
    run.runtime->startScene(scene);
    run.runtime->run(kSettleFrames);
    for (auto _ : state) {
        state.PauseTiming();
        run.runtime->startScene(scene);
        state.ResumeTiming();
        run.runtime->run(1);
    }
}

// The Game scene; the argument is 1 (the game's one jelly) so the table sets it beside the
// plain step of one jelly. Its first frame is set beside its settled one, as are the menu's
// (one jelly) and the players screen's (a row of 41).
void gameFrame(benchmark::State& state) { settledFrame(state, "Game"); }
void firstGameFrame(benchmark::State& state) { firstFrame(state, "Game"); }
void menuFrame(benchmark::State& state) { settledFrame(state, "Main"); }
void firstMenuFrame(benchmark::State& state) { firstFrame(state, "Main"); }
void playersFrame(benchmark::State& state) { settledFrame(state, "Customize"); }
void firstPlayersFrame(benchmark::State& state) { firstFrame(state, "Customize"); }

BENCHMARK(physicsStep)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainStep)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(headlessFrame)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(gameFrame)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(firstGameFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(menuFrame)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(firstMenuFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(playersFrame)->Arg(41)->Unit(benchmark::kMicrosecond);
BENCHMARK(firstPlayersFrame)->Arg(41)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter({{"physicsStep", "plainStep"},
                            {"headlessFrame", "plainStep"},
                            {"gameFrame", "plainStep"},
                            {"firstGameFrame", "gameFrame"},
                            {"firstMenuFrame", "menuFrame"},
                            {"firstPlayersFrame", "playersFrame"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
