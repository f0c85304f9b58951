// One controller tick of an erupting, growing volcano on a 1920 x 960 terrain
// (smoke draws, the salvo, and the resized mountain stamp every tenth tick),
// as a ratio of copying the 1920 x 960 RGBA terrain picture once.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/PixelTerrain.h"
#include "platform/det/Pcg32.h"
#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"
#include "world/Volcano.h"
#include "world/VolcanoStamp.h"

#include "RatioReporter.h"

namespace {

constexpr int W = 1920;
constexpr int H = 960;
constexpr int64_t ARENA_BYTES = int64_t(W) * H * 4;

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

class BenchHost : public qel::VolcanoHost {
public:
    BenchHost(qel::PixelTerrain& t, const qel::Image& p) : terrain(t), picture(p) {}
    double shared_real() override { return seq.next_real(); }
    bool stamp_mountain(int left, int top, int h) override {
        return qel::VolcanoStamp::stamp(&terrain, &picture, left, top, h);
    }
    void fire_shot(qel::VolcanoShot, qel::EventPoint at, qel::EventPoint v) override {
        benchmark::DoNotOptimize(at.x + v.y);
    }
    qel::PixelTerrain& terrain;
    const qel::Image& picture;
    qel::Pcg32 seq{99};
};

// Ticks of a volcano that erupts at every 100 ticks of growth, restarting
// after its fifth eruption (so the stamps grow from 65 to 127 px high).
void BM_VolcanoTick(benchmark::State& state) {
    qel::Log::set_console(false);
    auto img = std::make_shared<qel::Image>(W, H);
    img->fill_rect({0, H / 2, W, H / 2}, qel::Color8{90, 80, 60, 255});
    qel::PixelTerrain terrain;
    terrain.init_from_image(img);
    qel::Image picture = qel::ImageIO::load(QEL_CONTENT_DIR "/Spells/Misc/volcano.png");
    if (picture.empty()) picture = qel::Image(256, 64, qel::Color8{160, 60, 30, 255});
    BenchHost host(terrain, picture);
    qel::Volcano v;
    auto fresh = [&v] {
        v = qel::Volcano();
        v.setup({W / 2.0, H - 20.0}, 0);
        v.start_eruption();
    };
    fresh();
    for (auto _ : state) {
        v.step(host);
        if (v.age == v.growth_gate) {
            if (v.turn_count >= qel::Volcano::MAX_TURNS) fresh();
            else v.tick_turn();
        }
    }
    // Counted as the picture's bytes, like the baseline, so the two rows compare.
    state.SetBytesProcessed(state.iterations() * ARENA_BYTES);
    qel::Log::set_console(true);
}
BENCHMARK(BM_VolcanoTick);

}  // namespace

int main(int argc, char** argv) { return qel::bench::run_with_ratios(argc, argv, "BM_Memcpy_1920x960"); }
