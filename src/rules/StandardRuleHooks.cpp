/*
 * Carries out a match's rule hooks by passing them on: casts and cancels go to the match's picks,
 * explosions and the monkey question to the combat side held by reference, and snapshots to the
 * spectating part. It keeps no state of its own.
 */
#include "rules/StandardRuleHooks.h"

#include "combat/Point2.h"
#include "core/WaterRules.h"
#include "match/Game.h"
#include "match/MapEvents.h"
#include "match/MatchCombat.h"
#include "match/SpellbookPanel.h"
#include "units/Creature.h"

namespace qel {

void StandardRuleHooks::minion_fired(Game& g, Creature& c, Vec2 start, Vec2 direction, double power) {
    (void)c;
    // The cast is the turn's: the seat whose turn it is casts the picked spell.
    g.picks().fire(start, direction, power, g.current_player_index());
}

void StandardRuleHooks::minion_aim_cancelled(Game& g, Creature& c) {
    (void)c;
    g.picks().drop_pick();
}

void StandardRuleHooks::minion_exploded(Game& g, Vec2 at, int hp, Creature& c) {
    (void)g;
    _combat.combat().behaviors._on_creature_exploded(Point2::of(at), hp, &c);
}

bool StandardRuleHooks::zombie_monkeys(const Game& g) const {
    (void)g;
    // A combat of another type, or one without map events, answers false.
    const auto* combat = dynamic_cast<const GameCombat*>(&_combat.combat());
    return combat && combat->map_events && combat->map_events->zombie_monkeys;
}

void StandardRuleHooks::auto_select_gate(Game& g) {
    if (g.state().game_over || g.replaying() || g.turn_phase() != TurnPhase::MOVE || g.unit_control().selected())
        return;
    const int seat = g.current_player_index();
    if (!g.player(seat) || !g.cast_rules().below_floor(seat)) return;
    // The first gate spell in the seat's bar ends the search. The panel's index moves only if the
    // panel holds that spell, but the spell is picked either way.
    for (const SpellPtr& spell : g.spell_bars().spells_for_player(seat)) {
        if (!spell || spell->spell_id != WaterRules::GATE_SPELL_ID) continue;
        if (g.state().spell_panel && g.state().spell_panel->slot_of(spell.get()) >= 0)
            g.state().spell_panel->selected_index = g.state().spell_panel->slot_of(spell.get());
        g.picks().on_spell_selected(spell);
        return;
    }
}

void StandardRuleHooks::send_snapshots(Game& g) {
    for (int64_t peer : g.ports().connection->spectator_peers()) g.spectating().send_snapshot(peer);
}

}  // namespace qel
