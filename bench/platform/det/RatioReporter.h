#pragma once
// Console reporter that also prints, after the run, each benchmark's time as
// a ratio of a baseline benchmark run in the same process (so figures from
// different machines can be compared).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace qel::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string baseline) : _baseline(std::move(baseline)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Only runs over the same bytes as the baseline are comparable.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.counters.count("bytes_per_second")) {
                // Seconds per iteration, whatever unit the benchmark displays in.
                _times.emplace_back(run.benchmark_name(), run.real_accumulated_time / static_cast<double>(run.iterations));
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_ratios() const {
        double base = 0;
        for (const auto& [name, t] : _times) {
            if (name == _baseline) base = t;
        }
        if (base <= 0) return;
        std::printf("\nTime relative to %s:\n", _baseline.c_str());
        for (const auto& [name, t] : _times) std::printf("  %-48s %8.2fx\n", name.c_str(), t / base);
    }

private:
    std::string _baseline;
    std::vector<std::pair<std::string, double>> _times;
};

inline int run_with_ratios(int argc, char** argv, const char* baseline) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(baseline);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}

}  // namespace qel::bench
