// One turn's whole thinking pass of a level-2 bot with book 2 against two
// foes on a 1920 x 960 arena, and the movement's picture of the ground for
// that turn, each read as a ratio to one tick of that match in the same run;
// the longest single sample of a bot thinking under the 8000 µs budget on the
// wall clock, read against that budget; and whole headless matches of two
// computer players on map types 0, 3 and 4, read as match ticks per second
// against real time (60 ticks a second). The process runs on one thread, so
// pinning it to a core (taskset) gives the one-core figure; the longest
// sample and the matches are also read on the thread's own processor time,
// which holds on a machine whose cores other work shares.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/MatchAssembly.h"
#include "app/MatchProfile.h"
#include "app/ProcessInstalls.h"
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
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "world/MapRegistry.h"

namespace {

// Ticks of each map type's whole match, by map type.
std::map<int, int64_t>& match_ticks() {
    static std::map<int, int64_t> m;
    return m;
}

// Seconds of this thread's own processor time for those ticks, by map type:
// the one-core figure even when other work shares the machine's cores.
std::map<int, double>& match_cpu_seconds() {
    static std::map<int, double> m;
    return m;
}

double thread_cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double& longest_sample_us() {
    static double v = 0.0;
    return v;
}

// The longest sample counted in this thread's processor time: what the
// sample's own work took, without the time other work held the core.
double& longest_sample_cpu_us() {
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
        qel::AssembledMatch assembled = qel::MatchAssembly::build(qel::MatchKind::HEADLESS_BOTS);
        std::unique_ptr<qel::Game> g = std::move(assembled.game);
        change_ports(*g, [&](qel::MatchPorts& p) {
            p.registry = &reg;
            p.arena_picture = qel::bench::rolling_arena(2026);
        });
        g->hold().set_freeze_enabled(false);
        change_ports(*g, [&](qel::MatchPorts& p) {
            p.local_sample = [](qel::Game& game) {
                nlohmann::json s = nlohmann::json::array({0, 0, 0, 0, 0, nlohmann::json::array()});
                if (game.turn_phase() == qel::TurnPhase::MOVE && game.turns().number() < 3)
                    s[5].push_back(nlohmann::json::array({"skip", nlohmann::json::array()}));
                return s;
            };
        });
        game = tree.root()->add(std::move(g));
        driver = std::make_unique<qel::HeadlessDriver>(tree);
        driver->run_until([this]() { return game->game_started(); }, 400);
        std::vector<int64_t> book;
        for (int id : qel::BotProfiles::book(2)) book.push_back(id);
        game->books().set_player_loadouts({book, book, book});
        driver->run_until(
            [this]() { return game->turns().number() >= 3 && game->turn_phase() == qel::TurnPhase::MOVE; }, 20000);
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
    double longest = 0.0, longest_cpu = 0.0;
    for (auto _ : state) {
        qel::BotPlayer bot(rig.game->current_player_index(), 2);
        bot.clock = qel::BotClocks::wall();
        bot.think_budget_usec = qel::BotPlayer::THINK_BUDGET_USEC;
        for (int i = 0; i < 2000 && bot.state() == qel::BotPlayer::State::THINK; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = thread_cpu_seconds();
            benchmark::DoNotOptimize(bot.sample(*rig.game));
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            longest = std::max(longest, us);
            longest_cpu = std::max(longest_cpu, (thread_cpu_seconds() - c0) * 1e6);
        }
    }
    longest_sample_us() = longest;
    longest_sample_cpu_us() = longest_cpu;
    state.counters["longest_us"] = longest;
    state.counters["longest_cpu_us"] = longest_cpu;
}
BENCHMARK(Bot_samples_under_8000us_budget)->Unit(benchmark::kMillisecond)->Iterations(3);

// A whole headless match of two computer players on one classic map type,
// assembled as the client's headless bot match (counted thinking clock);
// only the match's ticks are timed, not its start.
constexpr int64_t MATCH_TICK_CAP = 60 * 60 * 30;

void Bot_match_two_bots_map(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const qel::ProcessInstalls installs(std::make_shared<qel::FolderContentDir>(QEL_CONTENT_ROOT));
    qel::MapRegistry& reg = qel::MapRegistry::instance();
    std::string map;
    for (const qel::MapRegistry::MapEntry& e : reg.maps())
        if (e.classic_type == type && map.empty()) map = e.name;
    if (map.empty()) {
        state.SkipWithError("no classic map of this type");
        return;
    }
    int64_t ticks = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        reg.select_map(map);
        reg.set_meta(qel::MapRegistry::GAME_SETTINGS,
                     nlohmann::json{{"players", 2}, {"bots", {0, 1}}, {"seed", 5}, {"map", map}});
        auto tree = std::make_unique<qel::SceneTree>();
        qel::HeadlessDriver driver(*tree);
        qel::Game* game = tree->root()->add(
            qel::MatchAssembly::build(qel::MatchKind::HEADLESS_BOTS_UNRECORDED, qel::MatchNeeds{}).game);
        driver.run_until([&]() { return game->startup_failed() || game->game_started(); }, 2000);
        if (game->startup_failed()) {
            state.SkipWithError("the match did not start");
            break;
        }
        const int64_t first = game->state().sim_frame;
        state.ResumeTiming();
        const double cpu0 = thread_cpu_seconds();
        driver.run_until([&]() { return game->state().game_over; }, MATCH_TICK_CAP);
        cpu = thread_cpu_seconds() - cpu0;
        state.PauseTiming();
        ticks = game->state().sim_frame - first;
        tree->root()->remove_child(game);
        tree.reset();
        state.ResumeTiming();
    }
    match_ticks()[type] = ticks;
    match_cpu_seconds()[type] = cpu;
    state.counters["ticks"] = static_cast<double>(ticks);
}
BENCHMARK(Bot_match_two_bots_map)->Arg(0)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        r.print_relative_to("Match_tick_bot_turn", 1);
        const double tick = r.time_of("Match_tick_bot_turn");
        const double tick_cpu = r.cpu_time_of("Match_tick_bot_turn");
        std::printf("\nRatios of this run:\n");
        // Each to one tick, on the wall clock and then on processor time.
        auto per_tick = [&](const char* label, const std::string& name) {
            const double wall = r.time_of(name), cpu = r.cpu_time_of(name);
            if (tick > 0.0 && wall > 0.0) std::printf("  %-38s %10.1fx\n", label, wall / tick);
            if (tick_cpu > 0.0 && cpu > 0.0)
                std::printf("    the same on processor time           %10.1fx\n", cpu / tick_cpu);
        };
        per_tick("whole thinking pass / one match tick", "Bot_thinking_pass_level2_book2_two_foes");
        per_tick("ground picture / one match tick", "Bot_ground_forecasts_and_spots");
        if (longest_sample_us() > 0.0)
            std::printf("  longest sample / budget                %10.2fx  (%.0f of %lld us)\n",
                        longest_sample_us() / static_cast<double>(qel::BotPlayer::THINK_BUDGET_USEC),
                        longest_sample_us(), static_cast<long long>(qel::BotPlayer::THINK_BUDGET_USEC));
        if (longest_sample_cpu_us() > 0.0)
            std::printf("    the same on this thread's processor time %6.2fx\n",
                        longest_sample_cpu_us() / static_cast<double>(qel::BotPlayer::THINK_BUDGET_USEC));
        for (const auto& [type, ticks] : match_ticks()) {
            const double secs = r.time_of("Bot_match_two_bots_map/" + std::to_string(type) + "/iterations:1");
            if (secs > 0.0 && ticks > 0)
                std::printf("  two-bot match, map type %d / real time %10.1fx  (%lld ticks)\n", type,
                            static_cast<double>(ticks) / secs / qel::Game::TICK_RATE, static_cast<long long>(ticks));
            if (const double cpu = match_cpu_seconds()[type]; cpu > 0.0 && ticks > 0)
                std::printf("    the same on this thread's processor time %6.1fx\n",
                            static_cast<double>(ticks) / cpu / qel::Game::TICK_RATE);
        }
    });
}
