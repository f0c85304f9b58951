// What the units draw while an idle freeze holds the match: a flying
// wendrel's puffs, a minion's puffs, the bob of a floating swimmer, the
// sparkles of a planted tree and the familiars' drawing counter go on as if
// the ticks ran. Only the units' looks
// act; no rule runs and nothing draws from the shared random sequence.

#include "match/Game.h"
#include "units/Creature.h"
#include "units/CreatureTypes.h"
#include "units/Familiars.h"
#include "units/Player.h"

namespace qel {

void Game::_hold_unit_visuals(double delta) {
    for (int s = 0; s < seat_count(); ++s) {
        Player* p = player(s);
        if (p && !p->is_being_freed() && !player_dead(s)) p->_update_flight_puffs(delta);
    }
    for (Creature* m : _state.creatures) {
        if (!m || m->is_being_freed()) continue;
        m->_update_puff_body(delta);
        m->_apply_swim_bob();
        if (m->creature_type_id == CreatureTypes::PLANTED_TREE && m->tower_shape) m->_tree_sparkle(delta);
    }
    if (Familiars* f = familiars()) f->visual_tick();
}

}  // namespace qel
