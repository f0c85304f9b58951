#pragma once
// Console reporting that keeps each benchmark's time per iteration, so a
// program can print its figures as ratios to a baseline measured in the same
// run, and the main() that runs the benchmarks through it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                _times.emplace_back(run.benchmark_name(),
                                    run.real_accumulated_time / static_cast<double>(run.iterations));
                _cpu_times.emplace_back(run.benchmark_name(),
                                        run.cpu_accumulated_time / static_cast<double>(run.iterations));
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration of the named benchmark; 0 when it did not run.
    double time_of(const std::string& name) const {
        for (const auto& [n, t] : _times)
            if (n == name) return t;
        return 0.0;
    }

    // Seconds of processor time per iteration (0 when it did not run): the
    // steadier reading on a machine whose cores other work shares.
    double cpu_time_of(const std::string& name) const {
        for (const auto& [n, t] : _cpu_times)
            if (n == name) return t;
        return 0.0;
    }

    // Every benchmark's time over the baseline's, with `digits` decimals.
    void print_relative_to(const std::string& baseline, int digits = 2) const {
        const double base = time_of(baseline);
        if (base <= 0.0) return;
        std::printf("\nTime relative to %s:\n", baseline.c_str());
        for (const auto& [name, t] : _times) std::printf("  %-48s %8.*fx\n", name.c_str(), digits, t / base);
    }

private:
    std::vector<std::pair<std::string, double>> _times;
    std::vector<std::pair<std::string, double>> _cpu_times;
};

// The whole of a benchmark program's main(): runs the benchmarks the command
// line picks, then lets `print` add the ratios.
inline int run_benchmarks(int argc, char** argv, const std::function<void(const RatioReporter&)>& print) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace qel::bench
