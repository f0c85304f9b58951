// The classic figure's parts for a colour set never seen before (every piece,
// frame, foot and mouth recoloured, the cache trimming as it goes) and for a
// colour set already cached, against copying the bytes of the same pictures.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "common/RatioReporter.h"
#include "platform/io/UserPaths.h"
#include "presentation/OriginalFigure.h"

namespace qel {
namespace {

// Built on the first call and then shared by reference, which keeps the making of the JSON out of
// the timed passes.
const nlohmann::json& outfit() {
    static const nlohmann::json o = {{"robe", 5},  {"head", 3},     {"hat", 10},    {"beard", 4}, {"staff", 2},
                                     {"glove", 1}, {"necklace", 1}, {"earring", 1}, {"mouth", 2}};
    return o;
}

// Spreads the low 24 bits of n over red, green and blue of the first colour and leaves the other
// three colours fixed. For n = 258 the first colour is (2, 1, 0, 255). Bits above the 24th are
// dropped, so sets repeat after 16,777,216 values.
OriginalFigure::Colours colours(uint32_t n) {
    return {Color8{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16), 255},
            Color8{255, 102, 0, 255}, Color8{102, 51, 0, 255}, Color8{198, 138, 72, 255}};
}

// The bytes of every picture a parts record holds.
size_t bytes_of(const FigureParts& p) {
    size_t n = 0;
    // An empty picture adds nothing. A picture held in several places is counted once for each
    // place.
    auto add = [&n](const FigureParts::Picture& pic) { n += pic ? pic->byte_size() : 0; };
    for (const auto& [part, pic] : p.pieces) add(pic);
    // Counting starts at index 1, so entry 0 of a frame list adds nothing to the sum; an empty
    // list is passed over too.
    for (const auto& [part, frames] : p.frames)
        for (size_t i = 1; i < frames.size(); ++i) add(frames[i]);
    add(p.foot_back);
    add(p.foot_front);
    for (const auto& m : p.mouths) add(m);
    return n;
}

void BM_PartsOfNewColours(benchmark::State& state) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    // Set 0 belongs to the cached benchmark, so this one starts at 1 and moves on to another set
    // with each pass.
    uint32_t n = 1;
    for (auto _ : state) {
        FigureParts p = OriginalFigure::parts_of(outfit(), colours(n++));
        benchmark::DoNotOptimize(p.pieces.size());
    }
    // Read after the loop, so it shows how much the cache holds once the run's recolouring is
    // over.
    state.counters["cache_bytes"] = static_cast<double>(OriginalFigure::cache().bytes());
}
BENCHMARK(BM_PartsOfNewColours)->Unit(benchmark::kMicrosecond);

void BM_PartsOfCachedColours(benchmark::State& state) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    // This untimed call puts set 0 in the cache, so that the loop does not pay for the first
    // recolouring.
    OriginalFigure::parts_of(outfit(), colours(0));
    for (auto _ : state) {
        FigureParts p = OriginalFigure::parts_of(outfit(), colours(0));
        benchmark::DoNotOptimize(p.pieces.size());
    }
}
BENCHMARK(BM_PartsOfCachedColours)->Unit(benchmark::kMicrosecond);

void BM_CopyTheSamePixels(benchmark::State& state) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    const size_t n = bytes_of(OriginalFigure::parts_of(outfit(), colours(0)));
    // Both vectors are written when they are constructed, so their memory is already in place
    // before timing starts. The value 7 has no bearing on the cost of the copy.
    std::vector<uint8_t> from(n, 7), to(n);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), n);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(n);
}
BENCHMARK(BM_CopyTheSamePixels)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qel

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        const double copy = r.time_of("BM_CopyTheSamePixels");
        // Both ratios divide by the copy time, so without a positive one neither is printed.
        if (copy <= 0) return;
        std::printf("\nparts_of, new colours: %.1fx copying the same pixels\n",
                    r.time_of("BM_PartsOfNewColours") / copy);
        // A value below 1 means the cached lookup is cheaper than copying: 10 against 200 prints
        // 0.05x.
        std::printf("parts_of, cached colours: %.2fx copying the same pixels\n",
                    r.time_of("BM_PartsOfCachedColours") / copy);
    });
}
