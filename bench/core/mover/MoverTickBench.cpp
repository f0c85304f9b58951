// One controller tick of the movers of a full match: six wendrels (radius
// 16) and six minions (radius 32) on a 1920 x 960 arena, half of them
// walking back and forth over rolling ground, half falling from a height and
// lifted again whenever they come to rest. The baseline is a copy of the
// pixels one body covers (32 rows of a 64-pixel-wide window), run in the
// same process: read the tick as a ratio of it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "core/ClassicRNG.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "platform/image/Image.h"

namespace {

constexpr int W = 1920;
constexpr int H = 960;
constexpr double TICK = 1.0 / 60.0;

struct Arena {
    qel::SimWorld world;
    std::array<qel::PixelMover, 12> movers;
    int ticks = 0;

    Arena() {
        auto img = std::make_shared<qel::Image>(W, H);
        qel::ClassicRNG rng(2026, -1);
        int ground = H / 2;
        for (int x = 0; x < W; ++x) {
            ground = std::clamp(ground + rng.next_bounded(5) - 2, H / 3, H - 80);
            img->fill_rect({x, ground, 1, H - ground}, qel::Color8{120, 140, 70, 255});
        }
        world.set_terrain(std::make_unique<qel::PixelTerrain>());
        world.terrain()->init_from_image(img);
        for (size_t i = 0; i < movers.size(); ++i) {
            qel::PixelMover& m = movers[i];
            m.init(world, i < 6 ? 16 : 32);
            m.set_position(80.0 + 150.0 * static_cast<double>(i), 100.0);
        }
        // Let every body land once before timing starts.
        for (int t = 0; t < 600; ++t) tick();
    }

    void tick() {
        // Walkers turn round every 240 ticks.
        const int dir = (ticks++ / 240) % 2 == 0 ? 1 : -1;
        for (size_t i = 0; i < movers.size(); ++i) {
            qel::PixelMover& m = movers[i];
            if (i % 2 == 0) {
                if (m.on_ground || m.frozen) m.walk(dir, 1);
            } else if (m.frozen) {
                // Fallers are lifted 120 px whenever they rest.
                m.set_position(m.pos_x, std::max(m.pos_y - 120.0, 40.0));
            }
            m.update(TICK);
        }
    }
};

void Mover_tick_12_walking_and_falling(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) {
        arena.tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Mover_tick_12_walking_and_falling);

void Baseline_copy_body_window(benchmark::State& state) {
    std::vector<uint8_t> src(static_cast<size_t>(W) * 4 * 32, 7), dst(64 * 4 * 32);
    for (auto _ : state) {
        for (size_t row = 0; row < 32; ++row)
            std::memcpy(dst.data() + row * 64 * 4, src.data() + row * W * 4 + 400 * 4, 64 * 4);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Baseline_copy_body_window);

}  // namespace
