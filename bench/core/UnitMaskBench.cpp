// The per-tick restamp of the unit mask with 12 units (six wendrels, six
// minions) that all move and all carry holes from a dig of the tick before.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "core/UnitMask.h"

namespace {

// These three classes stand in for the game that the mask queries: the match hands out units, and
// each unit hands out its mover. Nearly all answers are constants, so little besides the mask's
// own work is timed; the state that changes is a unit's position and its mover's airborne flag.
class BenchMover : public qel::MoverSurface {
public:
    double radius() const override { return 16.0; }
    bool has_tower_shape() const override { return false; }
    bool tower_holds(double, double) const override { return false; }
    bool ran_airborne() const override { return airborne; }
    void clear_ran_airborne() override { airborne = false; }
    bool airborne = false;
};

class BenchUnit : public qel::UnitSurface {
public:
    uint64_t unit_id() const override { return id; }
    qel::Vec2 position() const override { return pos; }
    std::optional<int> creature_size() const override { return std::nullopt; }
    qel::MoverSurface* mover() const override { return &mov; }
    bool sinking() const override { return false; }
    bool sunk() const override { return false; }
    bool void_faded() const override { return false; }
    std::string unit_name() const override { return "unit"; }
    uint64_t id = 0;
    qel::Vec2 pos;
    // Mutable because the const mover() has to return a pointer through which the flag can be
    // cleared.
    mutable BenchMover mov;
};

class BenchMatch : public qel::MatchSurface {
public:
    int seat_count() const override { return 6; }
    qel::UnitSurface* player(int seat) const override { return &units[static_cast<size_t>(seat)]; }
    bool player_dead(int) const override { return false; }
    size_t creature_count() const override { return 6; }
    // Seats 0 to 5 use the first half of the array and creatures the second, so creature 5 is
    // units[11]. The two counts must add up to the array's size, as neither lookup checks its
    // index.
    qel::UnitSurface* creature(size_t i) const override { return &units[6 + i]; }
    int64_t sim_frame() const override { return 0; }
    mutable std::array<BenchUnit, 12> units;
};

// The match is static, so it outlives the mask of either benchmark that is given its address. Ids
// and positions are set afresh on each call, with ids from 1 and x running from 100 to 1640.
BenchMatch& setup(qel::UnitMask& mask) {
    static BenchMatch match;
    for (size_t i = 0; i < match.units.size(); ++i) {
        match.units[i].id = i + 1;
        match.units[i].pos = qel::Vec2{100.0f + 140.0f * static_cast<float>(i), 500.0f};
    }
    mask.set_game(&match);
    return match;
}

void step_and_dig(qel::UnitMask& mask, BenchMatch& match, float dx) {
    for (BenchUnit& u : match.units) {
        u.pos.x += dx;
        // The centre lies about 22 px from the unit, so a dig of radius 30 covers the unit's
        // position, while the next unit, 140 px on, stays well clear of it.
        mask.dug(&match, qel::Vec2{u.pos.x + 10.0f, u.pos.y + 20.0f}, 30);
    }
}

// restamp_moved alone: every unit moved a pixel since its holes were cut.
void UnitMask_restamp_12_moving(benchmark::State& state) {
    qel::UnitMask mask;
    BenchMatch& match = setup(mask);
    float dx = 1.0f;
    for (auto _ : state) {
        state.PauseTiming();
        step_and_dig(mask, match, dx);
        // Flipping the sign makes the units swing between two columns, such as x 100 and 101, so
        // they never drift away however many iterations run.
        dx = -dx;
        state.ResumeTiming();
        mask.restamp_moved();
    }
}

// A whole tick of the mask's work: move, cut holes near every unit, restamp.
void UnitMask_dig_and_restamp_12_moving(benchmark::State& state) {
    qel::UnitMask mask;
    BenchMatch& match = setup(mask);
    float dx = 1.0f;
    for (auto _ : state) {
        step_and_dig(mask, match, dx);
        dx = -dx;
        mask.restamp_moved();
    }
}

BENCHMARK(UnitMask_restamp_12_moving);
BENCHMARK(UnitMask_dig_and_restamp_12_moving);

}  // namespace
