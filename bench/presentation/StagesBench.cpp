// Building the results stage (its oval, six plaques, the roll and buttons)
// against copying the oval picture's bytes; one minimap thumbnail of a
// 1920 x 960 terrain (bilinear resize and fire recolour) against copying
// the terrain's bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "common/BenchArena.h"
#include "common/RatioReporter.h"
#include "platform/io/UserPaths.h"
#include "presentation/MatchStage.h"
#include "presentation/MinimapPicture.h"
#include "presentation/StagePictures.h"

namespace qel {
namespace {

// Seat numbers are zero-based, while the names start at "Seat 1". Red rises and blue falls with
// the seat, so all six colours differ and stay within 0 to 1: seat 0 gets (0, 0.4, 0.9), seat 5
// gets (0.75, 0.4, 0.4). The second argument of the colour callback is ignored.
StageSource six_seats() {
    StageSource s;
    s.seats = 6;
    s.name = [](int seat) { return "Seat " + std::to_string(seat + 1); };
    s.colour = [](int seat, int) { return Color(0.15f * seat, 0.4f, 0.9f - 0.1f * seat); };
    return s;
}

void BM_ResultsStageBuild(benchmark::State& state) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    for (auto _ : state) {
        // The stage lives for one pass only, so its destruction is timed together with its
        // construction.
        auto stage = MatchStage::show_results(six_seats(), 2);
        benchmark::DoNotOptimize(stage.get());
    }
}
BENCHMARK(BM_ResultsStageBuild)->Unit(benchmark::kMicrosecond);

void BM_CopyOvalBytes(benchmark::State& state) {
    const Image oval = StagePictures::oval(Color(0.3f, 0.5f, 0.9f));
    // Allocated before the loop, which leaves the copy alone in the measured time.
    std::vector<uint8_t> out(oval.byte_size());
    for (auto _ : state) {
        std::memcpy(out.data(), oval.data(), oval.byte_size());
        // Nothing reads the buffer afterwards; without this barrier the compiler could drop the
        // repeated copies.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyOvalBytes)->Unit(benchmark::kMicrosecond);

void BM_MinimapThumbnail(benchmark::State& state) {
    // BM_CopyTerrainBytes passes the same argument, 11, so that both sides of the printed ratio
    // work from the same kind of terrain.
    const auto arena = bench::rolling_arena(11);
    const MinimapPicture::Palette fire{true, true, 0.6, true};
    for (auto _ : state) {
        Image t = MinimapPicture::thumbnail(*arena, {300, 150}, fire);
        benchmark::DoNotOptimize(t.data());
    }
}
BENCHMARK(BM_MinimapThumbnail)->Unit(benchmark::kMicrosecond);

void BM_CopyTerrainBytes(benchmark::State& state) {
    const auto arena = bench::rolling_arena(11);
    std::vector<uint8_t> out(arena->byte_size());
    for (auto _ : state) {
        std::memcpy(out.data(), arena->data(), arena->byte_size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyTerrainBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qel

int main(int argc, char** argv) {
    // Times are looked up by benchmark name, so renaming a benchmark function means changing the
    // string here too. With 500 for the build and 50 for the copy, the first line prints 10.0x.
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        const double oval = r.time_of("BM_CopyOvalBytes"), terrain = r.time_of("BM_CopyTerrainBytes");
        if (oval > 0)
            std::printf("\nresults stage build: %.1fx copying the oval's bytes\n",
                        r.time_of("BM_ResultsStageBuild") / oval);
        // Tested apart from the oval, so one ratio can still be printed when the other has no
        // positive baseline to divide by.
        if (terrain > 0)
            std::printf("minimap thumbnail: %.2fx copying the terrain's bytes\n",
                        r.time_of("BM_MinimapThumbnail") / terrain);
    });
}
