// Two costs of what stays in the arena, each read as a ratio to a simple
// baseline measured in the same process:
//   - the tower placement test of the Sanctuary's silhouette with 12 units
//     near its caster, against reading the silhouette's sample points once;
//   - six deflection entities bending 64 shots in one step, against one
//     pass over the shot list reading every shot's position.

#include <benchmark/benchmark.h>

#include "common/RatioReporter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/CombatMatch.h"
#include "combat/DeflectionShield.h"
#include "combat/Projectile.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "platform/image/Image.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace {

// Every scene here is laid out inside this 1600 x 600 picture: the ground fills rows 500 to 599,
// and the rightmost shot stands at x 1486.
constexpr int W = 1600;
constexpr int H = 600;

std::shared_ptr<qel::Image> flat() {
    auto img = std::make_shared<qel::Image>(W, H);
    img->fill_rect({0, 500, W, H - 500}, qel::Color8{120, 140, 70, 255});
    return img;
}

// The record is fetched on the first call and the same pointer is handed out afterwards, so both
// tower benchmarks use one silhouette. That first call also sets the loader's content folder for
// the whole process. The pointer can be null, and each caller tests it before use.
qel::SpellPtr sanctuary() {
    static qel::SpellPtr s = [] {
        qel::SpellLoader::set_content(std::make_shared<qel::FolderContentDir>(QEL_CONTENT_DIR));
        return qel::SpellLoader::fetch("Spells/Book of Nature/Spells/sanctuary");
    }();
    return s;
}

// The caster stands at x 800 on the ground line. The five other players hang at y 380, at x 640,
// 720, 880, 960 and 1040: from the third on, the formula adds an extra 80, which leaves the
// caster's own column free.
struct TowerScene {
    TowerScene() : m(flat(), 3, qel::MatchRules{}) {
        // The address is kept while more players are added, so this relies on add_player leaving
        // the existing ones where they are.
        caster = &m.add_player(qel::Vec2{800.0f, 500.0f});
        // Eleven other wendrels and minions around the caster, none touching
        // the tower, so every sample point is tested against every one.
        for (int i = 0; i < 5; ++i) m.add_player(qel::Vec2{640.0f + 80.0f * i - (i >= 2 ? -80.0f : 0.0f), 380.0f});
        auto minion = std::make_shared<qel::Spell>();
        minion->summon_creature = true;
        minion->creature_type_id = 3;
        minion->creature_hp = 50;
        minion->creature_size = 32;
        // The minions stand in a row at y 330, from x 700 to 880 in steps of 30, above the other
        // players.
        for (int i = 0; i < 7; ++i) m.summon(minion, 0, qel::Vec2{700.0f + 30.0f * i, 330.0f});
        m.give_control(0);
    }
    qel::CombatMatch m;
    qel::Player* caster = nullptr;
};

void Tower_test_sanctuary_12_units(benchmark::State& state) {
    TowerScene sc;
    const qel::SpellPtr s = sanctuary();
    // A skipped benchmark has to return before its timing loop. The reporter then records no time
    // for it, and main leaves out its ratio.
    if (!s) {
        state.SkipWithError("no sanctuary record");
        return;
    }
    bool ok = false;
    for (auto _ : state) {
        ok = sc.m.combat()._is_tower_placement_valid(qel::UnitRef(sc.caster), s.get());
        benchmark::DoNotOptimize(ok);
    }
    // The counter shows which verdict was timed, since the figure alone does not tell an accepted
    // placement from a refused one.
    state.counters["valid"] = ok ? 1 : 0;
}
BENCHMARK(Tower_test_sanctuary_12_units);

void Baseline_read_sample_points(benchmark::State& state) {
    TowerScene sc;
    const qel::SpellPtr s = sanctuary();
    // A missing record yields a default entry, so the one test of shape below covers both
    // failures. Mixing a call result with a temporary makes the conditional produce its own
    // object, which the reference keeps alive to the end of the function.
    const auto& entry = s ? sc.m.combat().towers.shape_of(*s) : qel::Towers::ShapeEntry{};
    if (!entry.shape) {
        state.SkipWithError("no sanctuary silhouette");
        return;
    }
    for (auto _ : state) {
        int64_t sum = 0;
        for (const qel::Vec2i& q : entry.shape->points) sum += q.x + q.y;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(Baseline_read_sample_points);

// Six omnidirectional shields, one for each player, face 64 shots hanging above the ground. Shots
// are 22 px apart and cycle through seven heights from y 300 to 420: shot 9 is at x 298, y 340.
struct ShieldScene {
    ShieldScene() : m(flat(), 9, qel::MatchRules{}) {
        for (int s = 0; s < 6; ++s) m.add_player(qel::Vec2{150.0f + 250.0f * s, 500.0f});
        qel::Combat& c = m.combat();
        for (int s = 0; s < 6; ++s) {
            auto rec = std::make_shared<qel::Spell>();
            rec->is_deflection_shield = true;
            rec->deflection_follows_caster = true;
            rec->deflection_omni = true;
            rec->damage_max = 0;
            auto e = std::make_unique<qel::DeflectionShield>();
            e->setup(rec, qel::UnitRef(m.player(s)), s, c);
            c.deflectors.active_deflectors.push_back(std::move(e));
        }
        for (int i = 0; i < 64; ++i) {
            qel::Projectile* p = c._make_projectile(qel::Point2{100.0 + 22.0 * i, 300.0 + (i % 7) * 20.0});
            c.active_projectiles.emplace_back(p);
        }
    }
    // Stepping the shields bends the velocities, so they are reset before each pass; otherwise an
    // iteration would start from what the last one left. Since y grows downward, 3.0 sends the
    // shots towards the units.
    void aim() {
        // Every shot approaches: it is bent by each shield in reach.
        for (const auto& ref : m.combat().active_projectiles) {
            qel::Projectile* p = ref.get();
            p->vel_x = 0.0;
            p->vel_y = 3.0;
        }
    }
    qel::CombatMatch m;
};

void Six_shields_bend_64_shots(benchmark::State& state) {
    ShieldScene sc;
    auto& list = sc.m.combat().deflectors.active_deflectors;
    for (auto _ : state) {
        sc.aim();
        // The list holds its entries by a base type. The cast is valid because ShieldScene puts
        // nothing but DeflectionShield objects in it, and another kind of deflector added there
        // would break it.
        for (auto& e : list) static_cast<qel::DeflectionShield&>(*e).step();
    }
}
BENCHMARK(Six_shields_bend_64_shots);

void Baseline_one_pass_over_64_shots(benchmark::State& state) {
    ShieldScene sc;
    for (auto _ : state) {
        // The shots are aimed here as well, so the cost of resetting velocities is part of both
        // timings in the ratio.
        sc.aim();
        double sum = 0.0;
        for (const auto& ref : sc.m.combat().active_projectiles) {
            const qel::Projectile* p = ref.get();
            sum += p->position.x + p->position.y;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(Baseline_one_pass_over_64_shots);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        const double tower = r.time_of("Tower_test_sanctuary_12_units"),
                     points = r.time_of("Baseline_read_sample_points");
        const double bend = r.time_of("Six_shields_bend_64_shots"), pass = r.time_of("Baseline_one_pass_over_64_shots");
        // time_of gives 0 for a benchmark that was filtered out or skipped, so a ratio is printed
        // just when both of its halves ran. A test of 200 ns over a read of 50 ns prints as 4.00x.
        if (tower > 0.0 && points > 0.0) std::printf("\nTower test / sample point read: %8.2fx\n", tower / points);
        if (bend > 0.0 && pass > 0.0) std::printf("Six shields bending / one pass:  %8.2fx\n", bend / pass);
    });
}
