// Codec and resampling speed on an arena-sized picture, each as a ratio of
// copying the picture's bytes once.

#include "platform/image/Image.h"
#include "platform/image/PngCodec.h"
#include "platform/image/WebpCodec.h"

#include "Landscape.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int WIDTH = 1920, HEIGHT = 960;

// Generated on first use with the generator's default seed and then shared, so each codec and
// filter works on the same picture.
const qel::Image& arena() {
    static const qel::Image img = qel::bench::landscape(WIDTH, HEIGHT);
    return img;
}

// Credits the size of the source picture per iteration, whatever the benchmark produces. This also
// sets bytes_per_second, without which the ratio reporter would leave the run out.
void set_bytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(arena().byte_size()));
}

void BM_Memcpy_1920x960(benchmark::State& state) {
    std::vector<uint8_t> dst(arena().byte_size());
    for (auto _ : state) {
        std::memcpy(dst.data(), arena().data(), dst.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    set_bytes(state);
}
BENCHMARK(BM_Memcpy_1920x960);

void BM_PngEncode_1920x960(benchmark::State& state) {
    // The level comes from the Arg() calls at the registration, so levels 1 and 6 are reported as
    // separate benchmarks, each with its own file size.
    const int level = static_cast<int>(state.range(0));
    // Declared outside the loop so that the size of the last encoded file is still there for the
    // file_kib counter.
    size_t size = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> png = qel::PngCodec::encode(arena(), level);
        size = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["file_kib"] = static_cast<double>(size) / 1024.0;
    set_bytes(state);
}
BENCHMARK(BM_PngEncode_1920x960)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_PngDecode_1920x960(benchmark::State& state) {
    // Encoded once, ahead of the timing. Level 6 is also one of the levels measured above, so the
    // decoded file matches one whose encoding cost is reported.
    const std::vector<uint8_t> png = qel::PngCodec::encode(arena(), 6);
    for (auto _ : state) {
        const qel::Image img = qel::PngCodec::decode(png);
        benchmark::DoNotOptimize(img.data());
    }
    state.counters["file_kib"] = static_cast<double>(png.size()) / 1024.0;
    set_bytes(state);
}
BENCHMARK(BM_PngDecode_1920x960)->Unit(benchmark::kMillisecond);

void BM_WebpLosslessEncode_1920x960(benchmark::State& state) {
    size_t size = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> webp = qel::WebpCodec::encode_lossless(arena(), static_cast<int>(state.range(0)));
        size = webp.size();
        benchmark::DoNotOptimize(webp.data());
    }
    state.counters["file_kib"] = static_cast<double>(size) / 1024.0;
    set_bytes(state);
}
BENCHMARK(BM_WebpLosslessEncode_1920x960)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_WebpDecode_1920x960(benchmark::State& state) {
    // Uses the setting 50, the higher of the two in the encode benchmark, so this file_kib should
    // be read beside that run's.
    const std::vector<uint8_t> webp = qel::WebpCodec::encode_lossless(arena(), 50);
    for (auto _ : state) {
        const qel::Image img = qel::WebpCodec::decode(webp);
        benchmark::DoNotOptimize(img.data());
    }
    state.counters["file_kib"] = static_cast<double>(webp.size()) / 1024.0;
    set_bytes(state);
}
BENCHMARK(BM_WebpDecode_1920x960)->Unit(benchmark::kMillisecond);

// Shared body of the three filter benchmarks; the target width and height come from Args().
// Throughput counts source bytes, not output: 3840 by 1920 writes four times the source's pixels,
// yet its ratio is still against copying the source once.
void resize_bench(benchmark::State& state, qel::Interpolation filter) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const qel::Image out = arena().resized(w, h, filter);
        benchmark::DoNotOptimize(out.data());
    }
    set_bytes(state);
}

void BM_ResizeBilinear_From1920x960(benchmark::State& state) { resize_bench(state, qel::Interpolation::BILINEAR); }
// Covers halving, doubling and an uneven reduction, where 1500 / 1920 is about 0.78 and 700 / 960
// about 0.73, so the two axes scale differently.
BENCHMARK(BM_ResizeBilinear_From1920x960)->Args({960, 480})->Args({3840, 1920})->Args({1500, 700})->Unit(benchmark::kMillisecond);

void BM_ResizeNearest_From1920x960(benchmark::State& state) { resize_bench(state, qel::Interpolation::NEAREST); }
BENCHMARK(BM_ResizeNearest_From1920x960)->Args({960, 480})->Unit(benchmark::kMillisecond);

void BM_ResizeLanczos_From1920x960(benchmark::State& state) { resize_bench(state, qel::Interpolation::LANCZOS); }
BENCHMARK(BM_ResizeLanczos_From1920x960)->Args({960, 480})->Args({3840, 1920})->Unit(benchmark::kMillisecond);

// A stamp-sized resize as the simulation does it (a 128 px picture scaled).
void BM_ResizeBilinear_Stamp(benchmark::State& state) {
    // Cut out before the loop so that only the resize is timed. Going from 128 to 179 pixels is a
    // factor of about 1.4 per side, or nearly twice the pixels.
    const qel::Image stamp = arena().sub_image({600, 500, 128, 128});
    for (auto _ : state) {
        const qel::Image out = stamp.resized(179, 179, qel::Interpolation::BILINEAR);
        benchmark::DoNotOptimize(out.data());
    }
}
// This benchmark sets no byte count, so it shows a time in microseconds but gets no line in the
// ratio table.
BENCHMARK(BM_ResizeBilinear_Stamp)->Unit(benchmark::kMicrosecond);

}  // namespace

// The ratios are looked up by this exact name, so renaming the copy benchmark means changing the
// string as well.
int main(int argc, char** argv) { return qel::bench::run_with_ratios(argc, argv, "BM_Memcpy_1920x960"); }
