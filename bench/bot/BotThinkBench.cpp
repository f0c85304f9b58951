// One turn's whole thinking pass of a level-2 bot with book 2 against two
// foes on a 1920 x 960 arena, read as a ratio to one tick of that match in
// the same run; and the longest single sample of a bot thinking under the
// 8000 µs budget on the wall clock, read against that budget.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/MatchAssembly.h"
#include "rules/StandardRules.h"
#include "app/NullLookPorts.h"
#include "bot/BotClock.h"
#include "bot/BotGround.h"
#include "bot/BotPlayer.h"
#include "bot/BotProfiles.h"
#include "bot/BotThinking.h"
#include "common/BenchArena.h"
#include "common/RatioReporter.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "world/MapRegistry.h"

namespace {

double& longest_sample_us() {
    static double v = 0.0;
    return v;
}

// Seat 0's turn in its second round (past the first round's short list),
// standing still in MOVE.
struct Rig {
    qel::SceneTree tree;
    qel::MapRegistry reg;
    qel::Game* game = nullptr;
    std::unique_ptr<qel::HeadlessDriver> driver;

    Rig() {
        qel::SpellLoader::set_content(std::make_shared<qel::FolderContentDir>(QEL_CONTENT_ROOT));
        qel::Loadout::reset_catalog();
        reg.set_meta(qel::MapRegistry::GAME_SETTINGS, nlohmann::json{{"players", 3},
                                                                     {"sim_seed", 9},
                                                                     {"turn_time", 0},
                                                                     {"spell_rounds", false},
                                                                     {"arena_books", {{"nobody", {12}}}}});
        auto g = std::make_unique<qel::Game>(qel::StandardRules::build());
        qel::MatchAssembly::bind_controller_only(*g);
        g->registry = &reg;
        g->arena_picture = qel::bench::rolling_arena(2026);
        g->freeze_enabled = false;
        g->services = std::make_shared<qel::MatchCombat>(*g, qel::NullLookPorts::heal_orbs());
        g->local_sample = [](qel::Game& game) {
            nlohmann::json s = nlohmann::json::array({0, 0, 0, 0, 0, nlohmann::json::array()});
            if (game.turn_phase() == qel::TurnPhase::MOVE && game.turn_number < 3)
                s[5].push_back(nlohmann::json::array({"skip", nlohmann::json::array()}));
            return s;
        };
        game = tree.root()->add(std::move(g));
        driver = std::make_unique<qel::HeadlessDriver>(tree);
        driver->run_until([this]() { return game->game_started; }, 400);
        std::vector<int64_t> book;
        for (int id : qel::BotProfiles::book(2)) book.push_back(id);
        game->_set_player_loadouts({book, book, book});
        driver->run_until([this]() { return game->turn_number >= 3 && game->turn_phase() == qel::TurnPhase::MOVE; },
                          20000);
        driver->run_ticks(60);
    }
    ~Rig() { tree.root()->remove_child(game); }
};

void Match_tick_bot_turn(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.driver->run_ticks(1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Match_tick_bot_turn);

void Bot_thinking_pass_level2_book2_two_foes(benchmark::State& state) {
    Rig rig;
    int jobs = 0;
    for (auto _ : state) {
        qel::BotPlayer bot(rig.game->current_player_index(), 2);
        bot.clock = qel::BotClocks::wall();
        qel::BotThinking& t = bot.thinker();
        t._begin_thinking(*rig.game);
        while (t.has_work()) t._think_one(*rig.game, 1000000);
        t._conclude(*rig.game);
        jobs = t.jobs_done;
        benchmark::DoNotOptimize(bot.plan);
    }
    state.counters["jobs"] = jobs;
}
BENCHMARK(Bot_thinking_pass_level2_book2_two_foes)->Unit(benchmark::kMillisecond);

// The movement's picture of the ground for that turn: the six walk and jump
// forecasts, the best walk spot, the best jump and the wander spot.
void Bot_ground_forecasts_and_spots(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        qel::BotPlayer bot(rig.game->current_player_index(), 2);
        qel::BotGround& ground = bot.ground();
        benchmark::DoNotOptimize(ground._best_spot(*rig.game));
        benchmark::DoNotOptimize(ground._best_jump(*rig.game));
        benchmark::DoNotOptimize(ground._wander_spot(*rig.game));
    }
}
BENCHMARK(Bot_ground_forecasts_and_spots)->Unit(benchmark::kMillisecond);

// The turn machine's THINK samples under the wall-clock budget; the figure is
// the longest one.
void Bot_samples_under_8000us_budget(benchmark::State& state) {
    Rig rig;
    double longest = 0.0;
    for (auto _ : state) {
        qel::BotPlayer bot(rig.game->current_player_index(), 2);
        bot.clock = qel::BotClocks::wall();
        bot.think_budget_usec = qel::BotPlayer::THINK_BUDGET_USEC;
        for (int i = 0; i < 2000 && bot.state() == qel::BotPlayer::State::THINK; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(bot.sample(*rig.game));
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            longest = std::max(longest, us);
        }
    }
    longest_sample_us() = longest;
    state.counters["longest_us"] = longest;
}
BENCHMARK(Bot_samples_under_8000us_budget)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        r.print_relative_to("Match_tick_bot_turn", 1);
        if (longest_sample_us() > 0.0)
            std::printf("\nLongest sample: %.0f us, %.2f of the %lld us budget\n", longest_sample_us(),
                        longest_sample_us() / static_cast<double>(qel::BotPlayer::THINK_BUDGET_USEC),
                        static_cast<long long>(qel::BotPlayer::THINK_BUDGET_USEC));
    });
}
