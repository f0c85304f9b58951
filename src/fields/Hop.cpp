/*
 * Splits the start velocity of a hop into direction and strength for the knockback of a player or
 * creature.
 */
#include "fields/Hop.h"

#include "core/DetMath.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

bool Hop::send(const UnitRef& unit, Point2 s, double steps) {
    // With s = (32, 0) and 16 steps, v is (2, -2).
    const Point2 v = velocity(s, steps);
    const double strength = DetMath::vlen(v);
    const Vec2 direction = DetMath::norm(v);
    if (Player* p = unit.player()) {
        p->apply_knockback(direction, strength);
        return true;
    }
    if (Creature* c = unit.creature()) {
        c->apply_knockback(direction, strength);
        return true;
    }
    return false;
}

}  // namespace qel
