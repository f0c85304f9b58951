// Two costs of the combat side, each read as a ratio to a simple baseline
// measured in the same process:
//   - one fixed step of 64 footprint shots (the default disc: 172 points,
//     rim 40) flying over a 1920 x 960 arena with 12 units (six wendrels, six
//     minions), against the bare is_solid reads of the same shots' rim points;
//   - one radius-60 blast (dig, every unit through the damage pipeline, the
//     falling and death checks) over the same 12 units, against
//     destroy_circle of that radius at the same points.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/CombatMatch.h"
#include "combat/Projectile.h"
#include "combat/Silhouette.h"
#include "core/PixelTerrain.h"
#include "platform/image/Image.h"
#include "units/Creature.h"
#include "units/Player.h"

#include "common/BenchArena.h"
#include "common/RatioReporter.h"

namespace {

constexpr int W = qel::bench::ARENA_W;
constexpr int H = qel::bench::ARENA_H;

std::shared_ptr<qel::Image> arena() { return qel::bench::rolling_arena(4096); }

qel::SpellPtr shot_spell() {
    auto s = std::make_shared<qel::Spell>();
    s->spell_name = "Bench Shot";
    // Without gravity a shot launched sideways has no pull downward, so keep_in_sky() needs to
    // steer vel_x alone.
    s->gravity_strength = 0.0;
    s->rotate_to_velocity = true;
    return s;
}

qel::SpellPtr blast_spell() {
    auto s = std::make_shared<qel::Spell>();
    s->spell_name = "Bench Blast";
    s->splash_damage = true;
    s->terrain_damage = true;
    s->full_terrain_radius = true;
    s->explosion_radius = 60.0;
    s->knockback_force = 80.0;
    return s;
}

// Each benchmark builds its own scene, so ground dug or units moved by one don't carry over into
// another's figures.
struct Scene {
    qel::CombatMatch m{arena(), 99, qel::MatchRules{}};
    std::vector<qel::Projectile*> shots;

    Scene() {
        for (int i = 0; i < 6; ++i) m.add_player(qel::Vec2{150.0f + i * 300.0f, 0.0f});
        m.give_control(0);
        const auto minion = qel::bench::dwarf_minion();
        for (int i = 0; i < 6; ++i) m.summon(minion, 0, qel::Vec2{300.0f + i * 300.0f, 100.0f});
        // The units start high up, at y 0 and 100; these ticks of empty input give them time to
        // drop before the shots exist and before anything is timed.
        for (int t = 0; t < 200; ++t) m.tick(nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()}));
        // Set before the spawns below, since the spawn call is given no spell of its own.
        m.spell = shot_spell();
        for (int i = 0; i < 64; ++i) {
            // Four rows of 16: shot 17 is column 1 of row 1, at (155, 70), and the last, 63, is at
            // (1765, 130). Odd shots head right, even ones left.
            const qel::Point2 at{40.0 + (i % 16) * 115.0, 40.0 + (i / 16) * 30.0};
            shots.push_back(
                m.combat()._spawn_single_projectile(at, qel::Point2{i % 2 ? 1.0 : -1.0, 0.0}, 200, {}, -1));
        }
    }

    // Call before each step. It sets the sign of vel_x instead of flipping it, so a shot still
    // inside the 20-pixel margin on the next step keeps heading inward and doesn't jitter at the
    // edge.
    void keep_in_sky() {
        for (qel::Projectile* p : shots) {
            if (p->position.x < 20.0) p->vel_x = std::fabs(p->vel_x);
            if (p->position.x > W - 20.0) p->vel_x = -std::fabs(p->vel_x);
        }
    }
};

void Combat_tick_64_footprint_shots(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.keep_in_sky();
        scene.m.combat().frame_step();
        benchmark::ClobberMemory();
    }
    // With a shot gone, later steps would have been cheaper and the item count below wrong, so the
    // result is reported as an error.
    if (scene.m.combat().live_shots() != 64) {
        state.SkipWithError("a shot ended in the sky");
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(Combat_tick_64_footprint_shots);

void Baseline_is_solid_rim_reads(benchmark::State& state) {
    Scene scene;
    const qel::PixelTerrain& t = *scene.m.terrain();
    const qel::Silhouette::Points rim = qel::Silhouette::rim_of(qel::Silhouette::default_disc());
    std::vector<qel::Vec2i> at;
    // The shots are never stepped here, so their pixels are worked out once, outside the timed
    // loop. Floor matters below zero: -0.5 becomes -1, where a bare cast would give 0.
    for (qel::Projectile* p : scene.shots)
        at.emplace_back(static_cast<int>(std::floor(p->position.x)), static_cast<int>(std::floor(p->position.y)));
    int found = 0;
    for (auto _ : state) {
        for (const qel::Vec2i& c : at)
            for (const qel::Point2& o : rim)
                found += t.is_solid(c.x + static_cast<int>(std::floor(o.x)), c.y + static_cast<int>(std::floor(o.y)));
        // Using the sum keeps the compiler from dropping the reads.
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(Baseline_is_solid_rim_reads);

void Combat_blast_radius_60_over_12_units(benchmark::State& state) {
    Scene scene;
    const qel::SpellPtr spell = blast_spell();
    int i = 0;
    for (auto _ : state) {
        // Twelve centres from x 150 to 1800 at mid-height, then round again: blast 12 is back at
        // 150, on ground blast 0 has already hit. The baseline walks the same centres in the same
        // order, which keeps the two comparable.
        const qel::Point2 at{150.0 + (i++ % 12) * 150.0, H / 2.0};
        scene.m.combat()._apply_explosion(at, 60.0, spell.get(), {});
        // Health is refilled off the clock, so damage doesn't add up from blast to blast and wear
        // the units down to death.
        state.PauseTiming();
        for (int s = 0; s < scene.m.seat_count(); ++s) scene.m.player(s)->hp = 250;
        for (qel::Creature* c : scene.m.creatures()) c->creature_hp = 60;
        state.ResumeTiming();
    }
}
BENCHMARK(Combat_blast_radius_60_over_12_units);

void Baseline_destroy_circle_60(benchmark::State& state) {
    Scene scene;
    qel::PixelTerrain& t = *scene.m.terrain();
    int i = 0;
    for (auto _ : state) {
        const qel::Vec2 at{static_cast<float>(150.0 + (i++ % 12) * 150.0), static_cast<float>(H / 2.0)};
        t.destroy_circle(at, 60.0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Baseline_destroy_circle_60);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        const double rim = r.time_of("Baseline_is_solid_rim_reads"), dig = r.time_of("Baseline_destroy_circle_60");
        const double tick = r.time_of("Combat_tick_64_footprint_shots"),
                     blast = r.time_of("Combat_blast_radius_60_over_12_units");
        // Both sides handle 64 shots per iteration, so the times divide without scaling: 300
        // against 100 prints 3.00x. A time of zero drops the line instead of dividing by it.
        if (rim > 0.0 && tick > 0.0) std::printf("\nShot step / rim reads:      %8.2fx\n", tick / rim);
        if (dig > 0.0 && blast > 0.0) std::printf("Blast / destroy_circle:      %8.2fx\n", blast / dig);
    });
}
