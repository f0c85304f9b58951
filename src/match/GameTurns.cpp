// Seats, turn opening, control, resolve and the hand-over.

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>

#include "core/DetMath.h"
#include "core/Loadout.h"
#include "core/PixelTerrain.h"
#include "core/SpawnRules.h"
#include "core/SpellCategory.h"
#include "core/WaterRules.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "match/TeamSeats.h"
#include "match/UnitTicker.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "platform/scene/SceneTree.h"
#include "units/SeatDressing.h"

namespace qel {

// Works out which units a seat controls, moves control among them, and deals with a shot fired, a
// player sunk and creatures killed. An empty _selected_creature means that the seat's own player
// is in control; _cycle_entity changes it and _update_hud builds its labels from it. Outside team
// mode _is_friendly is false even for a seat and itself, so _get_owned_entities tests the owner
// first.
bool Game::_is_friendly(int a, int b) const {
    if (!_state.team_mode || a < 0 || b < 0) return false;
    if (static_cast<int>(_state.player_teams.size()) < seat_count()) return false;
    if (a >= static_cast<int>(_state.player_teams.size()) || b >= static_cast<int>(_state.player_teams.size()))
        return false;
    return _state.player_teams[static_cast<size_t>(a)] == _state.player_teams[static_cast<size_t>(b)];
}

// The player comes first, then the creatures in list order, which is the order _cycle_entity
// walks. Team mode adds the creatures of teammates but not their players.
std::vector<Node*> Game::_get_owned_entities(int seat) const {
    std::vector<Node*> out;
    if (Player* p = player(seat)) out.push_back(p);
    for (Creature* c : _state.creatures) {
        if (!c || c->creature_type_id == WaterRules::TREE_STATE) continue;
        if (c->owner_player_index == seat || _is_friendly(c->owner_player_index, seat)) out.push_back(c);
    }
    return out;
}

void Game::_cycle_entity() {
    if (replaying() || _turns.phase() != TurnPhase::MOVE) return;
    const int seat = _turns.seat();
    const std::vector<Node*> owned = _get_owned_entities(seat);
    if (owned.size() <= 1) return;
    Node* current = _selected_creature.get();
    if (!current) current = player(seat);
    // The list's size stands for "not found" and leads to the first entry. Otherwise the choice
    // wraps: with three units, index 2 gives (2 + 1) % 3 = 0, the player if there is one.
    size_t at = owned.size();
    for (size_t i = 0; i < owned.size(); ++i)
        if (owned[i] == current) at = i;
    Node* next = at < owned.size() ? owned[(at + 1) % owned.size()] : owned.front();
    // Has to run while _selected_creature still names the old unit, so that its turn ends before
    // the next one starts.
    if (Creature* old = _selected_creature.get()) old->end_turn();
    else if (Player* p = player(seat)) p->end_turn();
    if (auto* c = dynamic_cast<Creature*>(next)) {
        _selected_creature = ObjectRef<Creature>(c);
        c->start_turn();
        if (_state.spell_panel) _state.spell_panel->setup(c->get_creature_spells());
    } else {
        _selected_creature = nullptr;
        if (Player* p = player(seat)) p->start_turn();
        _bars.activate_spellbook_for_player(seat);
    }
    events().add(UiSoundPlayed{NEXT_UNIT_SOUND, _turns.seat()});
    _bars.update_spell_panel_visibility(true);
    _update_hud();
}

void Game::_update_hud() {
    const Creature* c = _selected_creature.get();
    _turn_label =
        c ? player_name(_turns.seat()) + "'s " + c->get_creature_name() : player_name(_turns.seat()) + "'s Turn";
    switch (_turns.phase()) {
        case TurnPhase::MOVE:
            _phase_label = std::string("MOVE (Z/X walk, Shift=high, Enter=long, 1-0=spell") +
                           (_get_owned_entities(_turns.seat()).size() > 1 ? " | N=switch entity" : "") + ")";
            break;
        case TurnPhase::AIM:
            _phase_label = "AIM (Click & hold to charge, release to fire, Right-click to cancel)";
            break;
        case TurnPhase::FIRE: _phase_label = "FIRE!"; break;
        case TurnPhase::RESOLVE: _phase_label = "..."; break;
    }
}

// --- picks and casts --------------------------------------------------------------------

// A cancelled aim drops the pick as a move does.
void Game::_on_aim_cancelled() { _picks.drop_pick(); }

// Sets the phase to FIRE, so that the following ticks step the sequence begun here and tell
// fire_step whether anything is still in flight.
void Game::_on_fired(Vec2 start, Vec2 direction, double power, int seat) {
    _turns.set_phase(TurnPhase::FIRE);
    if (_state.spell_panel) _state.spell_panel->deselect();
    const SpellPtr spell = picked_spell();
    _seq_fire.begin(spell, start, direction, power, seat);
    _tally(TallyCastApplied{});
    _ports.services->_spawn_projectile(*this, start, direction, power, seat);
}

void Game::on_unit_sunk(Player& w) {
    const int seat = w.player_index();
    // A player object that no longer holds its seat is ignored, so it cannot end the turn of the
    // one that does.
    if (player(seat) != &w) return;
    w.shield_stack.clear();
    w.shield_hp = 0;
    w.shield_absorbs_all = false;
    w.shield_turns_left = 0;
    _ports.services->_on_wendrel_sunk(*this, seat);
    // Emitted after the service call, so listeners get the health as that call leaves it.
    w.hp_changed.emit(w.hp, w.MAX_HP);
    _bars.refresh_spellbook(seat);
    _turns.on_wendrel_sunk(seat);
}

void Game::_reap_dead_creatures() {
    // Collected first, because erasing from the creature list while looping over it would
    // invalidate the loop's iterators.
    std::vector<Creature*> dead;
    for (Creature* c : _state.creatures)
        if (c && c->creature_hp <= 0) dead.push_back(c);
    for (Creature* c : dead) {
        std::erase(_state.creatures, c);
        // Both riding links, the unit on top and the one below, are undone before the node is
        // queued for freeing.
        if (c->rider()) c->dismount_rider();
        c->dismount();
        c->release_mover();
        c->queue_free();
    }
}

}  // namespace qel
