// The players screen: opening it from the menu (loading the scene and its first frame, in
// which one jelly per flag is built and the first pick is made), first in a run and again,
// and one frame of the settled row, with 41 flags (the game's own) and 200 (the same flags
// under more names), next to a plain Box2D world building the same bodies and taking one
// step. A frame is 1/60 s, so five frames in six hold one physics step of 0.02 s.

#include "Backends.h"
#include "PlainJelly.h"
#include "RatioReporter.h"
#include "Runtime.h"
#include "platform/scene/Log.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr float kXDistance = 2.f;  // the row's spacing
constexpr int kSettleFrames = 150;

/// A content folder whose flag folder holds n flags: links to the real files and, past the
/// real count, to the same pictures under new names. Removed at exit.
class RowContent {
public:
    explicit RowContent(int n) {
        const fs::path real = QUIVVLE_CONTENT_DIR;
        root_ = fs::temp_directory_path() / ("quivvle-bench-row-" + std::to_string(n) + "-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "resources" / kFlags);
        fs::create_directory_symlink(real / "scenes", root_ / "scenes");
        for (const auto& e : fs::directory_iterator(real / "resources"))
            if (e.path().filename() != kFlags) fs::create_symlink(e.path(), root_ / "resources" / e.path().filename());
        std::vector<fs::path> flags;
        for (const auto& e : fs::directory_iterator(real / "resources" / kFlags)) flags.push_back(e.path());
        for (int i = 0; i < n && !flags.empty(); ++i) {
            const fs::path& source = flags[i % flags.size()];
            std::string name = i < static_cast<int>(flags.size()) ? source.filename().string()
                                                                   : "z" + std::to_string(i) + "-" + source.filename().string();
            fs::create_symlink(source, root_ / "resources" / kFlags / name);
        }
    }
    ~RowContent() { fs::remove_all(root_); }
    std::string path() const { return root_.string(); }

private:
    static constexpr const char* kFlags = "flag-png-square-xs";
    fs::path root_;
};

std::unique_ptr<Runtime> makeRuntime(const RowContent& content) {
    RuntimeOptions options;
    options.headless = true;
    options.inMemorySettings = true;
    options.seed = 1;
    options.contentDir = content.path();
    auto runtime = std::make_unique<Runtime>(options);
    Backends backends;
    std::string error;
    if (!installBackends(*runtime, BackendOptions{}, backends, error)) std::fprintf(stderr, "%s\n", error.c_str());
    return runtime;
}

void openScreen(benchmark::State& state) {
    qv::Log::setEcho(qv::Log::Echo::Nothing);
    RowContent content(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A fresh run at the menu, the only way in: its pictures are loaded, the flags are not.
        state.PauseTiming();
        auto runtime = makeRuntime(content);
        runtime->startScene("Main");
        runtime->run(1);
        state.ResumeTiming();
        runtime->startScene("Customize");
        runtime->run(1);
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
    state.counters["jellies"] = static_cast<double>(state.range(0));
}

// Opening it again in the same run: the flags' pictures are decoded once per run and kept.
void reopenScreen(benchmark::State& state) {
    qv::Log::setEcho(qv::Log::Echo::Nothing);
    RowContent content(static_cast<int>(state.range(0)));
    auto runtime = makeRuntime(content);
    runtime->startScene("Customize");
    runtime->run(1);
    for (auto _ : state) {
        // From the menu, as the player comes to it: leaving the row is the menu's cost.
        state.PauseTiming();
        runtime->startScene("Main");
        runtime->run(1);
        state.ResumeTiming();
        runtime->startScene("Customize");
        runtime->run(1);
    }
    state.counters["jellies"] = static_cast<double>(state.range(0));
}

void screenFrame(benchmark::State& state) {
    qv::Log::setEcho(qv::Log::Echo::Nothing);
    RowContent content(static_cast<int>(state.range(0)));
    auto runtime = makeRuntime(content);
    runtime->startScene("Customize");
    runtime->run(kSettleFrames);
    for (auto _ : state) runtime->run(1);
    state.counters["jellies"] = static_cast<double>(state.range(0));
}

void fillPlainRow(b2World& world, int n) {
    const float length = kXDistance * static_cast<float>(n);
    plain::ground(world, length / 2.f, -0.5f, length + 20.f);
    for (int i = 0; i < n; ++i) plain::jelly(world, b2Vec2(kXDistance * static_cast<float>(i), 0.15f), i);
}

void plainBuild(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        b2World world(b2Vec2(0.f, -9.81f));
        fillPlainRow(world, n);
        world.Step(0.02f, 8, 3);  // the first step finds every contact pair
        benchmark::DoNotOptimize(world.GetBodyCount());
    }
    state.counters["jellies"] = n;
}

void plainStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0.f, -9.81f));
    fillPlainRow(world, n);
    for (int i = 0; i < kSettleFrames; ++i) world.Step(0.02f, 8, 3);
    for (auto _ : state) world.Step(0.02f, 8, 3);
    state.counters["jellies"] = n;
}

BENCHMARK(openScreen)->Arg(41)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(reopenScreen)->Arg(41)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(plainBuild)->Arg(41)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(screenFrame)->Arg(41)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(plainStep)->Arg(41)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter({{"openScreen", "plainBuild"}, {"screenFrame", "plainStep"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
