// The cost of the unit effects in one fixed step, read as a ratio to the same
// step without them in the same process: 200 armed glyphs in the air, a
// portal, 6 elf bursts and 4 vines over six wendrels and six minions; and the
// elf solver over 10,000 targets against 10,000 plain square roots.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "support/CombatMatch.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "spells/arcane/ArcaneGlyph.h"
#include "spells/arcane/ArcanePortal.h"
#include "spells/nature/ElfArchery.h"
#include "spells/nature/ElfCarrier.h"
#include "spells/nature/Vine.h"
#include "units/Creature.h"
#include "units/Player.h"

#include "common/BenchArena.h"
#include "common/RatioReporter.h"

namespace {

// Times a fixed combat step with and without the spell effects on units, and the archery solver
// against square roots over the same targets. Scene builds both fights in the same way up to the
// shots, and only then adds the effects, so the two differ in the effects alone. Scene::step()
// puts shots and bursts back before it runs the step, so these do not move on from one iteration
// to the next.
qel::SpellPtr shot_spell() {
    auto s = std::make_shared<qel::Spell>();
    s->spell_name = "Bench Shot";
    s->gravity_strength = 0.0;
    return s;
}

struct Scene {
    qel::CombatMatch m{qel::bench::rolling_arena(4242), 91, qel::MatchRules{}};
    std::vector<qel::ElfCarrier*> carriers;
    std::vector<qel::Projectile*> shots;
    std::vector<qel::Point2> start_at, start_vel;

    explicit Scene(bool with_effects) {
        for (int i = 0; i < 6; ++i) m.add_player(qel::Vec2{150.0f + i * 300.0f, 0.0f});
        m.give_control(0);
        const auto minion = qel::bench::dwarf_minion();
        for (int i = 0; i < 6; ++i) m.summon(minion, 0, qel::Vec2{300.0f + i * 300.0f, 100.0f});
        // The units are placed near the top of the arena; 200 ticks let them come down before
        // anything is measured.
        for (int t = 0; t < 200; ++t) m.tick(nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()}));
        qel::Combat& c = m.combat();
        // The same 40 shots in both scenes, kept away from the portal's ends.
        m.spell = shot_spell();
        for (int i = 0; i < 40; ++i) {
            const qel::Point2 at{40.0 + (i % 10) * 185.0, 300.0 + (i / 10) * 30.0};
            shots.push_back(c._spawn_single_projectile(at, qel::Point2{i % 2 ? 1.0 : -1.0, 0.0}, 200, {}, -1));
            // Kept so that step() can undo the movement. The speed is read from the spawned shot
            // and not worked out here.
            start_at.push_back(at);
            start_vel.push_back(qel::Point2{shots.back()->vel_x, shots.back()->vel_y});
        }
        // The baseline stops here, with units and shots but an empty carriers list.
        if (!with_effects) return;
        const qel::UnitRef a(m.player(0));
        // High in the air, away from every unit: armed and waiting.
        for (int i = 0; i < 200; ++i) {
            // Four rows of 50 glyphs: x from 40 to 1853, y from 20 to 110.
            qel::ArcaneGlyph* g =
                qel::ArcaneGlyph::place(c, a, qel::Point2{40.0 + (i % 50) * 37.0, 20.0 + (i / 50) * 30.0});
            // Setting the age arms the glyph at once, without ticks that would also move the rest
            // of the scene.
            g->age = qel::ArcaneGlyph::SETTLE;
        }
        qel::ArcanePortal::cast(c, a, qel::Point2{1000, 40});
        for (int i = 0; i < 6; ++i)
            carriers.push_back(qel::ElfCarrier::start(c, qel::UnitRef(m.player(i)), qel::Point2{100.0 + i * 300, 30},
                                                      qel::Point2{64, -32}, 1));
        for (int i = 0; i < 4; ++i) qel::Vine::wrap(c, qel::UnitRef(m.player(i)), qel::TextureHandle{});
    }

    void step() {
        // Without this the shots would fly on, and later iterations would time a different scene
        // from the first.
        for (size_t i = 0; i < shots.size(); ++i) {
            shots[i]->position = start_at[i];
            shots[i]->vel_x = start_vel[i].x;
            shots[i]->vel_y = start_vel[i].y;
        }
        // The bursts stay between two arrows.
        for (qel::ElfCarrier* k : carriers) k->age = 1;
        m.combat().frame_step();
    }
};

void UnitEffects_tick_with_glyphs_portal_carriers_vines(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state) {
        scene.step();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(UnitEffects_tick_with_glyphs_portal_carriers_vines);

void Baseline_tick_without_unit_effects(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state) {
        scene.step();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Baseline_tick_without_unit_effects);

std::vector<qel::Point2> targets() {
    std::vector<qel::Point2> out;
    // A grid of 100 by 100: x from 37 to 1947.7 and y from 20 to 980.3. Both stay above zero, so
    // the product under the square root does too.
    for (int i = 0; i < 10000; ++i) out.push_back(qel::Point2{37.0 + (i % 100) * 19.3, 20.0 + (i / 100) * 9.7});
    return out;
}

void ElfArchery_solve_10000_targets(benchmark::State& state) {
    const std::vector<qel::Point2> ts = targets();
    const qel::Point2 feet{960, 600};
    for (auto _ : state) {
        double sum = 0.0;
        // A target without a solution adds nothing to the sum, but its cost is still timed.
        // Summing vx gives the result a use, so the compiler cannot drop the work.
        for (const qel::Point2& t : ts)
            if (auto s = qel::ElfArchery::solve(feet, feet.x, t)) sum += s->vx;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(ElfArchery_solve_10000_targets);

void Baseline_10000_sqrt(benchmark::State& state) {
    const std::vector<qel::Point2> ts = targets();
    for (auto _ : state) {
        double sum = 0.0;
        // Walks the same points as the solver, so reading them costs the same in both loops.
        for (const qel::Point2& t : ts) sum += qel::DetMath::sqrt(t.x * t.y);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(Baseline_10000_sqrt);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        // These strings must match the benchmark function names, since the times are looked up by
        // them.
        const double base = r.time_of("Baseline_tick_without_unit_effects");
        const double with = r.time_of("UnitEffects_tick_with_glyphs_portal_carriers_vines");
        if (base > 0.0 && with > 0.0) std::printf("\nStep with unit effects / without:  %8.2fx\n", with / base);
        const double sq = r.time_of("Baseline_10000_sqrt"), solve = r.time_of("ElfArchery_solve_10000_targets");
        if (sq > 0.0 && solve > 0.0) std::printf("Solver / square roots (10,000 each):  %8.2fx\n", solve / sq);
    });
}
