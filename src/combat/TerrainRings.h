#pragma once
// The terrain ring a cast builds around its caster: the ring builder (a
// spell behaviour) plans its pieces and asks `is_ring_orb_blocked` for each;
// a piece is blocked by terrain on a 2 px grid over its square, or by the
// square of a living wendrel or minion overlapping it with a positive area
// (touching edges do not block).

#include <memory>

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"

namespace qel {

class Combat;
class Image;

// What the ring builder is set up with.
struct RingPlan {
    Point2 centre;
    double radius = 64.0;
    int count = 1;
    int build_ticks = 100;
    std::shared_ptr<const Image> picture;
    double scale = 1.0;
};

class TerrainRings {
public:
    static constexpr int TERRAIN_GRID = 2;
    // Pieces of one ring at most: a record asking for more is capped (one line).
    static constexpr int MAX_RING_COUNT = 256;

    explicit TerrainRings(Combat& combat) : _combat(combat) {}

    bool is_ring_orb_blocked(Point2 world_pos, double footprint) const;
    // True when a builder was started.
    bool _spawn_terrain_ring(int player_index, const UnitRef& firing_entity, const SpellPtr& spell);
    // The ring count of a record, at least 1 and capped.
    static int ring_count_of(const Spell& spell);

private:
    Combat& _combat;
};

}  // namespace qel
