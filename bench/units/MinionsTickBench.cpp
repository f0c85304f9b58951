// One match tick of twelve mixed minions on a 1920 x 960 arena with a sea on
// its right: walkers renewing their move intents back and forth (dwarves, a
// golem, a man-trap, a monkey), the picked minion walking by input, a flying
// dragon thrusting, a floating troll, a skidding giant on its ice, a planted
// tree with a silhouette body, and a pegasus carrying a recall device. The
// baseline is bare PixelMover::update of the same twelve bodies (same kinds,
// same walking) in the same process; read the tick as a ratio of it. The
// driver's one wendrel stands idle in both.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/MountRules.h"
#include "core/PixelMover.h"
#include "core/SimInput.h"
#include "core/SimWorld.h"
#include "core/TowerShape.h"
#include "core/WaterRules.h"
#include "platform/image/Image.h"
#include "support/MinionMatch.h"

#include "common/BenchArena.h"
#include "common/RatioReporter.h"

namespace {

constexpr int SEA_FROM = 1500;

std::shared_ptr<qel::Image> arena() { return qel::bench::rolling_arena(2027, SEA_FROM); }

qel::SpellPtr summon(const char* name, int type, int hp, int size) {
    auto s = std::make_shared<qel::Spell>();
    s->spell_name = name;
    s->summon_creature = true;
    s->creature_type_id = type;
    s->creature_hp = hp;
    s->creature_size = size;
    return s;
}

struct Scene {
    qel::MinionMatch m{arena(), 77};
    std::vector<qel::Creature*> walkers;
    qel::Creature* flier = nullptr;
    int ticks = 0;
    nlohmann::json walk_right, walk_left;

    Scene() {
        qel::Image ice(160, 16, qel::Color8{200, 220, 255, 255});
        qel::WaterRules::set_ice_sheet(ice);
        m.add_player(qel::Vec2{40.0f, 100.0f});
        m.give_control(0);
        const struct {
            const char* name;
            int type, hp, size;
            float x;
        } kinds[] = {{"Summon Dwarf", 1, 60, 32, 200},       {"Summon Dwarf", 1, 60, 32, 320},
                     {"Summon Rock Golem", 2, 120, 48, 440}, {"Summon Man-trap", 31, 80, 40, 560},
                     {"Summon Monkey", 36, 40, 28, 680},     {"Summon Dark Knight", 7, 90, 40, 800}};
        for (const auto& k : kinds)
            walkers.push_back(m.summon(summon(k.name, k.type, k.hp, k.size), 0, qel::Vec2{k.x, 100.0f}));
        qel::SpellPtr dragon = summon("Summon Flame Dragon", 13, 150, 64);
        dragon->creature_is_flying = true;
        flier = m.summon(dragon, 0, qel::Vec2{1000.0f, 150.0f});
        m.summon(summon("Summon Water Trolls", 28, 60, 40), 0, qel::Vec2{1650.0f, 700.0f});
        m.summon(summon("Summon Frost Giant", 5, 200, 48), 0, qel::Vec2{1800.0f, 700.0f});
        qel::Creature* tree = m.plant_seed(summon("Plant Seed", 0, 60, 48), 0, qel::Vec2{1100.0f, 100.0f});
        tree->set_silhouette_body(qel::TowerShape::for_texture(qel::Image(24, 48, qel::Color8{0, 160, 0, 255})));
        qel::SpellPtr peg = summon("Summon Pegasus", 17, 80, 48);
        peg->creature_is_mountable = true;
        qel::Creature* pegasus = m.summon(peg, 0, qel::Vec2{1250.0f, 100.0f});
        qel::Creature* recall = m.summon(summon("Recall Device", 37, 30, 24), 0, qel::Vec2{1250.0f, 40.0f});
        qel::MountRules::seat(recall->riding(), pegasus->riding());
        pegasus->mover->ignored_movers.push_back(recall->mover.get());
        recall->mover->ignored_movers.push_back(pegasus->mover.get());
        m.select(walkers[0]);
        walk_right =
            nlohmann::json::array({qel::SimInput::_bit("move_right"), 0, 0, 0.0, 0.0, nlohmann::json::array()});
        walk_left = nlohmann::json::array({qel::SimInput::_bit("move_left"), 0, 0, 0.0, 0.0, nlohmann::json::array()});
        for (int t = 0; t < 400; ++t) tick();
    }

    void tick() {
        const double dir = (ticks / 240) % 2 == 0 ? 1.0 : -1.0;
        for (size_t i = 1; i < walkers.size(); ++i) walkers[i]->set_move_intent(dir);
        m.tick(dir > 0 ? walk_right : walk_left);
        if (std::abs(flier->mover->vel_x) < 0.5 && std::abs(flier->mover->vel_y) < 0.5) {
            flier->mover->vel_x = (ticks / 120) % 2 == 0 ? 3.0 : -3.0;
            flier->mover->vel_y = -1.0;
        }
        ++ticks;
    }
};

void Minions_tick_12_mixed(benchmark::State& state) {
    Scene scene;
    if (scene.m.creatures().size() != 12) state.SkipWithError("a minion was lost while settling");
    for (auto _ : state) {
        scene.tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Minions_tick_12_mixed);

// The same bodies as bare movers: the walkers walking, the flier, the
// floater and skidder on their lines, the tree's silhouette, the mount and
// its frozen rider.
void Baseline_mover_update_12_bodies(benchmark::State& state) {
    Scene scene;
    qel::SimWorld world;
    world.set_terrain(std::make_unique<qel::PixelTerrain>());
    world.terrain()->init_from_image(arena());
    std::vector<std::unique_ptr<qel::PixelMover>> movers;
    for (qel::Creature* c : scene.m.creatures()) {
        const qel::PixelMover& src = *c->mover;
        auto mv = std::make_unique<qel::PixelMover>();
        mv->init(world, src.radius);
        mv->set_position(src.pos_x, src.pos_y);
        mv->flight_mode = src.flight_mode;
        mv->water_floor_y = src.water_floor_y;
        mv->frozen = src.frozen;
        if (src.tower_shape) mv->set_tower_mask(src.tower_shape);
        movers.push_back(std::move(mv));
    }
    const size_t walkers = scene.walkers.size();
    qel::PixelMover& flier = *movers[walkers];
    int ticks = 0;
    for (auto _ : state) {
        const double dir = (ticks / 240) % 2 == 0 ? 1.0 : -1.0;
        for (size_t i = 0; i < walkers; ++i) movers[i]->walk(dir, 1.0);
        if (std::abs(flier.vel_x) < 0.5 && std::abs(flier.vel_y) < 0.5) {
            flier.vel_x = (ticks / 120) % 2 == 0 ? 3.0 : -3.0;
            flier.vel_y = -1.0;
        }
        ++ticks;
        for (auto& mv : movers) mv->update(1.0 / 60.0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Baseline_mover_update_12_bodies);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(
        argc, argv, [](const qel::bench::RatioReporter& r) { r.print_relative_to("Baseline_mover_update_12_bodies"); });
}
