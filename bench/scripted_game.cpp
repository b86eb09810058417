// What each frame of the scripted first game costs the main thread, the way a player feels it:
// not the median alone but the longest frames, scene loads and first plays included. The game
// is the playthrough script (seed 1, started in the menu, a fresh data folder, headless with
// 1/60 s frames), run in this process; the menu's load before the first frame counts as frame 0.
//
//   bench_scripted_game [--frames N] [--theme NAME] [--input FILE] [--top K]
//                       [--callgrind-frames a,b,c-d] [--autoplay SEED]
//
// --autoplay plays SEED's run with the autoplayer instead of the script (bench/steady_frames.sh
// runs ten minutes of it in every theme). The autoplayer's own thinking (it tries pulls ahead
// on a model of the world) is no work a player's phone does, so its time is taken out of the
// frame it ran in.
// It prints the median, p99 and longest frame of main-thread CPU time (wall time beside it), the
// K longest frames by number, and each scene load with the first frame after it beside the
// median (with what the main thread decoded, parsed and built there). Under callgrind, every
// frame listed in --callgrind-frames is
// dumped on its own ("frame 33"), and a range as one dump ("frames 1000-1099"), so
// bench/longest_frames.sh can give the instructions of the longest frames; the frame numbers
// hold from run to run because the game replays the same.

#include "Backends.h"
#include "Runtime.h"
#include "autoplay/Autoplayer.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(label) static_cast<void>(label)
#endif

namespace {

struct Range {
    int first = 0;
    int last = 0;
};

struct Args {
    int frames = 2700;  // the playthrough's length: a first game and its restart's load
    int top = 10;
    std::string theme;
    std::string input = std::string(QUIVVLE_SOURCE_DIR) + "/tests/fixtures/e2e/playthrough.input";
    std::vector<Range> dumps;
    // 0: the script plays.
    unsigned autoplaySeed = 0;
};

std::vector<Range> parseRanges(const char* text) {
    std::vector<Range> out;
    for (const char* at = text; *at;) {
        char* end = nullptr;
        Range r;
        r.first = r.last = static_cast<int>(std::strtol(at, &end, 10));
        if (*end == '-') r.last = static_cast<int>(std::strtol(end + 1, &end, 10));
        out.push_back(r);
        at = *end == ',' ? end + 1 : end;
        if (end == at && *at) break;
    }
    return out;
}

bool parse(int argc, char** argv, Args& args) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--frames") args.frames = std::atoi(argv[i + 1]);
        else if (key == "--top") args.top = std::atoi(argv[i + 1]);
        else if (key == "--theme") args.theme = argv[i + 1];
        else if (key == "--input") args.input = argv[i + 1];
        else if (key == "--callgrind-frames") args.dumps = parseRanges(argv[i + 1]);
        else if (key == "--autoplay") args.autoplaySeed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else return false;
    }
    return (argc % 2) == 1;
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The autoplayer, with the main-thread time it has spent so far.
class TimedAutoplayer final : public qv::InputSource {
public:
    void poll(int frame, qv::InputState& into) override {
        const double start = threadSeconds();
        player_.poll(frame, into);
        spent_ += threadSeconds() - start;
    }
    double spent() const { return spent_; }

private:
    Autoplayer player_;
    double spent_ = 0.0;
};

struct Frame {
    int number = 0;
    double cpu = 0.0;
    double wall = 0.0;
    const qv::Scene* scene = nullptr;  // running at the frame's end; a load changes it
    std::string sceneName;
    qv::ResourceFolder::WorkDone work;  // what the main thread read and built in the frame
    double thinking = 0.0;              // the autoplayer's, taken out of cpu and wall
};

constexpr double kAloneSeconds = 5e-6;

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fprintf(stderr, "usage: %s [--frames N] [--theme NAME] [--input FILE] [--top K] [--callgrind-frames a,b-c] [--autoplay SEED]\n",
                     argv[0]);
        return 2;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("quivvle-bench-" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::remove_all(data);
    qv::Log::setEcho(qv::Log::Echo::Nothing);
    RuntimeOptions options;
    options.headless = true;
    options.seed = args.autoplaySeed ? args.autoplaySeed : 1;
    options.dataDir = data.string();
    options.theme = args.theme;
    int status = 0;
    std::vector<Frame> frames;
    // Outlives the runtime, whose input system polls it.
    TimedAutoplayer autoplayer;
    {
        Runtime runtime(options);
        BackendOptions backendOptions;
        if (!args.autoplaySeed) backendOptions.inputScript = args.input;
        Backends backends;
        std::string error;
        if (!runtime.ready() || !installBackends(runtime, backendOptions, backends, error)) {
            std::fprintf(stderr, "cannot start: %s\n", error.c_str());
            return 1;
        }
        if (args.autoplaySeed) backends.input->addSource(&autoplayer);
        auto dumpsFrom = [&](int n) {
            return std::any_of(args.dumps.begin(), args.dumps.end(), [n](const Range& r) { return r.first == n; });
        };
        auto dumpEndingAt = [&](int n) -> const Range* {
            for (const Range& r : args.dumps)
                if (r.last == n) return &r;
            return nullptr;
        };
        const qv::ResourceFolder::WorkDone& work = runtime.resources().workDone();
        auto timed = [&](int n, auto&& body) {
            if (dumpsFrom(n)) CALLGRIND_ZERO_STATS;
            const qv::ResourceFolder::WorkDone before = work;
            const double played = autoplayer.spent();
            const double cpu = threadSeconds();
            const double wall = wallSeconds();
            body();
            const double thinking = autoplayer.spent() - played;
            frames.push_back({n, threadSeconds() - cpu - thinking, wallSeconds() - wall - thinking,
                              &qv::SceneManager::activeScene(), qv::SceneManager::activeSceneName(),
                              {work.decoded - before.decoded, work.parsed - before.parsed,
                               work.templatesBuilt - before.templatesBuilt},
                              thinking});
            if (const Range* r = dumpEndingAt(n)) {
                const std::string label = r->first == r->last ? "frame " + std::to_string(n)
                                                              : "frames " + std::to_string(r->first) + "-" + std::to_string(n);
                CALLGRIND_DUMP_STATS_AT(label.c_str());
            }
        };
        timed(0, [&] {
            if (!runtime.startScene("Main")) status = 1;
        });
        for (int n = 1; n <= args.frames && !runtime.engine().quitRequested(); ++n)
            timed(n, [&] { runtime.engine().frame(); });
    }
    std::filesystem::remove_all(data);

    std::vector<double> cpu;
    for (const Frame& f : frames) cpu.push_back(f.cpu);
    std::vector<double> wall;
    for (const Frame& f : frames) wall.push_back(f.wall);
    const double median = quantile(cpu, 0.5);
    std::printf("%zu frames (frame 0: the menu's load), main-thread CPU ms (wall ms)\n", frames.size());
    std::printf("  median %8.3f (%8.3f)\n", median * 1e3, quantile(wall, 0.5) * 1e3);
    std::printf("  p99    %8.3f (%8.3f)  %.2f x median\n", quantile(cpu, 0.99) * 1e3, quantile(wall, 0.99) * 1e3,
                quantile(cpu, 0.99) / median);
    if (args.autoplaySeed) {
        // Taking the autoplayer's time out leaves what its trial runs did to the caches: the
        // game's work right after them runs slower. The frames it left alone show the game's own.
        std::vector<double> alone;
        for (const Frame& f : frames)
            if (f.thinking < kAloneSeconds) alone.push_back(f.cpu);
        if (!alone.empty())
            std::printf("  alone  %8.3f median, %8.3f p99  %.2f x (the %zu frames the autoplayer thought under 5 us in)\n",
                        quantile(alone, 0.5) * 1e3, quantile(alone, 0.99) * 1e3, quantile(alone, 0.99) / quantile(alone, 0.5),
                        alone.size());
    }
    std::printf("  max    %8.3f (%8.3f)  %.1f x median\n", quantile(cpu, 1.0) * 1e3, quantile(wall, 1.0) * 1e3,
                quantile(cpu, 1.0) / median);
    std::vector<Frame> longest = frames;
    std::sort(longest.begin(), longest.end(), [](const Frame& a, const Frame& b) { return a.cpu > b.cpu; });
    longest.resize(std::min<std::size_t>(longest.size(), static_cast<std::size_t>(std::max(args.top, 0))));
    std::printf("longest frames: number  CPU ms (wall ms)\n");
    for (const Frame& f : longest) std::printf("  %6d %8.3f (%8.3f)\n", f.number, f.cpu * 1e3, f.wall * 1e3);
    std::printf("scene loads: frame, scene, load and first frame CPU ms (x median); main thread's decodes, parses, templates built\n");
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        if (f.scene == frames[i - 1].scene) continue;
        const Frame& first = i + 1 < frames.size() ? frames[i + 1] : f;
        std::printf("  %6d %-10s %8.3f (%6.1f x) %8.3f (%5.1f x)  %ld %ld %ld\n", f.number, f.sceneName.c_str(), f.cpu * 1e3,
                    f.cpu / median, first.cpu * 1e3, first.cpu / median, f.work.decoded, f.work.parsed, f.work.templatesBuilt);
    }
    qv::ResourceFolder::WorkDone most;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        most.decoded = std::max(most.decoded, frames[i].work.decoded);
        most.parsed = std::max(most.parsed, frames[i].work.parsed);
        most.templatesBuilt = std::max(most.templatesBuilt, frames[i].work.templatesBuilt);
    }
    std::printf("most in one frame after the first: %ld decodes, %ld parses, %ld templates built\n", most.decoded, most.parsed,
                most.templatesBuilt);
    return status;
}
