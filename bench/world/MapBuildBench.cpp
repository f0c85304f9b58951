// Building each classic arena type, as a ratio of copying a 1920 x 960 RGBA
// picture once: the generator's own route (without packaged files) and the
// art-file route with the shipped art (palette-index build and RGBA picture).

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/log/Log.h"
#include "world/MapGenerator.h"

#include "RatioReporter.h"

namespace {

constexpr int64_t ARENA_BYTES = int64_t(1920) * 960 * 4;

void BM_Memcpy_1920x960(benchmark::State& state) {
    std::vector<uint8_t> src(ARENA_BYTES, 7), dst(ARENA_BYTES);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), dst.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * ARENA_BYTES);
}
BENCHMARK(BM_Memcpy_1920x960);

// Arg: classic type. Every type is 1920 x 960 but Arcane Crystals (3840 x 480),
// the same number of pixels.
void BM_GeneratorRoute(benchmark::State& state) {
    qel::Log::set_console(false);
    const int type = static_cast<int>(state.range(0));
    int64_t seed = 1;
    for (auto _ : state) {
        qel::MapGenerator gen;
        gen.content_root = "/nonexistent-qel-content";
        gen.classic_terrain_type = type;
        gen.map_seed = seed++;
        gen.force_seed = true;
        gen.generate_map();
        benchmark::DoNotOptimize(gen.terrain_image.data());
    }
    state.SetBytesProcessed(state.iterations() * ARENA_BYTES);
    qel::Log::set_console(true);
}
BENCHMARK(BM_GeneratorRoute)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// Arg: classic type 0..10.
void BM_ArtFileRoute(benchmark::State& state) {
    qel::Log::set_console(false);
    const int type = static_cast<int>(state.range(0));
    int64_t seed = 1;
    for (auto _ : state) {
        qel::MapGenerator gen;
        gen.content_root = QEL_CONTENT_DIR;
        gen.classic_terrain_type = type;
        gen.map_seed = seed++;
        gen.force_seed = true;
        gen.generate_map();
        benchmark::DoNotOptimize(gen.terrain_image.data());
    }
    state.SetBytesProcessed(state.iterations() * ARENA_BYTES);
    qel::Log::set_console(true);
}
BENCHMARK(BM_ArtFileRoute)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qel::bench::run_with_ratios(argc, argv, "BM_Memcpy_1920x960"); }
