// Two costs of the settling shots, each read as a ratio to a simple baseline
// measured in the same process:
//   - one mud fill in a crater of a 1920 x 960 arena with six wendrels near,
//     against copying the arena picture once;
//   - one step of a chain lightning ball in the air among 12 unit stamps
//     (six wendrels, six minions), against 196 bare is_solid reads (the
//     7 x 7 cells of its window).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "support/CombatMatch.h"
#include "combat/Projectile.h"
#include "core/BehaviorRegistry.h"
#include "core/FolderContentDir.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "platform/image/Image.h"
#include "forms/FormsInstall.h"
#include "spells/SpellBehaviours.h"
#include "spells/stone/MudFill.h"
#include "spells/storm/ChainLightningBehavior.h"
#include "units/Player.h"

#include "common/BenchArena.h"
#include "common/RatioReporter.h"
#include "rules/StandardRules.h"

namespace {

// Sets up two fights in a generated arena, lets the units come to rest, and times one spell action
// in each against a plain baseline. Both scenes hold Content as their first member, so the
// behaviour registry is filled before the match is built. main then divides the times, which it
// finds by benchmark name, so a renamed benchmark needs its string there changed too.
constexpr int W = qel::bench::ARENA_W;
constexpr int H = qel::bench::ARENA_H;
const nlohmann::json IDLE = nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()});

// These calls change state shared by the whole process. clear() comes before register_all() so
// that each new scene starts from an empty registry.
struct Content {
    Content() {
        qel::SpellLoader::set_content(std::make_shared<qel::FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
        qel::BehaviorRegistry::clear();
        qel::SpellBehaviours::register_all();
        qel::FormsInstall::install();
    }
};

struct MudScene {
    Content content;
    qel::CombatMatch m{qel::bench::rolling_arena(777), 31, qel::StandardRules::build()};
    qel::Point2 centre;
    std::shared_ptr<qel::Image> saved;

    MudScene() {
        qel::PixelTerrain& t = *m.terrain();
        const int ground = t.find_surface_y_px(960);
        // Six units 32 apart, from x 880 to 1040, start 40 above the ground level at x 960 and get
        // 100 ticks to settle before the crater is dug.
        for (int i = 0; i < 6; ++i) m.add_player(qel::Vec2{880.0f + i * 32.0f, static_cast<float>(ground - 40)});
        m.give_control(0);
        for (int k = 0; k < 100; ++k) m.tick(IDLE);
        centre = {960.0, static_cast<double>(ground)};
        t.destroy_circle(centre.narrow(), 60.0);
        // Copied after the crater is dug, so restoring it brings the hole back and not the whole
        // ground.
        saved = std::make_shared<qel::Image>(*t.terrain_image);
    }
};

void Mud_fill_in_a_crater_six_units_near(benchmark::State& state) {
    MudScene scene;
    qel::PixelTerrain& t = *scene.m.terrain();
    int copies = 0;
    for (auto _ : state) {
        copies = qel::MudFill::fill(&scene.m.combat(), scene.centre);
        // Without the restore, the next fill would meet a crater that is already filled. It stays
        // out of the time because a picture copy is what the baseline measures.
        state.PauseTiming();
        *t.terrain_image = *scene.saved;
        state.ResumeTiming();
    }
    if (copies == 0) state.SkipWithError("the fill placed nothing");
}
BENCHMARK(Mud_fill_in_a_crater_six_units_near);

void Baseline_copy_arena_picture(benchmark::State& state) {
    MudScene scene;
    qel::Image copy(W, H);
    for (auto _ : state) {
        copy = *scene.saved;
        // Together these two make the compiler carry out each copy, though nothing reads the
        // result.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Baseline_copy_arena_picture);

struct BallScene {
    Content content;
    qel::CombatMatch m{qel::bench::rolling_arena(4096), 99, qel::StandardRules::build()};
    qel::Projectile* ball = nullptr;
    qel::ChainLightningBehavior* b = nullptr;

    BallScene() {
        for (int i = 0; i < 6; ++i) m.add_player(qel::Vec2{600.0f + i * 40.0f, 0.0f});
        m.give_control(0);
        const auto minion = qel::bench::dwarf_minion();
        for (int i = 0; i < 6; ++i) m.summon(minion, 0, qel::Vec2{620.0f + i * 40.0f, 100.0f});
        for (int t = 0; t < 200; ++t) m.tick(IDLE);
        auto record = std::make_shared<qel::Spell>();
        record->spell_name = "Bench Ball";
        record->behavior_script.name = "chain_lightning_behavior";
        record->behavior_owns_movement = true;
        ball = m.combat()._make_projectile({700.0, 120.0});
        ball->setup_with_spell(record, qel::Point2{1.0, 0.0}, 0.0, m.terrain(), {});
        ball->game_ref = &m.combat();
        b = dynamic_cast<qel::ChainLightningBehavior*>(ball->behavior_node.get());
        ball->behavior_node->tick(*ball, qel::Projectile::TICK_DELTA);
    }
    void reset() {
        // fx and fy count sixteenths of a pixel: 700 * 16 = 11200 is the x where the ball was
        // made. Going back there with no speed gives each step the same start, so movement cannot
        // add up over the iterations.
        b->fx = 700 * 16;
        b->fy = 120 * 16;
        b->vel_x = 0;
        b->vel_y = 0;
    }
};

void Chain_ball_step_12_stamps(benchmark::State& state) {
    BallScene scene;
    for (auto _ : state) {
        scene.reset();
        scene.ball->behavior_node->tick(*scene.ball, qel::Projectile::TICK_DELTA);
        benchmark::ClobberMemory();
    }
    // A blast or a strike would mean that the loop timed something other than flight through free
    // air.
    if (scene.ball->has_exploded || !scene.b->strikes.empty()) state.SkipWithError("the ball met something");
}
BENCHMARK(Chain_ball_step_12_stamps);

void Baseline_196_is_solid_reads(benchmark::State& state) {
    BallScene scene;
    const qel::PixelTerrain& t = *scene.m.terrain();
    int found = 0;
    for (auto _ : state) {
        // 14 rows of 14 pixels, x 693 to 706 and y 113 to 126, lie around the ball's place at
        // (700, 120).
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x) found += t.is_solid(693 + x, 113 + y);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(Baseline_196_is_solid_reads);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        const double copy = r.time_of("Baseline_copy_arena_picture"), reads = r.time_of("Baseline_196_is_solid_reads");
        const double fill = r.time_of("Mud_fill_in_a_crater_six_units_near"),
                     step = r.time_of("Chain_ball_step_12_stamps");
        // Both times must be above zero, which also rules out a division by zero.
        if (copy > 0.0 && fill > 0.0) std::printf("\nMud fill / arena picture copy:    %8.2fx\n", fill / copy);
        if (reads > 0.0 && step > 0.0) std::printf("Chain ball step / 196 is_solid:   %8.2fx\n", step / reads);
    });
}
