/*
 * Decides which unit the seat on turn controls and removes creatures that have died. No selected
 * creature means that the wendrel is in control, so _selected is null in that case rather than
 * pointing at the player. cycle walks the list built by owned_units, which therefore also fixes
 * the switching order.
 */
#include "match/UnitControl.h"

#include <algorithm>

#include "core/WaterRules.h"
#include "match/Game.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

Player* UnitControl::active_wendrel() const { return _game.player(_game.turns().seat()); }

bool UnitControl::friendly(int a, int b) const {
    const MatchState& st = _game.state();
    if (!st.team_mode || a < 0 || b < 0) return false;
    // A team list shorter than the seat count makes everyone unfriendly, instead of comparing only
    // some seats.
    if (static_cast<int>(st.player_teams.size()) < _game.seat_count()) return false;
    if (a >= static_cast<int>(st.player_teams.size()) || b >= static_cast<int>(st.player_teams.size())) return false;
    return st.player_teams[static_cast<size_t>(a)] == st.player_teams[static_cast<size_t>(b)];
}

std::vector<Node*> UnitControl::owned_units(int seat) const {
    std::vector<Node*> out;
    // The wendrel comes first, then creatures in the match's list order. Creatures of teammates
    // are included, their wendrels are not; tree-state creatures can't be controlled.
    if (Player* p = _game.player(seat)) out.push_back(p);
    for (Creature* c : _game.state().creatures) {
        if (!c || c->creature_type_id == WaterRules::TREE_STATE) continue;
        if (c->owner_player_index == seat || friendly(c->owner_player_index, seat)) out.push_back(c);
    }
    return out;
}

void UnitControl::cycle() {
    Game& g = _game;
    if (g.replaying() || g.turns().phase() != TurnPhase::MOVE) return;
    const int seat = g.turns().seat();
    const std::vector<Node*> owned = owned_units(seat);
    if (owned.size() <= 1) return;
    Node* current = _selected.get();
    if (!current) current = g.player(seat);
    // The list size stands for "not found", in which case the switch goes to the first unit.
    // Otherwise it wraps: of 3 units, index 2 is followed by 0.
    size_t at = owned.size();
    for (size_t i = 0; i < owned.size(); ++i)
        if (owned[i] == current) at = i;
    Node* next = at < owned.size() ? owned[(at + 1) % owned.size()] : owned.front();
    // The old unit ends its turn before the new one starts, so two units are never in control at
    // once.
    if (Creature* old = _selected.get()) old->end_turn();
    else if (Player* p = g.player(seat)) p->end_turn();
    if (auto* c = dynamic_cast<Creature*>(next)) {
        _selected = ObjectRef<Creature>(c);
        c->start_turn();
        if (g.state().spell_panel) g.state().spell_panel->setup(c->get_creature_spells());
    } else {
        _selected = nullptr;
        if (Player* p = g.player(seat)) p->start_turn();
        g.spell_bars().activate_spellbook_for_player(seat);
    }
    g.events().add(UiSoundPlayed{Game::NEXT_UNIT_SOUND, g.turns().seat()});
    g.spell_bars().update_spell_panel_visibility(true);
    g.hud().update();
}

void UnitControl::reap_dead() {
    std::vector<Creature*>& creatures = _game.state().creatures;
    std::vector<Creature*> dead;
    for (Creature* c : creatures)
        if (c && c->creature_hp <= 0) dead.push_back(c);
    // Collected first and removed in a second loop, because erasing from the list while walking it
    // would invalidate the iterators.
    for (Creature* c : dead) {
        std::erase(creatures, c);
        // Riding ties are undone in both directions, its rider and its own mount, before the
        // creature is freed, so no other unit stays mounted on it.
        if (c->rider()) c->dismount_rider();
        c->dismount();
        c->release_mover();
        c->queue_free();
    }
}

}  // namespace qel
