#pragma once
// A wall of flame dropped at a point: it falls until it touches land or a
// unit, bends shots coming down on it, melts frost shards, and bursts on the
// first unit that touches it (the Harpy widening the burst). Spent after its
// first bends or its burst, it wakes at its owner's turn starts and is gone
// at the fifth; the sanctuary spares it. 50 Hz on its own accumulator.

#include <cstdint>
#include <vector>

#include "forms/FlameSheetEntity.h"
#include "combat/UnitRef.h"

namespace qel {

class FlameWallEntity : public FlameSheetEntity {
public:
    static constexpr const char* NAME = "flame_wall_entity";
    static constexpr int DISC_RADIUS = 7;
    static constexpr int LIFE_TURNS = 5;
    static constexpr int BLAST_DAMAGE = 50;
    static constexpr int BLAST_RADIUS = 32;
    static constexpr double BLAST_KNOCKBACK = 64.0;
    static constexpr int MAX_FALL = 4000;
    static constexpr const char* PICTURE = "Spells/Book of Flame/Sprites/flame_wall.png";
    static constexpr int CELL_W = 50, CELL_H = 65, FRAMES = 8;

    void setup(const SpellPtr& spell, const UnitRef& owner, int owner_index, Combat& game) override;
    void deploy_on_terrain(Point2 pos, int terrain_destroy_radius) override;
    void tick_turn() override;
    bool spared_by_sanctuary() const override { return true; }
    void hash_into(std::vector<int64_t>& out) const override;

    void step() override;
    int cell() const { return ((_counter + _hold_ticks) % 16) / 2; }
    // The units the wall meets, in its order: wendrels by seat, then minions.
    std::vector<UnitRef> units() const;
    // The first unit touching the wall's body, or none.
    UnitRef touching_unit() const;
    void burst();

    int _turns = 0;
    int bursts = 0;

private:
    // True when the wall reached the floor line (it then expired).
    bool _fall();
    bool _touching() const;
    double _floor_line() const;
};

}  // namespace qel
