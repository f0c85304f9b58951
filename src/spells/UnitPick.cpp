/*
 * Finds the unit at a point by asking the mask for a surface, then matching that surface by
 * address against players first and creatures second. An empty handle means no body or no owner
 * was found.
 */
#include "spells/UnitPick.h"

#include "combat/Combat.h"
#include "core/SimWorld.h"
#include "core/UnitMask.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

UnitRef UnitPick::unit_at(Combat& game, Point2 at) {
    UnitMatch& m = game.match();
    const UnitSurface* hit = m.world().unit_mask().unit_at(m.match_surface(), at.x, at.y);
    if (!hit) return {};
    for (Player* p : game.players()) {
        UnitRef u(p);
        if (p && u.surface() == hit) return u;
    }
    for (Creature* c : game.creatures()) {
        UnitRef u(c);
        if (c && u.surface() == hit) return u;
    }
    return {};
}

}  // namespace qel
