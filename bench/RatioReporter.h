// Console output plus a closing table that sets engine runs beside their plain Box2D
// yardsticks, per argument (the number of jellies), with the ratio of their times.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string engine;  // benchmark family names, as registered
        std::string plain;
    };
    RatioReporter(std::initializer_list<Pair> pairs) : pairs_(pairs) {}

    /// Keeps each run's time per iteration (the median when runs are repeated).
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            if (slash == std::string::npos) continue;
            const int n = std::stoi(name.substr(slash + 1));  // "engineScene/200_median" reads 200
            micros_[name.substr(0, slash)][n] = run.GetAdjustedRealTime();
        }
    }

    void printRatios() const {
        for (const Pair& p : pairs_) {
            auto engine = micros_.find(p.engine);
            auto plain = micros_.find(p.plain);
            if (engine == micros_.end() || plain == micros_.end()) continue;
            // Times are in each benchmark's own unit.
            std::printf("\n%8s %20s %20s %8s\n", "jellies", p.engine.c_str(), p.plain.c_str(), "ratio");
            for (const auto& [n, e] : engine->second) {
                auto q = plain->second.find(n);
                if (q != plain->second.end()) std::printf("%8d %20.1f %20.1f %8.2f\n", n, e, q->second, e / q->second);
            }
        }
    }

private:
    std::vector<Pair> pairs_;
    std::map<std::string, std::map<int, double>> micros_;
};
