// What a cast leaves once its shot is gone, wired into the match: the turn's
// opening and end services, the per-tick rules the controller runs (aura
// contacts, dark defences, the seed preview, rain), the lasting effects'
// own step after the shots, the dispatch rows whose executors are these
// rules, the flight casts, and the tables in the full state hash and the
// watcher's snapshot.

#include "core/Loadout.h"
#include "match/Game.h"
#include "match/MapEvents.h"
#include "match/MatchCombat.h"
#include "match/SeedPreviewNode.h"
#include "match/SmokeView.h"
#include "platform/log/Log.h"
#include "units/Player.h"

namespace qel {

namespace {

// The lasting effects' own step: after the controller, the units and every
// shot, the effects' clocks in creation order, then the chain hops deferred
// in this tick. Held callbacks of an idle freeze advance only the looks.
class LastingStepper : public Node, public HoldEmitter {
public:
    static constexpr const char* NAME = "LastingStepper";
    LastingStepper(Game& game, MatchCombat& services)
        : Node(NAME), _game(game), _services(services), _combat(services.combat()) {
        set_fixed_process(true);
        set_process_priority(MatchCombat::SHOT_STEP_PRIORITY + 1);
        set_process_mode(ProcessMode::PAUSABLE);
        add_to_group("hold_emitters");
    }

    void hold_tick(double delta) override {
        for (PersistentEffect& e : _combat.persistent.persistent_effects) e.shown_time += delta;
        // The volcanoes' smoke goes on; its draws are reseeded before the next tick.
        _combat.volcanoes.hold_tick(delta);
        // Flame sheets flicker on.
        _combat.deflectors.hold_tick(delta);
        _services._update_seed_preview(_game);
    }

protected:
    void on_fixed_process(double delta) override {
        (void)delta;
        if (!_game.game_started() || _game.hold().on() || _game.replaying()) return;
        _combat.persistent.step(Game::TICK_DELTA);
        _combat.end_of_tick();
    }

private:
    Game& _game;
    MatchCombat& _services;
    Combat& _combat;
};

}  // namespace

// --- the night ------------------------------------------------------------------------------

void MatchCombat::_spawn_nightfall_field(Game& g, int seat) {
    const auto make = g.rules().nightfall;
    if (!make) return;
    // Drawing only: the side the match's smoke view shows, everything without one.
    ObjectRef<Game> game(&g);
    make(*_combat, seat, [game]() {
        Game* live = game.get();
        const auto* view = live ? dynamic_cast<const SmokeView*>(live->find_child("SmokeView")) : nullptr;
        return view ? view->side() : SmokeRules::SEEN_ALL;
    });
}

// --- steppers --------------------------------------------------------------------------------

void MatchCombat::_add_lasting_steppers(Game& g) {
    if (!g.find_child(LastingStepper::NAME)) g.add(std::make_unique<LastingStepper>(g, *this));
    // Drawing only: a headless host shows no preview.
    if (!server_mode && !g.find_child(SeedPreviewNode::NAME)) g.add(std::make_unique<SeedPreviewNode>(g, *this));
}

// --- rain ---------------------------------------------------------------------------------------

bool MatchCombat::rain_falling(const Game& g) const {
    (void)g;
    return _combat->persistent._rain_active;
}

void MatchCombat::_process_rain(Game& g, double delta) {
    (void)g;
    _combat->persistent._process_rain(delta);
}

// --- turn opening and end -----------------------------------------------------------------------

void MatchCombat::_tick_status_effects(Game& g, int seat) {
    (void)g;
    _combat->_tick_status_effects(seat);
}

void MatchCombat::_turn_start_upkeep(Game& g, int seat) {
    (void)g;
    _combat->_turn_start_upkeep(seat);
}

void MatchCombat::_tick_damage_auras(Game& g) { _combat->_tick_damage_auras(g.current_player_index()); }

void MatchCombat::_reactivate_storms(Game& g, int seat) {
    (void)g;
    _combat->_reactivate_storms(seat);
}

void MatchCombat::_tick_buffs(Game& g, int seat) {
    (void)g;
    _combat->_tick_buffs(seat);
}

void MatchCombat::_tick_cooldowns(Game& g, int seat) {
    (void)g;
    _combat->_tick_cooldowns(seat);
}

void MatchCombat::_tick_persistent_effects(Game& g) {
    (void)g;
    _combat->_tick_persistent_effects();
}

void MatchCombat::_on_seat_fallen(Game& g, int seat) {
    // A wendrel falling in another seat's turn is that seat's kill.
    const int killer = g.turns().seat();
    if (seat != killer && killer >= 0) {
        auto& kills = _combat->player_kill_count;
        if (static_cast<int>(kills.size()) <= killer) kills.resize(static_cast<size_t>(killer) + 1, 0);
        ++kills[static_cast<size_t>(killer)];
    }
    _remove_fallen_seat_pieces(g, seat);
    _combat->damage_auras._clear_damage_auras_for_player(seat);
    _combat->storms._clear_storms_for_player(seat);
    if (_combat->map_events) _combat->map_events->remove_volcanos_for_owner(seat);
}

void MatchCombat::_on_wendrel_sunk(Game& g, int seat) {
    _combat->seat_tables.on_sunk(seat);
    _combat->damage_auras._drop_own_auras(seat);
    // The wash also lets go a vine holding the wendrel.
    Player* wendrel = g.player(seat);
    if (const auto release = g.rules().vine_release; wendrel && wendrel->has_tag("entangled") && release)
        release(*_combat, UnitRef(wendrel));
}

int64_t MatchCombat::next_match_serial() {
    static int64_t serial = 0;
    return ++serial;
}

void MatchCombat::_remember_view(Game& g) {
    _book_bots.clear();
    for (int s = 0; s < g.seat_count(); ++s)
        if (g.is_bot(s)) _book_bots.push_back(s);
    _combat->smoke.team_mode = g.state().team_mode;
    _combat->smoke.teams = g.state().player_teams;
    _combat->smoke.book_scene(_book_scene);
    SmokeBooks::remember(match_serial, _book_scene, _book_bots);
}

// --- per-tick rules ------------------------------------------------------------------------------

void MatchCombat::_check_aura_contacts(Game& g) {
    (void)g;
    _combat->_check_aura_contacts();
}

void MatchCombat::_tick_dark_defences(Game& g, double delta) {
    (void)g;
    _combat->_tick_dark_defences(delta);
}

void MatchCombat::_update_seed_preview(Game& g) {
    // Placing lasts as long as the planting mode is open.
    TreeSeeds& seeds = _combat->seeds;
    seeds._seed_placing = g.click_mode() == Game::SEED && g.turn_phase() == TurnPhase::AIM;
    seed_preview = seeds.preview_at(g.current_spell(), Point2::of(g.view_pointer()), g.turn_is_private());
}

bool MatchCombat::is_cooling_down(const Game& g, int seat, const Spell& spell) const {
    (void)g;
    return _combat->_is_on_cooldown(seat, spell);
}

// --- casts ------------------------------------------------------------------------------------------

bool MatchCombat::_route_lasting(Game& g, int row, int seat) {
    const SpellPtr spell = g.picked_spell();
    if (!spell) return false;
    UnitRef unit = _combat->selected_entity();
    if (!unit.alive()) unit = UnitRef(g.player(seat));
    const Point2 pointer = Point2::of(g.world().input().mouse());
    switch (row) {
        case 3:
            // The cast of an aura; the FIRE phase ends it, no shot being left.
            _combat->damage_auras._spawn_damage_aura(seat, unit, spell, pointer);
            return true;
        case 6:
            _combat->dark_defences.add(seat);
            if (unit.alive()) _combat->_cast_sound(unit.position(), *spell);
            return true;
        case 7: _combat->special._swallow_all_minions(seat, spell); return true;
        case 15:
            _combat->seat_tables._apply_buff(seat, SeatTables::ENERGISER, spell->buff_duration_turns,
                                             spell->buff_damage_bonus);
            g.turns().start_resolve();
            return true;
        case 21: _combat->persistent._start_rain_spell(spell, pointer); return true;
        case 22: _combat->storms._spawn_overhead_emitter(seat, unit, spell, pointer.x); return true;
        default: return false;
    }
}

bool MatchCombat::_cast_flight(Game& g, int seat) {
    const SpellPtr spell = g.picked_spell();
    Player* p = g.unit_control().selected() ? nullptr : g.player(seat);
    if (!spell) return false;
    if (!p) {
        Log::info("Flight needs the seat's wendrel; nothing is cast");
        g.set_picked_spell(nullptr);
        return true;
    }
    // Charged before the bar turns Flight into Cancel Flight.
    if (g.state().spell_panel) g.state().spell_panel->use_charge(spell.get());
    _combat->special._cast_flight(seat, UnitRef(p), spell);
    return true;
}

bool MatchCombat::_cast_cancel_flight(Game& g, int seat) {
    const SpellPtr cancel = Loadout::by_id(Game::CANCEL_FLIGHT_ID);
    if (_combat->special._cast_cancel_flight(seat, g.loadout_of(seat), cancel)) g.set_picked_spell(cancel);
    return true;
}

bool MatchCombat::_seed_click(Game& g, Vec2 at) {
    const SpellPtr spell = g.picked_spell();
    const int seat = g.current_player_index();
    if (!spell || !_combat->seeds._is_seed_placement_valid(spell.get(), Point2::of(at))) return false;
    g.set_click_mode(Game::NO_MODE);
    g.turns().set_phase(TurnPhase::FIRE);
    // The charge is the bar's; the planting starts the cooldown and the resolve.
    if (g.state().spell_panel) g.state().spell_panel->use_charge(spell.get());
    _combat->seeds._seed_placing = true;
    if (!_combat->seeds._place_seed_creature(seat, Point2::of(at), spell)) {
        Log::warn("The seed of ", spell->spell_name, " could not be planted");
        g.turns().start_resolve();
    }
    seed_preview = TreeSeeds::Preview{};
    return true;
}

// --- hash and snapshot -----------------------------------------------------------------------------

std::vector<int64_t> MatchCombat::lasting_state(const Game& g) const {
    (void)g;
    std::vector<int64_t> out = _combat->lasting_hash_entries();
    if (const MapEvents* e = _combat->map_events) {
        const std::vector<int64_t> events = e->hash_entries();
        out.insert(out.end(), events.begin(), events.end());
    }
    return out;
}

nlohmann::json MatchCombat::lasting_snapshot(const Game& g) const {
    (void)g;
    return nlohmann::json{{"seat_tables", _combat->seat_tables.snapshot()}};
}

bool MatchCombat::restore_lasting(Game& g, const nlohmann::json& snap) {
    (void)g;
    if (!snap.is_object() || !snap.contains("seat_tables")) {
        Log::warn("Lasting tables snapshot refused: no seat tables; the tables are kept");
        return false;
    }
    return _combat->seat_tables.restore(snap["seat_tables"]);
}

}  // namespace qel
