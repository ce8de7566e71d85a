#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// A ratio between benchmark runs, each side the sum of the named runs' times.
struct Ratio {
    std::string Label;
    std::vector<std::string> Numerator, Denominator;
    double Limit = 0; // printed beside the figure; 0 for none
};

// One ratio on the sample catalogue (argument 0) and one on the ten-fold one (1), between runs
// named without their argument.
inline void AddOnBoth(std::vector<Ratio>& ratios, const std::string& label, const std::string& top,
                      const std::string& bottom, double limit = 0) {
    ratios.push_back({label + " (sample)", {top + "/0"}, {bottom + "/0"}, limit});
    ratios.push_back({label + " (x10)", {top + "/1"}, {bottom + "/1"}, limit});
}

// The console report, then the ratios. Each run's time is its least over the repetitions: on a
// shared machine the least disturbed measurement is the one that speaks of the code.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Iterations, or where only aggregates are shown, their "min".
            const bool measured = run.run_type == Run::RT_Iteration ||
                                  (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min");
            if (!measured || run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name +
                                     (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            auto [it, fresh] = times_.try_emplace(name, run.GetAdjustedRealTime());
            if (!fresh)
                it->second = std::min(it->second, run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("ratios (least time of each run):\n");
        for (const Ratio& r : ratios_) {
            const double top = Sum(r.Numerator), bottom = Sum(r.Denominator);
            if (top <= 0 || bottom <= 0)
                continue;
            if (r.Limit > 0)
                std::printf("  %-52s %7.3f (at most %g)\n", r.Label.c_str(), top / bottom, r.Limit);
            else
                std::printf("  %-52s %7.3f\n", r.Label.c_str(), top / bottom);
        }
    }

private:
    // Zero when a run is missing (filtered out), so that its ratio is left out.
    double Sum(const std::vector<std::string>& names) const {
        double sum = 0;
        for (const std::string& name : names) {
            const auto it = times_.find(name);
            if (it == times_.end())
                return 0;
            sum += it->second;
        }
        return sum;
    }

    std::vector<Ratio> ratios_;
    std::map<std::string, double> times_;
};

// Runs the registered benchmarks with the ratios printed after them. Unless the command line says
// otherwise, the repetitions of all runs are interleaved, so that a spell of load on the machine
// falls on both sides of a ratio.
inline int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
