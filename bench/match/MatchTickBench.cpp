// The match controller's tick on a six-seat match on a 1920 x 960 arena with
// the acting wendrel walking back and forth (the controller's work, the
// units' ticks after it, the deferred calls), and one held callback of an
// idle freeze. The baseline is copying the 1920 x 960 terrain picture in the
// same process; read both as ratios of it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/MatchAssembly.h"
#include "core/SimInput.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/InputLog.h"
#include "platform/image/Image.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "world/MapRegistry.h"

#include "common/BenchArena.h"
#include "common/RatioReporter.h"

namespace {

constexpr int W = qel::bench::ARENA_W;
constexpr int H = qel::bench::ARENA_H;
// Carries the duel's length from its benchmark to the report in main, which has no access to the
// benchmark's counters here. It stays 0 until the duel has run, and the report tests for that.
int64_t& duel_ticks() {
    static int64_t n = 0;
    return n;
}

// Flat ground: every body comes to rest, so an idle freeze can hold.
std::shared_ptr<qel::Image> flat_arena() {
    auto img = std::make_shared<qel::Image>(W, H);
    // The ground fills the bottom 200 rows over the full width, so on a 960 high arena its surface
    // is at y = 760.
    img->fill_rect({0, H - 200, W, 200}, qel::Color8{120, 140, 70, 255});
    return img;
}

// The walking match and the copy baseline both use this picture, so the baseline copies exactly
// the terrain the match is played on.
std::shared_ptr<qel::Image> arena() { return qel::bench::rolling_arena(2026); }

// A headless match brought to its move phase and left to settle before anything is timed. The game
// keeps the address of reg, and the input callback keeps this, so a Rig must stay where it was
// built.
struct Rig {
    qel::SceneTree tree;
    qel::MapRegistry reg;
    // Borrowed: the tree takes the game over in the constructor.
    qel::Game* game = nullptr;
    std::unique_ptr<qel::HeadlessDriver> driver;
    // Counts only calls of tick(), not the start-up and settling run by the constructor. It sets
    // the walking direction.
    int64_t ticks = 0;
    bool idle = false;

    explicit Rig(bool freeze) {
        reg.set_meta(qel::MapRegistry::GAME_SETTINGS, nlohmann::json{{"players", 6}, {"sim_seed", 9}, {"turn_time", 0}});
        qel::AssembledMatch assembled = qel::MatchAssembly::build(qel::MatchKind::HEADLESS_BOTS);
        std::unique_ptr<qel::Game> g = std::move(assembled.game);
        change_ports(*g, [&](qel::MatchPorts& p) {
            p.registry = &reg;
            p.arena_picture = freeze ? flat_arena() : arena();
        });
        // One flag picks both the flat ground and the freeze, so the walking rig runs with the
        // freeze off.
        g->hold().set_freeze_enabled(freeze);
        change_ports(*g, [&](qel::MatchPorts& p) {
            // The callback reads idle and ticks when it is called, so the changes to idle further
            // down take effect without setting the port again.
            p.local_sample = [this](qel::Game&) {
                // The direction flips every 120 ticks: 1 to 119 hold right, 120 to 239 left, 240
                // right again. The wendrel so keeps to one stretch of land however many iterations
                // are run.
                const int64_t held =
                    idle ? 0 : qel::SimInput::_bit((ticks / 120) % 2 == 0 ? "move_right" : "move_left");
                return nlohmann::json::array({held, 0, 0, 0, 0, nlohmann::json::array()});
            };
        });
        game = tree.root()->add(std::move(g));
        driver = std::make_unique<qel::HeadlessDriver>(tree);
        driver->run_until([this]() { return game->turn_phase() == qel::TurnPhase::MOVE; }, 2000);
        // Let every wendrel land.
        idle = true;
        driver->run_ticks(240);
        // The freeze rig goes on without input, since a held key would give the match something to
        // do. The walking rig starts to move here.
        idle = freeze;
    }
    // Members are destroyed in reverse order, so reg would go before tree. Removing the game first
    // keeps it from sitting in the tree with a pointer to a registry that is gone.
    ~Rig() { tree.root()->remove_child(game); }
    void tick() {
        ++ticks;
        driver->run_ticks(1);
    }
};

void Match_tick_6_seats_walking(benchmark::State& state) {
    Rig rig(false);
    for (auto _ : state) {
        rig.tick();
        benchmark::ClobberMemory();
    }
    state.counters["sim_frame"] = static_cast<double>(rig.game->sim_frame());
}
BENCHMARK(Match_tick_6_seats_walking);

void Match_held_idle_callback(benchmark::State& state) {
    Rig rig(true);
    const int64_t frame = rig.game->sim_frame();
    for (auto _ : state) {
        rig.tick();
        benchmark::ClobberMemory();
    }
    // A frozen match must not advance its frame. If it did, the loop timed real ticks and the
    // figure would be meaningless, so the benchmark is marked as failed.
    if (rig.game->sim_frame() != frame) state.SkipWithError("the freeze did not hold");
}
BENCHMARK(Match_held_idle_callback);

// The committed duel record re-played with the combat side, start-up to verdict.
nlohmann::json duel_record() {
    std::ifstream in(QEL_DUEL_RECORD);
    // With exceptions turned off, a missing or broken file gives a discarded value. That becomes
    // an empty object, which the caller recognises by the lack of a log.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    return j.is_discarded() ? nlohmann::json::object() : j;
}

void Match_headless_duel_to_verdict(benchmark::State& state) {
    qel::SpellLoader::set_content(std::make_shared<qel::FolderContentDir>(QEL_CONTENT_ROOT));
    const nlohmann::json record = duel_record();
    if (!record.contains("log")) {
        state.SkipWithError("no duel record");
        return;
    }
    int64_t ticks = 0;
    // The whole match is built anew in each iteration, so assembly, start-up and removal are part
    // of the measured time.
    for (auto _ : state) {
        qel::SceneTree tree;
        qel::MapRegistry reg;
        reg.set_meta(qel::MapRegistry::INPUT_REPLAY, record);
        qel::AssembledMatch assembled = qel::MatchAssembly::build(qel::MatchKind::INPUT_REPLAY);
        std::unique_ptr<qel::Game> g = std::move(assembled.game);
        change_ports(*g, [&](qel::MatchPorts& p) { p.registry = &reg; });
        qel::Game* game = tree.root()->add(std::move(g));
        qel::HeadlessDriver driver(tree);
        // A failed start-up also ends the wait, so it doesn't run on to the limit. The test of
        // game_over below then reports it as an error.
        driver.run_until([game]() { return game->game_over || game->startup_failed; }, 20000);
        ticks = game->sim_frame();
        if (!game->game_over) state.SkipWithError("the duel reached no verdict");
        tree.root()->remove_child(game);
    }
    state.counters["ticks"] = static_cast<double>(ticks);
    duel_ticks() = ticks;
}
BENCHMARK(Match_headless_duel_to_verdict)->Unit(benchmark::kMillisecond);

void Baseline_copy_terrain_picture(benchmark::State& state) {
    auto src = arena();
    // Allocated before the loop, so only the copying is timed.
    std::vector<uint8_t> dst(src->byte_size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src->data(), src->byte_size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Baseline_copy_terrain_picture);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        r.print_relative_to("Baseline_copy_terrain_picture", 4);
        // The duel as a ratio to one picture copy for each tick it ran.
        const double base = r.time_of("Baseline_copy_terrain_picture");
        const double duel = r.time_of("Match_headless_duel_to_verdict");
        // The duel's time is divided by one copy for each tick. A duel of 3000 ticks that takes as
        // long as 600 copies prints 0.2.
        if (base > 0.0 && duel > 0.0 && duel_ticks() > 0)
            std::printf("  %-48s %8.4fx (of %lld copies)\n", "duel to verdict / one copy per tick",
                        duel / (base * static_cast<double>(duel_ticks())), static_cast<long long>(duel_ticks()));
    });
}
