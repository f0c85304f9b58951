// Two costs of the behaviours, each read as a ratio to a simple baseline
// measured in the same process:
//   - the blizzard's gust over 500 live shots, against one plain pass over
//     the same shots reading their positions;
//   - one frame of a 400-particle maelstrom spray (a 50 Hz step and the
//     drawing recorded), against recording 400 rectangles.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "../common/RatioReporter.h"
#include "support/CombatMatch.h"
#include "combat/Projectile.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/image/Image.h"
#include "spells/frost/BlizzardBehavior.h"
#include "spells/seas/SprayField.h"

namespace {

// Times the blizzard's gust and one frame of sea spray, each beside a baseline that handles the
// same number of items. The gust and the spray change what they work on, so each iteration first
// puts it back with the clock paused: the shots get their speeds again, the spray its lost
// particles. main looks the times up by benchmark name, so the strings there must match the
// functions.
constexpr int SHOTS = 500;
constexpr int PARTICLES = 400;

struct Gusts {
    Gusts() : m(std::make_shared<qel::Image>(1600, 600), 31, qel::MatchRules{}) {
        m.add_player(qel::Vec2{200.0f, 100.0f});
        qel::Combat& c = m.combat();
        auto rec = std::make_shared<qel::Spell>();
        rec->gravity_strength = 0.0;
        blizzard = c._make_projectile({800.0, 300.0});
        blizzard->setup_with_spell(rec, {0.0, 1.0}, 1.0, m.terrain(), {});
        // Lays the shots out in 10 rows of 50, 9 apart: x runs from 575 to 1016 and y from 255 to
        // 336, around the blizzard at (800, 300).
        for (int i = 0; i < SHOTS; ++i) {
            qel::Projectile* p = c._make_projectile({800.0 + (i % 50) * 9.0 - 225.0, 300.0 + (i / 50) * 9.0 - 45.0});
            p->setup_with_spell(rec, {1.0, 0.0}, 1.0, m.terrain(), {});
        }
    }
    // Every shot heading for the cloud again, so each gust pushes them all.
    void aim() {
        for (qel::Projectile* p : m.combat().shots()) {
            // The distance to the cloud serves as the speed, so its sign points the shot inwards:
            // 225 for a shot at 575, -216 for one at 1016.
            p->vel_x = blizzard->position.x - p->position.x;
            p->vel_y = 0.0;
        }
    }
    qel::CombatMatch m;
    qel::Projectile* blizzard = nullptr;
};

void Gust_over_500_shots(benchmark::State& state) {
    Gusts g;
    for (auto _ : state) {
        state.PauseTiming();
        g.aim();
        state.ResumeTiming();
        qel::BlizzardBehavior::gust(g.m.combat(), *g.blizzard);
    }
}
BENCHMARK(Gust_over_500_shots);

void Baseline_pass_over_500_shots(benchmark::State& state) {
    Gusts g;
    for (auto _ : state) {
        // Nothing in this loop changes the speeds, but the same paused aim() gives both benchmarks
        // the same cost of pausing.
        state.PauseTiming();
        g.aim();
        state.ResumeTiming();
        double sum = 0.0;
        for (const qel::Projectile* p : g.m.combat().shots()) sum += p->position.x + p->vel_x;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(Baseline_pass_over_500_shots);

void Spray_frame_of_400_particles(benchmark::State& state) {
    qel::SprayField field;
    for (auto _ : state) {
        // Fills up to 400 particles: all of them the first time, later only as many as have gone
        // since.
        state.PauseTiming();
        while (field.count() < PARTICLES) field.add(400.0 + field.count() % 80, 500.0, 0.5, -12.0, -10);
        state.ResumeTiming();
        field.step();
        field.queue_redraw();
        field.update_drawing();
        benchmark::DoNotOptimize(field.commands());
    }
}
BENCHMARK(Spray_frame_of_400_particles);

void Baseline_record_400_rects(benchmark::State& state) {
    qel::CanvasCommandList list;
    for (auto _ : state) {
        // Without this the list would grow by 400 rectangles in each iteration.
        list.clear();
        for (int i = 0; i < PARTICLES; ++i)
            list.draw_rect(qel::Rect2{400.0f + i % 80, 500.0f, 20.0f, 11.0f}, qel::Color{0.0f, 0.5f, 1.0f, 0.4f});
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(Baseline_record_400_rects);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        const double gust = r.time_of("Gust_over_500_shots"), pass = r.time_of("Baseline_pass_over_500_shots");
        const double spray = r.time_of("Spray_frame_of_400_particles"), rects = r.time_of("Baseline_record_400_rects");
        // A ratio is printed only if both times are above zero.
        if (gust > 0.0 && pass > 0.0) std::printf("\nGust / plain pass over 500 shots:   %8.2fx\n", gust / pass);
        if (spray > 0.0 && rects > 0.0) std::printf("Spray frame / 400 rectangles:       %8.2fx\n", spray / rects);
    });
}
