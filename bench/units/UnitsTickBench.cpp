// One match tick of six wendrels on a 1920 x 960 arena: the active seat
// walks back and forth, one flies and thrusts, one stands in a walking tower,
// the rest stand, and every seat's familiar is charged and follows. The
// baseline is bare PixelMover::update of the same six bodies (same kinds,
// same walking) in the same process; read the tick as a ratio of it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/InputSample.h"
#include "core/PixelMover.h"
#include "core/SimInput.h"
#include "core/SimWorld.h"
#include "platform/image/Image.h"
#include "support/HeadlessMatch.h"

#include "common/BenchArena.h"
#include "common/RatioReporter.h"

namespace {

std::shared_ptr<qel::Image> arena() { return qel::bench::rolling_arena(2026); }

qel::SpellList book(int b) {
    qel::SpellList out;
    for (int id = b * 12; id < b * 12 + 12; ++id) {
        auto s = std::make_shared<qel::Spell>();
        s->spell_id = id;
        out.push_back(s);
    }
    return out;
}

class BenchMatch : public qel::HeadlessMatch {
public:
    BenchMatch() : HeadlessMatch(arena(), 99) {}
    qel::TowerShapePtr tower_shape_for(const qel::Spell&) const override {
        qel::Image pic(40, 56, qel::Color8{1, 1, 1, 255});
        return qel::TowerShape::for_texture(pic);
    }
};

struct Scene {
    BenchMatch m;
    int ticks = 0;
    qel::InputSample walk_right, walk_left, idle;

    Scene() {
        const int books[6] = {1, 2, 3, 4, 6, 7};
        for (int s = 0; s < 6; ++s) m.add_player(qel::Vec2{200.0f + 280.0f * s, 100.0f}, book(books[s]));
        qel::Familiars& f = m.make_familiars();
        m.give_control(2);
        for (int t = 0; t < 300; ++t) m.tick(idle);
        for (int s = 0; s < 6; ++s) {
            f.do_charge(*m.player(s));
            f.do_charge(*m.player(s));
        }
        m.player(0)->start_flight();
        auto tower = std::make_shared<qel::Spell>();
        tower->spell_id = 61;
        tower->tower_width = 40;
        tower->tower_hp = 80;
        tower->tower_can_move = true;
        m.player(1)->enter_tower(tower);
        walk_right.held = qel::SimInput::_bit("move_right");
        walk_left.held = qel::SimInput::_bit("move_left");
        for (int t = 0; t < 60; ++t) tick();
    }

    void tick() {
        m.tick((ticks++ / 240) % 2 == 0 ? walk_right : walk_left);
        // The flier thrusts whenever it may: steer it from outside the sample.
        qel::Player& flier = *m.player(0);
        if (std::abs(flier.mover->vel_x) < 0.5 && std::abs(flier.mover->vel_y) < 0.5) {
            flier.mover->vel_x = (ticks / 120) % 2 == 0 ? 3.0 : -3.0;
            flier.mover->vel_y = -1.0;
        }
    }
};

void Units_tick_6_wendrels_with_familiars(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Units_tick_6_wendrels_with_familiars);

// The same six bodies as bare movers: the walker, the flier, the tower body
// and three standing.
void Baseline_mover_update_6_bodies(benchmark::State& state) {
    Scene scene;
    qel::SimWorld world;
    world.set_terrain(std::make_unique<qel::PixelTerrain>());
    world.terrain()->init_from_image(arena());
    std::vector<std::unique_ptr<qel::PixelMover>> movers;
    for (int s = 0; s < 6; ++s) {
        const qel::PixelMover& src = *scene.m.player(s)->mover;
        auto m = std::make_unique<qel::PixelMover>();
        m->init(world, src.radius);
        m->set_position(src.pos_x, src.pos_y);
        m->flight_mode = src.flight_mode;
        if (src.tower_shape) m->set_tower_mask(src.tower_shape);
        movers.push_back(std::move(m));
    }
    int ticks = 0;
    for (auto _ : state) {
        const int dir = (ticks / 240) % 2 == 0 ? 1 : -1;
        movers[2]->walk(dir, 1.0);
        qel::PixelMover& flier = *movers[0];
        if (std::abs(flier.vel_x) < 0.5 && std::abs(flier.vel_y) < 0.5) {
            flier.vel_x = (ticks / 120) % 2 == 0 ? 3.0 : -3.0;
            flier.vel_y = -1.0;
        }
        ++ticks;
        for (auto& m : movers) m->update(1.0 / 60.0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Baseline_mover_update_6_bodies);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(
        argc, argv, [](const qel::bench::RatioReporter& r) { r.print_relative_to("Baseline_mover_update_6_bodies"); });
}
