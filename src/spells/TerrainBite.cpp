/*
 * Digs a crater and then has players and creatures test their footing, in that order, since the
 * test must see the changed land.
 */
#include "spells/TerrainBite.h"

#include <vector>

#include "combat/Combat.h"
#include "core/PixelMover.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

bool TerrainBite::crater(Combat* game, Point2 at, double radius) {
    if (!game || !game->terrain()) return false;
    game->_dig_circle(at, radius);
    recheck_footing(*game);
    return true;
}

void TerrainBite::recheck_footing(Combat& game) {
    for (Player* p : game.players())
        if (p && p->mover) p->mover->check_should_fall();
    // Iterates over a copy, so a fall that alters the creature list cannot upset the loop.
    for (Creature* c : std::vector<Creature*>(game.creatures()))
        if (c && !c->is_being_freed() && c->mover) c->mover->check_should_fall();
}

}  // namespace qel
