// The cost of the flame entities in one fixed step, as a ratio to the same
// step without them in the same process: 40 shots falling over a 1920 px
// arena onto a flame shield and a flame wall. And the quarter copies of the
// eight rune pictures against plain copies of them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "support/CombatMatch.h"
#include "combat/Projectile.h"
#include "forms/FlameShieldEntity.h"
#include "forms/FlameWallEntity.h"
#include "forms/Runes.h"
#include "units/Player.h"

#include "common/BenchArena.h"
#include "common/RatioReporter.h"

namespace {

// Each call makes a new spell, so the match and the two flame entities never share one. Gravity is
// zero, so only what happens in the step itself can change a shot's speed.
qel::SpellPtr shot_spell() {
    auto s = std::make_shared<qel::Spell>();
    s->spell_name = "Bench Shot";
    s->gravity_strength = 0.0;
    return s;
}

// One match for one benchmark, with or without the flames. Both kinds run through the same seed,
// the same 200 warm-up ticks and the same spawning, and part only at the early return, so the
// ratio of their steps is the price of the two entities. The shots are borrowed pointers that
// step() writes through unchecked, so they have to stay alive as long as the scene is stepped.
struct Scene {
    qel::CombatMatch m{qel::bench::rolling_arena(4096), 77, qel::MatchRules{}};
    std::vector<qel::Projectile*> shots;
    std::vector<qel::Point2> start_at, start_vel;
    // Both stay null in the baseline, which is why step() and bends() test them. Otherwise they
    // point at entities owned by the combat's deflector list.
    qel::FlameShieldEntity* shield = nullptr;
    qel::FlameWallEntity* wall = nullptr;

    explicit Scene(bool with_flames) {
        for (int i = 0; i < 2; ++i) m.add_player(qel::Vec2{500.0f + i * 1000.0f, 0.0f});
        m.give_control(0);
        // The players are added at height 0, and their positions are read below only after these
        // ticks, so the shots are placed by where the players stand then.
        for (int t = 0; t < 200; ++t) m.tick(nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()}));
        qel::Combat& c = m.combat();
        m.spell = shot_spell();
        // Shots over both entities, falling on them inside their cones: every
        // step bends them (the baseline has the same shots).
        const qel::Point2 feet = qel::UnitRef(m.player(0)).position();
        const qel::Point2 wall_at{1400.0, qel::UnitRef(m.player(1)).position().y};
        // The first 20 shots go above the player's feet, the other 20 above the wall. Shot 27, for
        // example, is a wall shot: (7 - 10) * 6 puts it at x 1382, and 27 % 5 = 2 puts it 140
        // above the ground point.
        for (int i = 0; i < 40; ++i) {
            const qel::Point2 anchor = i < 20 ? feet : wall_at;
            const qel::Point2 at{anchor.x + (i % 20 - 10) * 6.0, anchor.y - 120.0 - (i % 5) * 10.0};
            shots.push_back(c._spawn_single_projectile(at, qel::Point2{0.0, 1.0}, 200, {}, -1));
            start_at.push_back(at);
            // This speed is set by hand rather than read from the spawned shot, and step() writes
            // it before every frame.
            start_vel.push_back(qel::Point2{0.0, 3.0});
        }
        // The baseline leaves only after the shots exist, so both scenes carry the same 40.
        if (!with_flames) return;
        auto s = std::make_unique<qel::FlameShieldEntity>();
        s->setup(shot_spell(), qel::UnitRef(m.player(0)), 0, c);
        // The plain pointer has to be taken before the move, which leaves s empty.
        shield = s.get();
        c.deflectors.active_deflectors.push_back(std::move(s));
        auto w = std::make_unique<qel::FlameWallEntity>();
        w->setup(shot_spell(), qel::UnitRef(m.player(1)), 1, c);
        w->deploy_on_terrain(wall_at, 0);
        wall = w.get();
        c.deflectors.active_deflectors.push_back(std::move(w));
    }

    void step() {
        // Without this reset the shots would travel on from step to step, and later iterations
        // would measure a different scene.
        for (size_t i = 0; i < shots.size(); ++i) {
            shots[i]->position = start_at[i];
            shots[i]->vel_x = start_vel[i].x;
            shots[i]->vel_y = start_vel[i].y;
        }
        // Never spent: both keep bending at every step.
        if (shield) shield->_age = 0;
        if (wall) wall->_age = 0;
        m.combat().frame_step();
    }
    // step() zeroes both ages before the frame, so read after it this sum holds what that one
    // frame added, not a running total. It is 0 without flames.
    int bends() const { return (shield ? shield->_age : 0) + (wall ? wall->_age : 0); }
};

void Flames_tick_bending_40_shots(benchmark::State& state) {
    Scene scene(true);
    int bends = 0;
    for (auto _ : state) {
        scene.step();
        // Overwritten at each pass, so the counter reports the last step alone.
        bends = scene.bends();
        benchmark::ClobberMemory();
    }
    state.counters["live_shots"] = static_cast<double>(scene.m.combat().live_shots());
    state.counters["bends_per_tick"] = bends;
}
BENCHMARK(Flames_tick_bending_40_shots);

void Baseline_tick_without_flames(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state) {
        scene.step();
        benchmark::ClobberMemory();
    }
    state.counters["live_shots"] = static_cast<double>(scene.m.combat().live_shots());
}
BENCHMARK(Baseline_tick_without_flames);

// The pattern sets three of every five pixels along a row, and k shifts it from picture to
// picture. For k = 0 and y = 0, x = 1 gives 7 % 5 = 2 and is set, while x = 2 gives 14 % 5 = 4 and
// is left alone. The red of the last picture, 280, wraps to 24 in the cast.
std::vector<qel::Image> rune_pictures() {
    std::vector<qel::Image> out;
    for (int k = 0; k < 8; ++k) {
        qel::Image img(24, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if ((x * 7 + y * 3 + k) % 5 < 3)
                    img.set_pixel(x, y, qel::Color8{uint8_t(40 * k), uint8_t(x * 9), uint8_t(y * 9), uint8_t(x * 11)});
        out.push_back(std::move(img));
    }
    return out;
}

void Runes_quarter_of_eight(benchmark::State& state) {
    const std::vector<qel::Image> pictures = rune_pictures();
    for (auto _ : state)
        for (const qel::Image& p : pictures) {
            // One iteration covers all eight pictures, as in the copy baseline, so the two times
            // divide directly.
            qel::Image q = qel::Runes::quarter_of(p);
            benchmark::DoNotOptimize(q.data());
        }
}
BENCHMARK(Runes_quarter_of_eight);

void Baseline_copy_of_eight(benchmark::State& state) {
    const std::vector<qel::Image> pictures = rune_pictures();
    for (auto _ : state)
        for (const qel::Image& p : pictures) {
            qel::Image q = p;
            benchmark::DoNotOptimize(q.data());
        }
}
BENCHMARK(Baseline_copy_of_eight);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        const double base = r.time_of("Baseline_tick_without_flames"), with = r.time_of("Flames_tick_bending_40_shots");
        // Both times must be positive, which also keeps the division away from zero.
        if (base > 0.0 && with > 0.0)
            std::printf("\nStep with flame shield and wall / without:  %8.2fx\n", with / base);
        const double copy = r.time_of("Baseline_copy_of_eight"), quarter = r.time_of("Runes_quarter_of_eight");
        if (copy > 0.0 && quarter > 0.0)
            std::printf("Quarter copies of eight runes / copies:  %8.2fx\n", quarter / copy);
    });
}
