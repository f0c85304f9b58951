// Two costs of the lasting rules, each read as a ratio to a simple baseline
// measured in the same process:
//   - one tick of the per-tick lasting rules (aura contacts of six decay
//     auras and two storm shields, eight effect clocks, dark defences) over
//     12 units, against one pass reading those units' positions;
//   - a five-hop chain of lightning (first hop and the deferred flush),
//     against one run of the damage pipeline on one unit.

#include <benchmark/benchmark.h>

#include "common/RatioReporter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/CombatMatch.h"
#include "platform/image/Image.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace {

constexpr int W = 1600;
constexpr int H = 600;

std::shared_ptr<qel::Image> flat() {
    auto img = std::make_shared<qel::Image>(W, H);
    img->fill_rect({0, 500, W, H - 500}, qel::Color8{120, 140, 70, 255});
    return img;
}

struct Scene {
    Scene() : m(flat(), 77, qel::MatchRules{}) {
        for (int s = 0; s < 6; ++s) m.add_player(qel::Vec2{150.0f + 250.0f * s, 500.0f});
        m.give_control(0);
        auto minion = std::make_shared<qel::Spell>();
        minion->summon_creature = true;
        minion->creature_type_id = 3;
        minion->creature_hp = 1000000;
        minion->creature_size = 32;
        for (int i = 0; i < 6; ++i) m.summon(minion, i % 6, qel::Vec2{200.0f + 250.0f * i, 480.0f});
        qel::Combat& c = m.combat();
        for (int i = 0; i < 6; ++i) {
            auto d = std::make_shared<qel::Spell>();
            d->is_damage_aura = true;
            d->aura_is_decay = true;
            d->aura_damage_per_turn = 1;
            d->aura_radius = 80.0;
            c.damage_auras._plant_damage_aura(i, qel::Point2{180.0 + 250.0 * i, 490.0}, d);
        }
        for (int i = 0; i < 2; ++i) {
            auto s = std::make_shared<qel::Spell>();
            s->is_damage_aura = true;
            s->aura_damage_per_turn = 1;
            c.damage_auras._spawn_damage_aura(i, qel::UnitRef(m.player(i)), s, qel::Point2{});
        }
        for (int i = 0; i < 8; ++i) {
            qel::Spell e;
            e.persistent_effect_type = 1 + i % 4;
            e.persistent_lifetime_turns = 50;
            e.persistent_damage_per_tick = 0;
            e.persistent_heal_per_tick = 0;
            c.persistent._spawn_persistent_effect(qel::Point2{100.0 + 190.0 * i, 480.0}, e, i % 6);
        }
        for (int s = 0; s < 6; ++s) c.dark_defences.add(s);
    }
    // Spent auras and full wendrels would make later ticks idle; each tick
    // starts from the same ready state.
    void ready() {
        for (auto& a : m.combat().damage_auras.active_damage_auras) {
            a.spent = false;
            a.zaps = 0;
        }
        for (int s = 0; s < 6; ++s)
            if (qel::Player* p = m.player(s)) p->hp = 100;
        if (m.combat().dark_defences.entries.empty())
            for (int s = 0; s < 6; ++s) m.combat().dark_defences.add(s);
    }
    qel::CombatMatch m;
};

void Lasting_tick_rules_over_12_units(benchmark::State& state) {
    Scene sc;
    for (auto _ : state) {
        sc.ready();
        sc.m.combat().lasting_tick_rules(1.0 / 60.0);
    }
}
BENCHMARK(Lasting_tick_rules_over_12_units);

void Baseline_read_12_positions(benchmark::State& state) {
    Scene sc;
    for (auto _ : state) {
        double sum = 0.0;
        for (int s = 0; s < 6; ++s) sum += sc.m.player(s)->position.x + sc.m.player(s)->position.y;
        for (qel::Creature* c : sc.m.combat().creatures()) sum += c->position.x + c->position.y;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(Baseline_read_12_positions);

void Chain_five_hops(benchmark::State& state) {
    qel::CombatMatch m(flat(), 5, qel::MatchRules{});
    for (int s = 0; s < 6; ++s) m.add_player(qel::Vec2{300.0f + 60.0f * s, 500.0f});
    auto spell = std::make_shared<qel::Spell>();
    spell->chain_lightning = true;
    spell->chain_count = 5;
    spell->damage_max = 0;  // hops of 0 damage: the units stay as they are
    for (auto _ : state) {
        m.combat().chain_lightning._on_chain_lightning_exploded(qel::Point2{300.0, 490.0}, spell);
        m.combat().end_of_tick();
    }
}
BENCHMARK(Chain_five_hops);

void Baseline_one_pipeline_run(benchmark::State& state) {
    qel::CombatMatch m(flat(), 5, qel::MatchRules{});
    qel::Player& w = m.add_player(qel::Vec2{300.0f, 500.0f});
    qel::Spell s;
    s.damage_max = 10;
    s.damage_min = 10;
    s.splash_damage = true;
    s.explosion_radius = 40.0;
    s.knockback_force = 0.0;
    for (auto _ : state) {
        w.hp = w.MAX_HP;
        m.combat()._apply_damage_to_entity(qel::UnitRef(&w), qel::Point2{300.0, 490.0}, 40.0, s);
    }
}
BENCHMARK(Baseline_one_pipeline_run);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        const double tick = r.time_of("Lasting_tick_rules_over_12_units"),
                     reads = r.time_of("Baseline_read_12_positions");
        const double chain = r.time_of("Chain_five_hops"), pipe = r.time_of("Baseline_one_pipeline_run");
        if (tick > 0.0 && reads > 0.0) std::printf("\nLasting tick / position reads: %8.2fx\n", tick / reads);
        if (chain > 0.0 && pipe > 0.0) std::printf("Five-hop chain / pipeline run:  %8.2fx\n", chain / pipe);
    });
}
