#pragma once
// A unit and its mover as the simulation core reads them, every answer a
// field a test sets. It starts as a wendrel-like body of radius 16 with a
// mover, not sinking, not sunk, not faded.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/UnitSurface.h"

namespace qel::test {

class FakeMoverSurface : public MoverSurface {
public:
    double radius() const override { return r; }
    bool has_tower_shape() const override { return tower; }
    bool tower_holds(double x, double y) const override { return tower && x >= 0 && x < 10 && y >= 0 && y < 10; }
    bool ran_airborne() const override { return airborne; }
    void clear_ran_airborne() override { airborne = false; }
    double r = 16.0;
    bool tower = false;
    bool airborne = false;
};

class FakeUnitSurface : public UnitSurface {
public:
    explicit FakeUnitSurface(uint64_t id_, Vec2 pos_) : id(id_), pos(pos_) {}
    uint64_t unit_id() const override { return id; }
    Vec2 position() const override { return pos; }
    std::optional<int> creature_size() const override { return size; }
    MoverSurface* mover() const override { return has_mover ? &mov : nullptr; }
    bool sinking() const override { return sink; }
    bool sunk() const override { return gone_under; }
    bool void_faded() const override { return fade; }
    std::string unit_name() const override { return name; }
    uint64_t id;
    Vec2 pos;
    std::optional<int> size;
    mutable FakeMoverSurface mov;
    bool has_mover = true;
    bool sink = false, gone_under = false, fade = false;
    std::string name = "unit";
};

// A match of fake units: seats and minions as a test lists them.
class FakeMatchSurface : public MatchSurface {
public:
    int seat_count() const override { return static_cast<int>(players.size()); }
    UnitSurface* player(int seat) const override { return players[static_cast<size_t>(seat)]; }
    bool player_dead(int seat) const override { return dead[static_cast<size_t>(seat)]; }
    size_t creature_count() const override { return creatures.size(); }
    UnitSurface* creature(size_t i) const override { return creatures[i]; }
    int64_t sim_frame() const override { return 7; }
    std::vector<UnitSurface*> players;
    std::vector<bool> dead;
    std::vector<UnitSurface*> creatures;
};

}  // namespace qel::test
