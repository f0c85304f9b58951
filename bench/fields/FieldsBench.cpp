// The cost of the lasting fields in one fixed step, read as a ratio to the
// same step without them in the same process: 40 shots and 12 units (six
// wendrels, six minions) over a 1920 x 960 arena, with two static fields, a
// black hole, a well, three clouds, a leaf column and a hurricane.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "support/CombatMatch.h"
#include "combat/Projectile.h"
#include "fields/BlackHoleField.h"
#include "fields/ChokeCloud.h"
#include "fields/HurricaneBehavior.h"
#include "fields/LastingField.h"
#include "fields/NaturesWrathBehavior.h"
#include "fields/SmokeCloud.h"
#include "fields/StaticField.h"
#include "fields/WellField.h"
#include "units/Creature.h"
#include "units/Player.h"

#include "common/BenchArena.h"
#include "common/RatioReporter.h"

namespace {

qel::SpellPtr shot_spell(bool behaviour_moved) {
    auto s = std::make_shared<qel::Spell>();
    s->spell_name = "Bench Shot";
    s->gravity_strength = 0.0;
    s->behavior_owns_movement = behaviour_moved;
    return s;
}

struct Scene {
    qel::CombatMatch m{qel::bench::rolling_arena(4096), 77, qel::MatchRules{}};
    std::vector<qel::Projectile*> shots;
    std::vector<qel::Point2> start_at, start_vel;
    qel::Projectile* hurricane = nullptr;

    explicit Scene(bool with_fields) {
        for (int i = 0; i < 6; ++i) m.add_player(qel::Vec2{150.0f + i * 300.0f, 0.0f});
        m.give_control(0);
        const auto minion = qel::bench::dwarf_minion();
        for (int i = 0; i < 6; ++i) m.summon(minion, 0, qel::Vec2{300.0f + i * 300.0f, 100.0f});
        for (int t = 0; t < 200; ++t) m.tick(nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()}));
        qel::Combat& c = m.combat();
        m.spell = shot_spell(false);
        for (int i = 0; i < 40; ++i) {
            const qel::Point2 at{40.0 + (i % 10) * 185.0, 40.0 + (i / 10) * 30.0};
            shots.push_back(c._spawn_single_projectile(at, qel::Point2{i % 2 ? 1.0 : -1.0, 0.0}, 200, {}, -1));
            start_at.push_back(at);
            start_vel.push_back(qel::Point2{shots.back()->vel_x, shots.back()->vel_y});
        }
        if (!with_fields) return;
        const qel::UnitRef a(m.player(0)), b(m.player(5));
        // Off the shots' lanes: a field that caught them would make the step
        // cheaper (held shots take no steps) and hide the fields' own cost.
        for (double x : {500.0, 1500.0}) {
            auto f = std::make_unique<qel::StaticField>();
            f->owner_player = a;
            f->place(qel::Point2{x, 700.0});
            qel::LastingField::add_to(c, std::move(f));
        }
        auto hole = std::make_unique<qel::BlackHoleField>();
        hole->owner_player = b;
        hole->place(qel::Point2{700, 150});
        qel::LastingField::add_to(c, std::move(hole));
        auto well = std::make_unique<qel::WellField>();
        well->owner_player = a;
        well->place(qel::Point2{1300, 150});
        qel::LastingField::add_to(c, std::move(well));
        for (int i = 0; i < 2; ++i) qel::fields::SmokeCloud::make(c, qel::Point2{400.0 + 600.0 * i, 300.0}, 0, 96, 2);
        auto gas = std::make_unique<qel::ChokeCloud>();
        gas->place(qel::Point2{1000, 300});
        qel::LastingField::add_to(c, std::move(gas));
        auto carrier = [&](const qel::UnitRef& owner, std::unique_ptr<qel::ProjectileBehavior> beh) {
            qel::Projectile* p = c._make_projectile(owner.position());
            p->setup_with_spell(shot_spell(true), qel::Point2{1, 0}, 0.0, c.terrain(), owner);
            p->behavior_node = std::move(beh);
            p->behavior_node->setup(*p);
            c.active_projectiles.emplace_back(p);
            return p;
        };
        carrier(b, std::make_unique<qel::NaturesWrathBehavior>());
        hurricane = carrier(a, std::make_unique<qel::HurricaneBehavior>());
    }

    void step() {
        // Every shot starts each step from the same place and speed, so the
        // pulls never draw one into the land and both steps keep 40 shots.
        for (size_t i = 0; i < shots.size(); ++i) {
            shots[i]->position = start_at[i];
            shots[i]->vel_x = start_vel[i].x;
            shots[i]->vel_y = start_vel[i].y;
        }
        // The whirlwind stays mid-life.
        if (hurricane) hurricane->tick_count = 2;
        m.combat().frame_step();
    }
};

void Fields_tick_with_every_kind(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state) {
        scene.step();
        benchmark::ClobberMemory();
    }
    state.counters["live_shots"] = static_cast<double>(scene.m.combat().live_shots());
}
BENCHMARK(Fields_tick_with_every_kind);

void Baseline_tick_without_fields(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state) {
        scene.step();
        benchmark::ClobberMemory();
    }
    state.counters["live_shots"] = static_cast<double>(scene.m.combat().live_shots());
}
BENCHMARK(Baseline_tick_without_fields);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        const double base = r.time_of("Baseline_tick_without_fields"), with = r.time_of("Fields_tick_with_every_kind");
        if (base > 0.0 && with > 0.0) std::printf("\nStep with fields / without:  %8.2fx\n", with / base);
    });
}
