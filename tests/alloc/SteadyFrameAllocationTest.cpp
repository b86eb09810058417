// A steady Game frame makes no heap allocation: the engine and the game keep their per-frame
// lists in buffers that are reused. This program replaces operator new, and malloc with its
// kin, to count allocations (it is its own test binary, so no other test pays for the
// counting): the libraries below the game (SDL, its font library and HarfBuzz) allocate
// with malloc, not new. It remembers the call sites of the ones made in the measured frames,
// with a count for each.

#include "jelly/PullHint.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGame.h"
#include "support/ReplacedNew.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kDepth = 24;
constexpr int kKept = 8;
// Chains that agree this many calls up from the allocator count as one site.
constexpr int kSiteDepth = 6;

std::atomic<bool> counting{false};
std::atomic<long long> counted{0};
void* sites[kKept][kDepth];
int depths[kKept];
long long siteCounts[kKept];
int sitesKept = 0;
long long unkept = 0;  // allocations from sites past the kept ones
thread_local bool inside = false;

bool sameSite(void* const* a, int aDepth, void* const* b, int bDepth) {
    const int n = std::min(aDepth, kSiteDepth);
    return std::min(bDepth, kSiteDepth) == n && std::equal(a, a + n, b);
}

// operator new counts its allocation and then takes the memory from malloc, which must not
// count it again.
thread_local bool countedByNew = false;

void noteSite() {
    inside = true;
    counted.fetch_add(1);
    void* chain[kDepth];
    const int depth = backtrace(chain, kDepth);
    int k = 0;
    while (k < sitesKept && !sameSite(sites[k], depths[k], chain, depth)) ++k;
    if (k < sitesKept) {
        ++siteCounts[k];
    } else if (sitesKept < kKept) {
        std::copy(chain, chain + depth, sites[k]);
        depths[k] = depth;
        siteCounts[k] = 1;
        ++sitesKept;
    } else {
        ++unkept;
    }
    inside = false;
}

bool counts() { return counting.load(std::memory_order_relaxed) && !inside; }

}  // namespace

void noteAllocation() {
    if (!counts()) return;
    countedByNew = true;
    noteSite();
}

// AddressSanitizer owns malloc and its kin and cannot share them: there the count is operator
// new's alone, and the full count is the plain build's.
#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

namespace {
void noteMalloc() {
    if (countedByNew) countedByNew = false;
    else if (counts()) noteSite();
}
}  // namespace

void* malloc(std::size_t size) {
    noteMalloc();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    noteMalloc();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    noteMalloc();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    noteMalloc();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}
#endif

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

// The Game scene from its start, seed 1 (the jelly rests at about (366, 222) on a 1280 x 720
// screen), played by a pointer script; the measured frames come after the warm-up.
constexpr int kWarmUpFrames = 400;
constexpr int kMeasuredFrames = 400;

class SteadyFrame : public ::testing::Test {
protected:
    SteadyFrame() {
        counted = 0;
        sitesKept = 0;
        unkept = 0;
    }
    /// Starts the Game scene played by the script and runs the warm-up frames.
    void play(const char* script) {
        const fs::path input = folder_ / "pointer.input";
        std::ofstream(input) << script;
        qv::Log::setEcho(qv::Log::Echo::Nothing);
        BackendOptions backendOptions;
        backendOptions.inputScript = input.string();
        game_ = std::make_unique<HeadlessGame>(HeadlessGame::options(1), backendOptions);
        game_->start("Game");
        game_->runtime.run(kWarmUpFrames);
    }

    /// One frame with its allocations counted.
    void measuredFrame() {
        counting = true;
        game_->runtime.run(1);
        counting = false;
    }

    void expectNoAllocations() const {
        std::string where;
        for (int k = 0; k < sitesKept; ++k)
            where += "site " + std::to_string(k + 1) + ", " + std::to_string(siteCounts[k]) + " allocations:\n" +
                     callChain(k);
        if (unkept > 0) where += std::to_string(unkept) + " more from other sites\n";
        EXPECT_EQ(counted.load(), 0) << counted.load() << " heap allocations in " << kMeasuredFrames
                                     << " frames; where they came from:\n"
                                     << where;
    }

private:
    TempFolder folder_;
    std::unique_ptr<HeadlessGame> game_;
};

TEST_F(SteadyFrame, APullAndAForwardFlightAllocateNothing) {
    // A first fling during the warm-up, as a returning player has made one: the first pull of
    // all puts the pull hint away for good, once. Then, measured: a press on the jelly where it
    // rests after that landing, a pull down and back held for a while (time slows, the line is
    // drawn) and let go; the jelly flies forwards some metres, so the distance label counts up
    // on the way, lands on the ground and comes to rest. It lands short of the next star: taking
    // one saves the points at once, a frame that writes a file, like the one that ends a game.
    ASSERT_NO_FATAL_FAILURE(play("size 1280 720\n"
         "120 down 366 222\n"
         "123 move 276 115\n"
         "126 move 186 8\n"
         "134 up 186 8\n"
         "420 down 368 219\n"
         "423 move 310 170\n"
         "426 move 230 100\n"
         "440 up 230 100\n"));
    // The jelly and the distance label are read between frames, uncounted, to see that it did
    // fly forwards and the label's text did change on the way.
    auto jelly = [] { return qv::find("PlayerPrefab(Clone)"); };
    const qv::GameObject* label = qv::find("DistanceLabel");
    ASSERT_TRUE(jelly() && label && label->getComponent<qv::Text>());
    const float start = jelly()->transform().position().x;
    std::string shown = label->getComponent<qv::Text>()->text;
    int textChanges = 0;
    for (int frame = 0; frame < kMeasuredFrames; ++frame) {
        measuredFrame();
        const std::string& now = label->getComponent<qv::Text>()->text;
        if (now != shown) {
            ++textChanges;
            shown = now;
        }
    }
    ASSERT_TRUE(jelly()) << "the jelly is gone";
    EXPECT_GT(jelly()->transform().position().x - start, 4.f) << "the jelly did not fly forwards";
    EXPECT_GE(textChanges, 10) << "the distance label's text hardly changed";
    expectNoAllocations();
}

TEST_F(SteadyFrame, AFirstGameWithThePullHintShowingAllocatesNothing) {
    // A new player who has not pulled yet: the hint's fingertip presses on the resting jelly
    // and drags back, again and again. Nothing is pressed.
    ASSERT_NO_FATAL_FAILURE(play("size 1280 720\n"));
    int framesShown = 0;
    for (int frame = 0; frame < kMeasuredFrames; ++frame) {
        measuredFrame();
        if (qv::find(PullHint::kObjectName)) ++framesShown;
    }
    EXPECT_EQ(framesShown, kMeasuredFrames) << "the pull hint was not showing";
    expectNoAllocations();
}

}  // namespace
