// The achievement tally and the awards as the match feeds them: one tick of
// a six-seat match with them against the same tick without them (the
// baseline), and judging a full six-seat tally against that tick.

#include <benchmark/benchmark.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "app/MatchAssembly.h"
#include "common/BenchArena.h"
#include "common/RatioReporter.h"
#include "core/SimInput.h"
#include "match/Game.h"
#include "match/MatchEventLog.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "progression/AchievementsLog.h"
#include "progression/Awards.h"
#include "progression/MatchProgression.h"
#include "world/MapRegistry.h"

namespace {

// Holds a running six-seat match that has already reached its move phase when the constructor
// returns. The game keeps a pointer to reg and a callback that captures this object, so a Rig must
// stay at one address and outlive its game.
struct Rig {
    qel::SceneTree tree;
    qel::MapRegistry reg;
    qel::Game* game = nullptr;
    std::unique_ptr<qel::HeadlessDriver> driver;
    int64_t ticks = 0;
    bool idle = true;

    explicit Rig(bool tallied) {
        reg.set_meta(qel::MapRegistry::GAME_SETTINGS,
                     nlohmann::json{{"players", 6}, {"sim_seed", 9}, {"turn_time", 0}});
        qel::AssembledMatch assembled = qel::MatchAssembly::build(qel::MatchKind::HEADLESS_BOTS);
        std::unique_ptr<qel::Game> g = std::move(assembled.game);
        // The registry and the arena are put in the ports before the game joins the tree, so they
        // are in place by its first tick.
        change_ports(*g, [&](qel::MatchPorts& p) {
            p.registry = &reg;
            p.arena_picture = qel::bench::rolling_arena(2026);
        });
        // The baseline leaves the tally out on purpose: no view reads the match's events.
        if (!tallied) {
            // This is a copy of the list, so detaching views does not disturb the container being
            // walked.
            const auto views = g->events().views();
            for (const auto& view : views) g->events().detach(view.get());
        }
        change_ports(*g, [&](qel::MatchPorts& p) {
            // The callback reads idle and ticks each time it is called, so later changes to them
            // steer the local seat without touching the ports again.
            p.local_sample = [this](qel::Game&) {
                // No key is held while idle. Afterwards the direction flips every 120 ticks:
                // counts 1 to 119 hold right, 120 to 239 hold left, and 240 holds right again.
                // This keeps the seat moving however long the benchmark runs.
                const int64_t held =
                    idle ? 0 : qel::SimInput::_bit((ticks / 120) % 2 == 0 ? "move_right" : "move_left");
                return nlohmann::json::array({held, 0, 0, 0, 0, nlohmann::json::array()});
            };
        });
        // The tree takes ownership here; game is only a borrowed pointer from now on.
        game = tree.root()->add(std::move(g));
        driver = std::make_unique<qel::HeadlessDriver>(tree);
        driver->run_until([this]() { return game->turn_phase() == qel::TurnPhase::MOVE; }, 2000);
        // Another 240 ticks pass with no input, so the start of the phase is over before measured
        // movement begins.
        driver->run_ticks(240);
        idle = false;
    }
    // The game leaves the tree while reg is still alive. Members are destroyed in reverse order,
    // so leaving this to the tree would let the game outlive the registry it points to.
    ~Rig() { tree.root()->remove_child(game); }
    void tick() {
        // Counted before the tick runs, so the input callback sees the new number.
        ++ticks;
        driver->run_ticks(1);
    }
};

void Baseline_tick_6_seats_without_tally(benchmark::State& state) {
    Rig rig(false);
    for (auto _ : state) {
        rig.tick();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Baseline_tick_6_seats_without_tally);

void Tick_6_seats_with_tally_and_awards(benchmark::State& state) {
    // Differs from the baseline rig only in keeping the event views attached, so the gap between
    // the two times is the cost of those views.
    Rig rig(true);
    for (auto _ : state) {
        rig.tick();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Tick_6_seats_with_tally_and_awards);

// Every seat with casts, hits, flags, bests and two deaths each, judged
// against the shipped table.
void Evaluate_full_6_seat_tally(benchmark::State& state) {
    qel::UserPaths::set_content_root(QEL_CONTENT_ROOT);
    qel::Achievements::set_catalogue({});
    qel::MatchFacts facts;
    qel::Achievements::Log log;
    qel::Awards awards;
    log.seat_count = 6;
    awards.setup(6);
    for (int s = 0; s < 6; ++s) {
        qel::MatchFacts::Seat seat;
        seat.user = "player" + std::to_string(s);
        // Each seat gets twelve ids that no other seat has: seat 2 holds 24 to 35.
        for (int k = 0; k < 12; ++k) seat.book.push_back(s * 12 + k);
        seat.spell_ids = seat.book;
        seat.hp = 100;
        facts.seats.push_back(seat);
    }
    qel::Spell spell;
    spell.spell_name = "Fire Ball";
    for (int turn = 0; turn < 60; ++turn) {
        const int s = turn % 6;
        log.turn_start(s, turn);
        // The id falls in the caster's own book. Turn 13 belongs to seat 1 and gives 12 + 1 = 13;
        // over the 60 turns that seat alternates between 13 and 19.
        spell.spell_id = s * 12 + turn % 12;
        log.cast(s, spell);
        // The victim is the next seat round the table, so seat 5 hits seat 0 and nobody hits
        // themselves.
        log.hit((s + 1) % 6, s, &spell, 100.0 * s, false, false, 40, {{"rise", 100}, {"drop", 120}});
        log.best(s, "quake", turn % 4);
        log.flag(s, "jar");
        // Deaths fall on turns 0, 5, 10 and so on up to 55. Seat 1, for instance, dies on turns 0
        // and 30.
        if (turn % 5 == 0) log.died((s + 1) % 6, s, turn, 800.0, turn % 2 == 0);
        awards.damage(s, 40, (s + 1) % 6, true, false, false, false, false);
        log.turn_end();
    }
    const size_t entries = qel::Achievements::all().size();
    for (auto _ : state) {
        // The inputs stay the same from pass to pass; building and freeing the rows are both
        // timed.
        nlohmann::json rows = qel::Achievements::evaluate(facts, log, awards, 0);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(Evaluate_full_6_seat_tally);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        // A ratio of 2 for the evaluation means that judging the match costs as much as two plain
        // ticks.
        r.print_relative_to("Baseline_tick_6_seats_without_tally", 3);
    });
}
