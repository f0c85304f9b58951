// Painting the frames of one interface colour, and retinting plus rescaling
// both shared themes after a change of colour, each beside a plain fill of
// the same number of pixels in the same run: the counter "x_fill" is the
// ratio of the two.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/image/Image.h"
#include "platform/io/UserPaths.h"
#include "ui/UiFrames.h"
#include "ui/UiKit.h"
#include "ui/UiThemeBuilder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both benchmarks call this before any theme call. The static flag makes the second call return at
// once, so one process keeps one user directory, and the process id in its name keeps two
// simultaneous runs apart.
void setup_dirs() {
    static bool done = false;
    if (done) return;
    done = true;
    const auto dir = std::filesystem::temp_directory_path() / ("qel_ui_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    qel::UserPaths::set_user_dir(dir);
    ::unsetenv("QEL_UI_FRAME");
}

// Seconds for filling `pixels` pixels as a handful of pictures.
double fill_seconds(std::size_t pixels, int repeats = 20) {
    // A near-square picture: 10000 pixels give side 100 and 101 rows, so the fill covers up to one
    // row more than asked. The lower bound of 1 keeps the division below valid when the count is
    // 0.
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(pixels))));
    const auto t0 = Clock::now();
    for (int i = 0; i < repeats; ++i) {
        // Created inside the timed loop, so allocating and releasing the picture count towards the
        // fill time.
        qel::Image img(side, static_cast<int>(pixels / static_cast<std::size_t>(side)) + 1);
        img.fill({static_cast<uint8_t>(i), 20, 30, 255});
        benchmark::DoNotOptimize(img.data());
    }
    return std::chrono::duration<double>(Clock::now() - t0).count() / repeats;
}

std::size_t paint_set() {
    using qel::UiFrames;
    using qel::UiKit;
    std::size_t pixels = 0;
    const auto add = [&](const qel::Image& img) {
        // The cast comes first so that the product is computed as size_t, not int.
        pixels += static_cast<std::size_t>(img.width()) * img.height();
        benchmark::DoNotOptimize(img.data());
    };
    add(UiFrames::paint_panel(UiKit::CARD, 14));
    add(UiFrames::paint_panel(UiKit::INK, 14));
    add(UiFrames::paint_panel(UiKit::CARD.with_alpha(0.2f), 14));
    // Two kinds by four states: eight of the fifteen pictures in the set.
    for (bool gold : {true, false})
        for (const char* state : {"normal", "hover", "pressed", "disabled"}) add(UiFrames::paint_button(gold, state, 12));
    add(UiFrames::paint_field(false, 8));
    add(UiFrames::paint_field(true, 8));
    add(UiFrames::paint_framed(UiKit::CARD, "gold"));
    add(UiFrames::paint_rings(UiKit::INK));
    return pixels;
}

void UiFrames_paint_set(benchmark::State& state) {
    setup_dirs();
    qel::UiKit::set_ui_theme("ember");
    std::size_t pixels = 0;
    double painted = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        pixels = paint_set();
        // Summed by hand because x_fill needs the seconds inside this function, before the library
        // reports its own timing.
        painted += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const double per = painted / static_cast<double>(state.iterations());
    state.counters["pixels"] = static_cast<double>(pixels);
    // Both sides are seconds for the same pixel count: 0.002 s of painting against a 0.0005 s fill
    // gives 4.
    state.counters["x_fill"] = per / fill_seconds(pixels);
}

void UiThemes_retint_and_rescale(benchmark::State& state) {
    setup_dirs();
    qel::UiKit::set_ui_theme("amethyst");
    qel::Theme* menu = qel::UiThemeBuilder::menu_theme().get();
    qel::Theme* popups = qel::UiThemeBuilder::popup_theme().get();
    const char* colours[] = {"iron", "ember"};
    int k = 0;
    double spent = 0.0;
    std::size_t pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The start colour is neither of these two, so even the first pass changes colour.
        qel::UiKit::set_ui_theme(colours[k++ % 2]);
        // k has already advanced here, so iron always goes with 1.3 and ember with 1.0.
        qel::UiKit::set_text_scale(k % 2 ? 1.3 : 1.0);
        state.ResumeTiming();
        // Started after ResumeTiming, so switching colour and scale stays out of both clocks.
        const auto t0 = Clock::now();
        qel::UiKit::retint_theme(menu);
        qel::UiKit::retint_theme(popups);
        qel::UiKit::scale_theme(menu);
        qel::UiKit::scale_theme(popups);
        spent += std::chrono::duration<double>(Clock::now() - t0).count();
        // Overwritten on each pass, not summed: the ratio uses the last pass's count.
        pixels = qel::UiFrames::cached_pixels();
    }
    const double per = spent / static_cast<double>(state.iterations());
    state.counters["pixels"] = static_cast<double>(pixels);
    state.counters["x_fill"] = per / fill_seconds(pixels);
}

BENCHMARK(UiFrames_paint_set)->Unit(benchmark::kMicrosecond);
BENCHMARK(UiThemes_retint_and_rescale)->Unit(benchmark::kMicrosecond);

}  // namespace
