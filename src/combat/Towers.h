#pragma once
// The match's tower rules: whether a tower may rise where its caster stands
// (only other units block it, tested on every sample point of the
// silhouette at drops of 0 and 2 px, after a square pre-test that passes
// over far units), and the per-turn healing of a wendrel in a tower.
//
// The silhouette and its top row are built once per spell record and kept
// for the match: the test runs every tick while a tower is being placed.

#include <map>
#include <string>

#include "combat/UnitRef.h"
#include "core/Spell.h"
#include "core/TowerShape.h"

namespace qel {

class Combat;

class Towers {
public:
    explicit Towers(Combat& combat) : _combat(combat) {}

    struct ShapeEntry {
        TowerShapePtr shape;
        int top_row = 0;
    };

    // `spell` null: the current spell.
    bool _is_tower_placement_valid(const UnitRef& caster, const Spell* spell = nullptr);
    // The same test on a silhouette the caller already holds for the spell:
    // a forecast asks it often and must not read the picture each time.
    bool _is_tower_placement_valid(const UnitRef& caster, const ShapeEntry& entry);
    // The name silhouettes are kept under for a record.
    static std::string key_of(const Spell& spell);
    static bool _row_has_pixels(const TowerShape& shape, int y);
    void _tick_tower_effects(int player_index);
    const ShapeEntry& shape_of(const Spell& spell);
    // A silhouette with its top row (its size when no row holds a pixel).
    static ShapeEntry entry_for(TowerShapePtr shape);
    // Stores the silhouette of a record ahead of the first test.
    void remember(const Spell& spell, TowerShapePtr shape);

    std::map<std::string, ShapeEntry> _tower_check_shapes;

private:
    Combat& _combat;
};

}  // namespace qel
