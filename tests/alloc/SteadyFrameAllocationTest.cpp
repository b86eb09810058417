// A steady Game frame makes no heap allocation: the engine and the game keep their per-frame
// lists in buffers that are reused. This program replaces operator new to count allocations
// (it is its own test binary, so no other test pays for the counting) and remembers where the
// first ones in the measured frames came from.

#include "Backends.h"
#include "Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "support/ReplacedNew.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kDepth = 24;
constexpr int kKept = 8;

std::atomic<bool> counting{false};
std::atomic<long long> counted{0};
void* sites[kKept][kDepth];
int depths[kKept];
thread_local bool inside = false;

}  // namespace

void noteAllocation() {
    if (!counting.load(std::memory_order_relaxed) || inside) return;
    inside = true;
    long long n = counted.fetch_add(1);
    if (n < kKept) depths[n] = backtrace(sites[n], kDepth);
    inside = false;
}

namespace {

namespace fs = std::filesystem;

/// One kept allocation's call chain, innermost first, past the allocator itself.
std::string callChain(int k) {
    std::string out;
    char** names = backtrace_symbols(sites[k], depths[k]);
    for (int i = 2; names && i < depths[k]; ++i) {
        std::string line = names[i];
        // "binary(mangled+0x12) [0x...]": the mangled name, demangled when it can be.
        auto open = line.find('('), plus = line.find('+', open);
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            std::string mangled = line.substr(open + 1, plus - open - 1);
            int status = 0;
            if (char* d = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status)) {
                line = d;
                std::free(d);
            }
        }
        out += "    " + line + "\n";
    }
    std::free(names);
    return out;
}

// The Game scene from its start (the jelly rests at about (366, 222) on a 1280 x 720 screen).
// A first fling during the warm-up, as a returning player has made one: the first pull of all
// puts the pull hint away for good, once. Then, measured: a press on the resting jelly, a pull
// straight down held for a while (time slows, the line is drawn) and let go; the jelly flies
// straight up, falls back on its ground and comes to rest. Straight up, so the distance label
// keeps its text: a label whose text changes draws itself anew.
constexpr const char* kFlings =
    "size 1280 720\n"
    "120 down 366 222\n"
    "123 move 276 115\n"
    "126 move 186 8\n"
    "134 up 186 8\n"
    "420 down 368 219\n"
    "423 move 368 150\n"
    "426 move 368 40\n"
    "440 up 368 40\n";
constexpr int kWarmUpFrames = 400;
constexpr int kMeasuredFrames = 400;

TEST(SteadyFrame, APullAndAFlightAllocateNothing) {
    const fs::path dir = fs::temp_directory_path() / ("quivvle-alloc-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "pull.input";
    std::ofstream(script) << kFlings;
    {
        qv::Log::setEcho(false);
        RuntimeOptions options;
        options.headless = true;
        options.inMemorySettings = true;
        options.seed = 1;
        Runtime runtime(options);
        Backends backends;
        BackendOptions backendOptions;
        backendOptions.inputScript = script.string();
        std::string error;
        ASSERT_TRUE(installBackends(runtime, backendOptions, backends, error)) << error;
        ASSERT_TRUE(runtime.startScene("Game"));
        runtime.run(kWarmUpFrames);
        // The jelly's height is read between frames, uncounted, to see that it did fly.
        auto height = [] {
            const qv::GameObject* jelly = qv::find("PlayerPrefab(Clone)");
            return jelly ? jelly->transform().position().y : 0.f;
        };
        const float resting = height();
        float highest = resting;
        for (int frame = 0; frame < kMeasuredFrames; ++frame) {
            counting = true;
            runtime.run(1);
            counting = false;
            highest = std::max(highest, height());
        }
        EXPECT_GT(highest - resting, 1.f) << "the jelly did not fly";
    }
    fs::remove_all(dir);
    std::string where;
    for (int k = 0; k < kKept && k < counted.load(); ++k) where += "allocation " + std::to_string(k + 1) + ":\n" + callChain(k);
    EXPECT_EQ(counted.load(), 0) << "heap allocations in " << kMeasuredFrames << " frames; the first ones:\n" << where;
}

}  // namespace
