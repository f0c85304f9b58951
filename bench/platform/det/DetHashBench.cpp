// The deterministic hash over a full arena picture (the land hash, taken
// every turn) against copying the same bytes once.

#include "platform/det/DetHasher.h"
#include "platform/det/DetValue.h"
#include "platform/det/Pcg32.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int WIDTH = 1920, HEIGHT = 960;

// The static is filled on the first call and then shared, so the copy and the hash read the very
// same buffer. Both benchmarks fetch it before their loops, which keeps the filling out of the
// timing.
const std::vector<uint8_t>& picture() {
    static const std::vector<uint8_t> bytes = [] {
        // The cast comes first so that the product is computed in size_t: 1920 * 960 * 4 =
        // 7,372,800 bytes.
        std::vector<uint8_t> b(static_cast<size_t>(WIDTH) * HEIGHT * 4);
        qel::Pcg32 rng(2024u);
        for (size_t i = 0; i < b.size(); i += 4) {
            const uint32_t v = rng.next_u32();
            // The size is a multiple of 4, so the last 4-byte write ends exactly at the end of the
            // vector.
            std::memcpy(&b[i], &v, 4);
        }
        return b;
    }();
    return bytes;
}

void BM_Memcpy_1920x960(benchmark::State& state) {
    const std::vector<uint8_t>& src = picture();
    std::vector<uint8_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src.size()));
}
BENCHMARK(BM_Memcpy_1920x960);

void BM_DetHash_1920x960(benchmark::State& state) {
    const std::vector<uint8_t>& src = picture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qel::DetHasher::hash_bytes(src));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src.size()));
}
BENCHMARK(BM_DetHash_1920x960);

// Many small items: the light hash of a busy match (a few hundred entries).
void BM_DetHash_SmallItems(benchmark::State& state) {
    for (auto _ : state) {
        qel::DetHasher h;
        h.begin_list();
        for (int i = 0; i < 300; ++i) h.begin_list().add_int(i * 16).add_int(i * 7).add_int(100 - i).end_list();
        h.end_list();
        benchmark::DoNotOptimize(h.finish());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 300);
}
BENCHMARK(BM_DetHash_SmallItems);

// Hashes the same 300 triples as the streaming benchmark above, for example {32, 14, 98} for i =
// 2, but builds a value tree first. The gap between the two shows what the tree costs.
void BM_DetValueTree_SmallItems(benchmark::State& state) {
    for (auto _ : state) {
        qel::DetValue v = qel::DetValue::list();
        for (int i = 0; i < 300; ++i) v.push_back(qel::DetValue::list({i * 16, i * 7, 100 - i}));
        benchmark::DoNotOptimize(v.hash());
    }
    // Counts items rather than bytes, which keeps this benchmark out of the ratio table: the
    // reporter takes only runs that carry bytes_per_second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 300);
}
BENCHMARK(BM_DetValueTree_SmallItems);

void BM_Pcg32_NextReal(benchmark::State& state) {
    qel::Pcg32 rng(1u);
    for (auto _ : state) benchmark::DoNotOptimize(rng.next_real());
}
BENCHMARK(BM_Pcg32_NextReal);

}  // namespace

// The name must equal the registered baseline exactly. If a filter leaves that benchmark out, the
// reporter finds no base time and prints no ratios.
int main(int argc, char** argv) { return qel::bench::run_with_ratios(argc, argv, "BM_Memcpy_1920x960"); }
