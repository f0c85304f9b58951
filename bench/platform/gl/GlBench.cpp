// Drawing and upload speed of the GL backend: frames per second of a frame
// of 5,000 textured quads and 1,000 lines against an empty frame, and the
// upload of every 128-pixel tile of an arena-sized terrain against copying
// its bytes once in memory (printed as ratios after the run). Skips when no
// window can be opened.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/FontRegistry.h"
#include "platform/gfx/ShaderRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/gfx/text/FontLibrary.h"

#include "RatioReporter.h"

namespace {

using namespace qel;

constexpr int SCREEN_W = 1280, SCREEN_H = 720;
// The terrain is 15 tiles wide and 7.5 tiles high, so the upload benchmark covers it with 15 * 8 =
// 120 tiles, the bottom row being only 64 pixels high.
constexpr int TERRAIN_W = 1920, TERRAIN_H = 960, TILE = 128;

// Members are destroyed in reverse order, so the renderer and then the fonts go before the
// registries they were built with, and the window goes last. Keep that order when adding members.
struct Backend {
    GlWindow window;
    TextureRegistry textures;
    ShaderRegistry shaders;
    FontRegistry font_registry;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<GlCanvasRenderer> renderer;
    // Becomes true only after the window has opened and the renderer's init() has succeeded.
    bool ok = false;

    Backend() {
        WindowSettings s;
        s.width = SCREEN_W;
        s.height = SCREEN_H;
        // With vsync on, swap() could wait for the display, and the frame rate would show the
        // monitor's refresh instead of the drawing cost.
        s.vsync = false;
        // Leaves fonts and renderer null, so a caller has to test ok before it touches either of
        // them.
        if (!window.open(s)) return;
        fonts = std::make_unique<FontLibrary>(textures, font_registry);
        renderer = std::make_unique<GlCanvasRenderer>(textures, shaders, *fonts);
        ok = renderer->init();
    }
};

// The window is opened by the first benchmark that asks for it, and the later ones share it. A
// failed start is kept too, so each of them then skips without another attempt.
Backend& backend() {
    static Backend b;
    return b;
}

// Draws one complete frame; a null list gives the empty frame used as the baseline.
void frame(Backend& b, const CanvasCommandList* list) {
    b.renderer->begin_screen(b.window.pixel_width(), b.window.pixel_height(), Color(0.1f, 0.1f, 0.2f));
    if (list) b.renderer->draw_list(*list, Transform2D{});
    b.renderer->flush();
    b.window.swap();
    // Waits until the GPU has finished, so the measured time covers the rendering and not just the
    // queueing of commands.
    glFinish();
}

// Written by BM_EmptyFrame and read by the quad benchmark, so the empty frame has to run first, as
// the registration order arranges. If it is filtered out, this stays 0 and the x_empty_frame
// counter is not reported.
double g_empty_frame_seconds = 0;  // the baseline of the frame figures

// Wall-clock time since start divided by the iterations, or 0 when there were none.
double seconds_per_iteration(benchmark::State& state, std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
    return state.iterations() ? d.count() / static_cast<double>(state.iterations()) : 0.0;
}

void BM_EmptyFrame(benchmark::State& state) {
    Backend& b = backend();
    if (!b.ok) return state.SkipWithError("no window or no OpenGL 3.3");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) frame(b, nullptr);
    // The library may call this function several times while it settles the iteration count; each
    // call overwrites the value, so the last one remains.
    g_empty_frame_seconds = seconds_per_iteration(state, start);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame_5000Quads_1000Lines(benchmark::State& state) {
    Backend& b = backend();
    if (!b.ok) return state.SkipWithError("no window or no OpenGL 3.3");
    // Sprites from one sheet (as units and particles are), lines of two widths.
    Image sheet(256, 256, {200, 120, 40, 255});
    for (int y = 0; y < 256; y += 32) sheet.fill_rect({0, y, 256, 2}, {255, 255, 255, 255});
    const TextureHandle tex = b.textures.create(sheet);
    CanvasCommandList list;
    for (int i = 0; i < 5000; ++i) {
        // The modulus keeps each 24-pixel quad inside the screen: x is at most 1247, so the right
        // edge reaches at most 1271 of 1280. For i = 100 the position is (1204, 156).
        const float x = static_cast<float>((i * 37) % (SCREEN_W - 32)), y = static_cast<float>((i * 91) % (SCREEN_H - 32));
        // Source cells cycle through the eight 32-pixel columns of the 256-pixel sheet. All quads
        // use the same texture.
        list.draw_texture_rect_region(tex, {x, y, 24, 24}, {static_cast<float>((i % 8) * 32), 0, 32, 32});
    }
    for (int i = 0; i < 1000; ++i) {
        const float x = static_cast<float>((i * 53) % SCREEN_W), y = static_cast<float>((i * 29) % SCREEN_H);
        // The width alternates with i % 2 and the last flag follows i % 3, so all four
        // combinations occur within every six lines.
        list.draw_line({x, y}, {x + 40, y + 15}, Color(0.3f, 1, 0.5f), i % 2 ? 3.0f : -1.0f, i % 3 == 0);
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) frame(b, &list);
    if (g_empty_frame_seconds > 0) state.counters["x_empty_frame"] = seconds_per_iteration(state, start) / g_empty_frame_seconds;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = b.renderer->stats().draw_calls;
    state.counters["vertices"] = static_cast<double>(b.renderer->stats().vertices);
}
BENCHMARK(BM_Frame_5000Quads_1000Lines)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::size_t TERRAIN_BYTES = static_cast<std::size_t>(TERRAIN_W) * TERRAIN_H * 4;

void BM_Memcpy_1920x960(benchmark::State& state) {
    std::vector<std::uint8_t> src(TERRAIN_BYTES, 7), dst(TERRAIN_BYTES);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), dst.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TERRAIN_BYTES));
}
BENCHMARK(BM_Memcpy_1920x960)->Unit(benchmark::kMillisecond);

// Every tile marked changed, then the backend's upload of them (sync and a
// finished GPU queue); marking is outside the timing.
void BM_UploadAllTerrainTiles_1920x960(benchmark::State& state) {
    Backend& b = backend();
    if (!b.ok) return state.SkipWithError("no window or no OpenGL 3.3");
    const TextureHandle terrain = b.textures.create(Image(TERRAIN_W, TERRAIN_H, {90, 60, 30, 255}));
    CanvasCommandList list;
    list.draw_texture_rect(terrain, {0, 0, 16, 16});
    frame(b, &list);  // first, whole upload
    Image tile(TILE, TILE, {120, 80, 40, 255});
    std::size_t uploaded = 0;
    int tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Reset for each iteration, so the counter reports the tiles of one pass and not the sum
        // over all passes.
        tiles = 0;
        for (int y = 0; y < TERRAIN_H; y += TILE)
            for (int x = 0; x < TERRAIN_W; x += TILE) {
                // Clips tiles at the right and bottom edges. In the last row y = 896, so h =
                // min(128, 960 - 896) = 64.
                const int w = std::min(TILE, TERRAIN_W - x), h = std::min(TILE, TERRAIN_H - y);
                Image part = w == TILE && h == TILE ? tile : Image(w, h, {120, 80, 40, 255});
                b.textures.update_region(terrain, x, y, part);
                ++tiles;
            }
        state.ResumeTiming();
        b.renderer->begin_screen(16, 16);  // the upload happens here
        uploaded = b.renderer->stats().uploaded_bytes;
        // Keeps the wait for the GPU inside the timed part; without it the transfer could still be
        // running when the clock stops.
        glFinish();
    }
    // Multiplies the renderer's byte count from the last iteration by the iterations, which relies
    // on each pass marking the same tiles.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * uploaded));
    state.counters["tiles"] = tiles;
    state.counters["uploaded_mib"] = static_cast<double>(uploaded) / (1 << 20);
}
BENCHMARK(BM_UploadAllTerrainTiles_1920x960)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Only the copy and the tile upload set a byte count, so the two frame benchmarks do not appear in
// this ratio table.
int main(int argc, char** argv) { return qel::bench::run_with_ratios(argc, argv, "BM_Memcpy_1920x960"); }
