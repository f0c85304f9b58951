// One dig of radius 45 on an arena-sized terrain: rim, erase, hollow mask,
// unit holes and the redraw of the touched tiles (headless tile copies).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "core/PixelTerrain.h"

namespace {

constexpr int W = 1920, H = 960;

std::shared_ptr<qel::Image> ground_picture() {
    auto img = std::make_shared<qel::Image>(W, H);
    for (int y = H / 3; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            img->set_pixel(x, y, qel::Color8{static_cast<uint8_t>(60 + (x * 7 + y) % 90), 120, 50, 255});
        }
    }
    return img;
}

void PixelTerrain_destroy_circle_r45(benchmark::State& state) {
    const std::shared_ptr<qel::Image> original = ground_picture();
    qel::PixelTerrain terrain;
    terrain.init_from_image(std::make_shared<qel::Image>(*original));
    qel::Image& pic = *terrain.terrain_image;
    // Digs spread over the ground, some across tile corners; each spot is
    // put back before it is dug again, so every dig meets full ground.
    constexpr int SPOTS = 64;
    int spot = 0;
    for (auto _ : state) {
        const int i = spot++ % SPOTS;
        const float x = 70.0f + static_cast<float>((i % 16) * 113);
        const float y = 400.0f + static_cast<float>((i / 16) * 121);
        terrain.destroy_circle(qel::Vec2{x, y}, 45.0);
        if (i == SPOTS - 1) {
            state.PauseTiming();
            std::copy(original->data(), original->data() + original->byte_size(), pic.data());
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(PixelTerrain_destroy_circle_r45);

}  // namespace
