// Replay throughput of the leaderboard server: runs verified per second, each replayed by the
// board's own binary in a child process as a submission is (the README's playthrough: seed 1,
// from the menu to its game over). Threads(n): n replays at once.
#include "ProcessVerifier.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string playthrough() {
    std::ifstream in(std::string(QUIVVLE_BENCH_FIXTURES) + "/e2e/playthrough.input");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_VerifyPlaythrough(benchmark::State& state) {
    ProcessVerifier verifier(QUIVVLE_BOARD_BINARY, QUIVVLE_CONTENT_DIR, ReplayLimits{});
    const std::string script = playthrough();
    for (auto _ : state) {
        const ReplayOutcome outcome = verifier.replay(1, script);
        if (outcome.kind != ReplayOutcome::Kind::GameOver) {
            state.SkipWithError("the playthrough did not verify");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VerifyPlaythrough)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(1)->Threads(4);

}  // namespace

BENCHMARK_MAIN();
