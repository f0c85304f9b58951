#pragma once
// A roof of flame on its caster: it bends shots coming down from above the
// owner's head, melts frost shards, is spent about 5 s after its first bend
// and wakes again at its owner's next turn start; it lasts the record's
// turns. It steps at 50 Hz on its own binary64 accumulator.

#include <cstdint>
#include <string>
#include <vector>

#include "forms/FlameSheetEntity.h"
#include "combat/UnitRef.h"

namespace qel {

class Creature;

class FlameShieldEntity : public FlameSheetEntity {
public:
    static constexpr const char* NAME = "flame_shield_entity";
    static constexpr double PUSH_REACH = 128.0;
    static constexpr double PUSH = 0.5;
    static constexpr const char* PICTURE = "Spells/Book of Flame/Sprites/flame_shield.png";
    static constexpr int CELL_W = 50, CELL_H = 64, CELLS = 4;

    void setup(const SpellPtr& spell, const UnitRef& owner, int owner_index, Combat& game) override;
    void deploy_on_terrain(Point2 pos, int terrain_destroy_radius) override;
    void tick_turn() override;
    void hash_into(std::vector<int64_t>& out) const override;

    void step() override;
    // The sheet cell drawn now and the alpha out of 256.
    int cell() const { return ((_counter + _hold_ticks) % 16) / 4; }

    int _turns_left = 0;
    double owner_size = 32.0;

private:
    void _push_minions();
};

}  // namespace qel
