/*
 * Sets the vanish once on attachment; without a creature or game nothing happens.
 */
#include "spells/smoke/AssassinBehavior.h"

#include "combat/Combat.h"
#include "units/Creature.h"

namespace qel {

void AssassinBehavior::attached() {
    Creature* c = creature.get();
    if (c && game) game->_smoke_set_vanish(UnitRef(c), TURNS);
}

}  // namespace qel
