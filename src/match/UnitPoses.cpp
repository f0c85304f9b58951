/*
 * Carries the units' simulated state over to what is drawn. snap_to_sim copies each mover's place
 * into its unit's position, while hold_visuals advances cosmetic steps alone; both walk the unit
 * lists of the shared Game.
 */
#include "match/UnitPoses.h"

#include "core/DetMath.h"
#include "match/Game.h"
#include "units/Creature.h"
#include "units/CreatureTypes.h"
#include "units/Familiars.h"
#include "units/Player.h"

namespace qel {

void UnitPoses::snap_to_sim() {
    const MatchState& state = _game.state();
    for (Player* p : state.players) {
        if (p && p->mover && !p->is_mounted)
            p->position = DetMath::make(p->mover->get_visual_x(), p->mover->get_visual_y());
    }
    for (Creature* c : state.creatures) {
        // The offset shifts the drawing only: a mover at (100, 40) with offset (0, -6) puts the
        // minion at (100, 34), and the mover's own place stays as it was.
        if (c && c->mover && !c->is_mounted)
            c->position = DetMath::make(c->mover->get_visual_x() + c->visual_offset.x,
                                        c->mover->get_visual_y() + c->visual_offset.y);
    }
}

void UnitPoses::hold_visuals(double delta) {
    Game& g = _game;
    for (int s = 0; s < g.seat_count(); ++s) {
        Player* p = g.player(s);
        if (p && !p->is_being_freed() && !g.player_dead(s)) p->_update_flight_puffs(delta);
    }
    for (Creature* m : g.state().creatures) {
        if (!m || m->is_being_freed()) continue;
        m->_update_puff_body(delta);
        m->_apply_swim_bob();
        if (m->creature_type_id == CreatureTypes::PLANTED_TREE && m->tower_shape) m->_tree_sparkle(delta);
    }
    if (Familiars* f = g.familiars()) f->visual_tick();
}

}  // namespace qel
