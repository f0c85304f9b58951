// The sandbox's standing-spot search at its worst (a 1920 x 960 arena with no
// spot: every column tried) against one tick of a two-seat match on an arena
// of the same size, measured in the same process; read as a ratio.

#include <benchmark/benchmark.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "app/MatchAssembly.h"
#include "common/RatioReporter.h"
#include "core/PixelTerrain.h"
#include "core/SimInput.h"
#include "match/Game.h"
#include "platform/image/Image.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "practice/StandingSpot.h"
#include "world/MapRegistry.h"

namespace {

constexpr int W = 1920;
constexpr int H = 960;

void Spot_search_no_spot_1920x960(benchmark::State& state) {
    // Ground only in the bottom margin, where no landing counts.
    auto img = std::make_shared<qel::Image>(W, H);
    img->fill_rect({0, H - 40, W, 40}, qel::Color8{120, 140, 70, 255});
    qel::PixelTerrain terrain;
    terrain.init_from_image(img);
    for (auto _ : state) {
        auto spot = qel::StandingSpot::find(&terrain, W / 2.0, 16.0);
        benchmark::DoNotOptimize(spot);
    }
}
BENCHMARK(Spot_search_no_spot_1920x960);

void Match_tick_two_seats_1920x960(benchmark::State& state) {
    qel::SceneTree tree;
    qel::MapRegistry reg;
    reg.set_meta(qel::MapRegistry::GAME_SETTINGS, nlohmann::json{{"players", 2}, {"sim_seed", 5}, {"turn_time", 0}});
    qel::AssembledMatch assembled = qel::MatchAssembly::build(qel::MatchKind::HEADLESS_BOTS);
    std::unique_ptr<qel::Game> g = std::move(assembled.game);
    change_ports(*g, [&](qel::MatchPorts& p) { p.registry = &reg; });
    auto img = std::make_shared<qel::Image>(W, H);
    img->fill_rect({0, H - 260, W, 260}, qel::Color8{120, 140, 70, 255});
    change_ports(*g, [&](qel::MatchPorts& p) { p.arena_picture = img; });
    g->hold().set_freeze_enabled(false);
    int64_t ticks = 0;
    change_ports(*g, [&](qel::MatchPorts& p) {
        p.local_sample = [&ticks](qel::Game&) {
            const int64_t held = qel::SimInput::_bit((ticks / 120) % 2 == 0 ? "move_right" : "move_left");
            return nlohmann::json::array({held, 0, 0, 0, 0, nlohmann::json::array()});
        };
    });
    qel::Game* game = tree.root()->add(std::move(g));
    qel::HeadlessDriver driver(tree);
    driver.run_until([game]() { return game->turn_phase() == qel::TurnPhase::MOVE; }, 2000);
    for (auto _ : state) {
        ++ticks;
        driver.run_ticks(1);
        benchmark::ClobberMemory();
    }
    tree.root()->remove_child(game);
}
BENCHMARK(Match_tick_two_seats_1920x960);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(
        argc, argv, [](const qel::bench::RatioReporter& r) { r.print_relative_to("Match_tick_two_seats_1920x960"); });
}
