// One dig of radius 45 on an arena-sized terrain (1920 x 960): rim, erase,
// hollow mask, unit holes and the marking of the touched tiles.
//
// Each figure is printed as a ratio to a memset of the dug box (91 x 91
// pixels, 33 KB) in one buffer that stays in cache. Beside it, at the same
// 64 spots:
// - the same memset row by row in the picture, which meets the picture's
//   stride and cache misses as a dig does;
// - a dig on a terrain without a display (the match host, re-simulation,
//   bots' forecasts, tests);
// - a dig followed by the frame build of a terrain with a tile display, so
//   the packing of the changed tiles into their textures is included.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "RatioReporter.h"
#include "core/PixelTerrain.h"
#include "core/TerrainTiles.h"
#include "platform/gfx/TextureRegistry.h"

namespace {

constexpr int W = 1920, H = 960;
constexpr int RADIUS = 45;
constexpr int BOX = 2 * RADIUS + 1;
constexpr int64_t BOX_BYTES = int64_t{BOX} * BOX * 4;
constexpr int SPOTS = 64;

std::shared_ptr<qel::Image> ground_picture() {
    auto img = std::make_shared<qel::Image>(W, H);
    for (int y = H / 3; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            img->set_pixel(x, y, qel::Color8{static_cast<uint8_t>(60 + (x * 7 + y) % 90), 120, 50, 255});
        }
    }
    return img;
}

// Digs spread over the ground, some across tile corners.
qel::Vec2 spot(int i) {
    return qel::Vec2{70.0f + static_cast<float>((i % 16) * 113), 400.0f + static_cast<float>((i / 16) * 121)};
}

void Memset_dug_box_r45(benchmark::State& state) {
    std::vector<uint8_t> box(static_cast<size_t>(BOX_BYTES), 7);
    for (auto _ : state) {
        std::memset(box.data(), 0, box.size());
        benchmark::DoNotOptimize(box.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * BOX_BYTES);
}

void Memset_dug_box_r45_in_picture(benchmark::State& state) {
    std::vector<uint8_t> picture(static_cast<size_t>(W) * H * 4, 7);
    int i = 0;
    for (auto _ : state) {
        const qel::Vec2 c = spot(i++ % SPOTS);
        const int x0 = static_cast<int>(c.x) - RADIUS, y0 = static_cast<int>(c.y) - RADIUS;
        for (int y = y0; y < y0 + BOX; ++y) {
            std::memset(picture.data() + (static_cast<size_t>(y) * W + static_cast<size_t>(x0)) * 4, 0, BOX * 4);
        }
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * BOX_BYTES);
}

// Each spot is put back before it is dug again, so every dig meets full
// ground; the tile display is not told (only the dig's cost is of interest).
void dig_loop(benchmark::State& state, qel::PixelTerrain& terrain, bool build_frames) {
    const std::shared_ptr<qel::Image> original = ground_picture();
    qel::Image& pic = *terrain.terrain_image;
    std::copy(original->data(), original->data() + original->byte_size(), pic.data());
    if (build_frames) terrain.update_drawing();
    int i = 0;
    for (auto _ : state) {
        const int s = i++ % SPOTS;
        terrain.destroy_circle(spot(s), static_cast<double>(RADIUS));
        if (build_frames) terrain.update_drawing();
        if (s == SPOTS - 1) {
            state.PauseTiming();
            std::copy(original->data(), original->data() + original->byte_size(), pic.data());
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(state.iterations() * BOX_BYTES);
    state.SetItemsProcessed(state.iterations());
}

void PixelTerrain_destroy_circle_r45_headless(benchmark::State& state) {
    qel::PixelTerrain terrain;
    terrain.set_display(nullptr);
    terrain.init_from_image(ground_picture());
    dig_loop(state, terrain, false);
}

void PixelTerrain_destroy_circle_r45_display(benchmark::State& state) {
    qel::TextureRegistry textures;
    qel::PixelTerrain terrain;
    terrain.set_display(std::make_unique<qel::TerrainTiles>(textures));
    terrain.init_from_image(ground_picture());
    dig_loop(state, terrain, true);
}

BENCHMARK(Memset_dug_box_r45);
BENCHMARK(Memset_dug_box_r45_in_picture);
BENCHMARK(PixelTerrain_destroy_circle_r45_headless);
BENCHMARK(PixelTerrain_destroy_circle_r45_display);

}  // namespace

int main(int argc, char** argv) { return qel::bench::run_with_ratios(argc, argv, "Memset_dug_box_r45"); }
