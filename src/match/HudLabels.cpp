/*
 * Rebuilds both HUD strings from the acting seat, its selected creature if there is one, and the
 * turn phase. Each update replaces a line put in through set_phase_label, so such a line has to be
 * set after it.
 */
#include "match/HudLabels.h"

#include "match/Game.h"
#include "units/Creature.h"

namespace qel {

void HudLabels::update() {
    const Game& g = _game;
    const int seat = g.turns().seat();
    const Creature* c = g.unit_control().selected();
    _turn_label = c ? g.player_name(seat) + "'s " + c->get_creature_name() : g.player_name(seat) + "'s Turn";
    switch (g.turns().phase()) {
        case TurnPhase::MOVE:
            // The switch hint needs at least two owned units.
            _phase_label = std::string("MOVE (Z/X walk, Shift=high, Enter=long, 1-0=spell") +
                           (g.unit_control().owned_units(seat).size() > 1 ? " | N=switch entity" : "") + ")";
            break;
        case TurnPhase::AIM:
            _phase_label = "AIM (Click & hold to charge, release to fire, Right-click to cancel)";
            break;
        case TurnPhase::FIRE: _phase_label = "FIRE!"; break;
        case TurnPhase::RESOLVE: _phase_label = "..."; break;
    }
}

}  // namespace qel
