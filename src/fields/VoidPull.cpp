/*
 * Applies a central pull in two forms: a small velocity change for flying shots and a hop for
 * units. Both ignore targets at or beyond the reach, and both have a minimum distance that also
 * keeps the division by the distance away from zero. Nothing is stored here between calls, so the
 * turn count that ends a field belongs to the caller.
 */
#include "fields/VoidPull.h"

#include <algorithm>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "fields/Hop.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

void VoidPull::bend(Combat& combat, Point2 centre, double reach, double pull) {
    for (Projectile* p : combat.shots()) {
        if (!p->spell || p->static_frozen || p->has_exploded || p->due_free() || p->is_stuck || p->is_mine) continue;
        if (p->spell->behavior_owns_movement) continue;
        const double dx = centre.x - p->position.x;
        const double dy = centre.y - p->position.y;
        const double dist = DetMath::vlen(Point2{dx, dy});
        if (dist < MIN_BEND || dist >= reach) continue;
        // Falls linearly to zero at the reach: with pull 0.22 and reach 160, a shot 40 px away
        // gains 0.22 * 0.75 = 0.165.
        const double a = pull * (1.0 - dist / reach);
        p->vel_x += a * dx / dist;
        p->vel_y += a * dy / dist;
    }
}

std::vector<UnitRef> VoidPull::units(Combat& combat) {
    std::vector<UnitRef> out;
    const std::vector<Player*> players = combat.players();
    for (size_t s = 0; s < players.size(); ++s) {
        Player* p = players[s];
        if (!p || combat.match().player_dead(static_cast<int>(s))) continue;
        const UnitRef u(p);
        if (u.alive() && !u.under_water()) out.push_back(u);
    }
    for (Creature* c : combat.creatures()) {
        const UnitRef u(c);
        if (c && u.alive() && !u.under_water()) out.push_back(u);
    }
    return out;
}

void VoidPull::pull_units(Combat& combat, Point2 centre, double reach, double hop, double steps) {
    for (const UnitRef& u : units(combat)) {
        const Point2 at = u.position();
        const double dx = centre.x - at.x;
        const double dy = centre.y - at.y;
        const double dist = DetMath::vlen(Point2{dx, dy});
        if (dist < MIN_HOP || dist >= reach) continue;
        // Stops short of the centre: at distance 30 a hop of 40 is cut to 22.
        const double len = std::min(hop, dist - HOP_MARGIN);
        Hop::send(u, Point2{dx / dist * len, dy / dist * len}, steps);
    }
}

bool VoidPull::owner_turn_ends(const UnitRef& owner, int seat, int& turn_count, int turns) {
    if (!owner.alive()) return true;
    // The short circuit matters: another seat's turn start leaves the count alone.
    if (seat == owner.seat() && ++turn_count >= turns) return true;
    return false;
}

}  // namespace qel
