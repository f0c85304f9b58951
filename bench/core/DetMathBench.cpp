// DetMath's trigonometry beside the C library's, on the same arguments in the
// same run: read the ratio of each DetMath_* line to its libm_* line.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/DetMath.h"

namespace {

// Angles of the size simulation rules use (a few turns either way), and
// direction vectors of every quadrant for atan2.
const std::vector<double>& angles() {
    static const std::vector<double> v = [] {
        std::vector<double> out(4096);
        uint64_t s = 0x243F6A8885A308D3ULL;
        for (double& a : out) {
            s = s * 6364136223846793005ULL + 1442695040888963407ULL;
            a = (static_cast<double>(s >> 11) * (1.0 / 9007199254740992.0) * 2.0 - 1.0) * 20.0;
        }
        return out;
    }();
    return v;
}

template <typename F>
void run_unary(benchmark::State& state, F f) {
    const std::vector<double>& a = angles();
    for (auto _ : state) {
        double acc = 0.0;
        for (double x : a) acc += f(x);
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(a.size()));
}

template <typename F>
void run_binary(benchmark::State& state, F f) {
    const std::vector<double>& a = angles();
    for (auto _ : state) {
        double acc = 0.0;
        for (size_t i = 0; i + 1 < a.size(); i += 2) acc += f(a[i], a[i + 1]);
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(a.size() / 2));
}

void DetMath_sin(benchmark::State& s) { run_unary(s, [](double x) { return qel::DetMath::sin(x); }); }
void libm_sin(benchmark::State& s) { run_unary(s, [](double x) { return std::sin(x); }); }
void DetMath_cos(benchmark::State& s) { run_unary(s, [](double x) { return qel::DetMath::cos(x); }); }
void libm_cos(benchmark::State& s) { run_unary(s, [](double x) { return std::cos(x); }); }
void DetMath_atan2(benchmark::State& s) { run_binary(s, [](double y, double x) { return qel::DetMath::atan2(y, x); }); }
void libm_atan2(benchmark::State& s) { run_binary(s, [](double y, double x) { return std::atan2(y, x); }); }

BENCHMARK(DetMath_sin);
BENCHMARK(libm_sin);
BENCHMARK(DetMath_cos);
BENCHMARK(libm_cos);
BENCHMARK(DetMath_atan2);
BENCHMARK(libm_atan2);

}  // namespace
