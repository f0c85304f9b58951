/*
 * Carries a spell chosen in the bar to its cast: the pick is refused, held until a landing, put
 * into a click mode or sent into aim, and it ends in fire() or is dropped. The turn phase follows
 * it, AIM while a pick is open and FIRE once the cast goes off. The picked spell, click mode and
 * phase live in the Game and the preview values on the unit, so a path that ends a pick has to
 * reset them together. Only a pick waiting for a landing is stored in this class.
 */
#include "match/PickFlow.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "core/SimInput.h"
#include "core/SpellCategory.h"
#include "match/Game.h"
#include "match/ShownSpell.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

void clear_aim(Player& u) {
    u.fixed_strength = false;
    u.short_charge_mode = false;
}

void clear_aim(Creature& u) { u.fixed_strength = false; }

// One body serves both unit types; the clear_aim overload picks the flags the type has, as
// short_charge_mode is cleared only on a Player.
template <class Unit>
void clear_unit_pick(Unit& u) {
    clear_aim(u);
    u.summon_radius = 0.0;
    u.tower_preview_width = u.tower_preview_height = 0;
    u.tower_preview_texture.clear();
    // A unit already in MOVE is left alone, so set_phase runs only on a real change.
    if (u.phase != Unit::Phase::MOVE) u.set_phase(Unit::Phase::MOVE);
}

}  // namespace

// A wendrel or a selected minion alike.
void PickFlow::clear_pick(Player& unit) { clear_unit_pick(unit); }
void PickFlow::clear_pick(Creature& unit) { clear_unit_pick(unit); }

// A spell picked in mid-air stays picked while the phase is MOVE, so it does not count as open
// here.
bool PickFlow::pick_is_open() const {
    const Player* p = _game.unit_control().active_wendrel();
    // Only simulation state: a local charge is this machine's preview (ui_charging).
    return _game.turns().phase() == TurnPhase::AIM && _game.picked_spell() && p;
}

// on_spell_selected calls this on its refusals, so the bar goes back to the spell the match still
// holds instead of the refused one.
void PickFlow::resync_bar_pick() {
    if (SpellbookPanel* bar = _game.state().spell_panel) bar->selected_index = bar->slot_of(_game.picked_spell().get());
}

void PickFlow::drop_pick() {
    _game.ports().services->clear_arrow_target(_game);
    _game.set_click_mode(Game::NO_MODE);
    _game.set_picked_spell(nullptr);
    // A selected minion comes before the wendrel, the same order in which on_spell_selected chose
    // the unit that aims.
    if (Creature* m = _game.unit_control().selected()) clear_pick(*m);
    else if (Player* p = _game.unit_control().active_wendrel()) clear_pick(*p);
    _game.turns().set_phase(TurnPhase::MOVE);
    if (SpellbookPanel* bar = _game.state().spell_panel) bar->deselect();
    _game.hud().update();
    _game.spell_bars().update_spell_panel_visibility(true);
}

bool PickFlow::click_mode_step() {
    Game& g = _game;
    if (g.click_mode() == Game::NO_MODE) return false;
    // One mode a tick; its executor decides.
    SimInput& in = g.world().input();
    if (in.world_click()) {
        // The click is used up whatever the executor decides; when it returns false the mode stays
        // open for another click.
        in.take_click();
        if (g.ports().services->execute_click_mode(g, g.click_mode(), in.mouse())) g.set_click_mode(Game::NO_MODE);
    } else if (in.is_action_just_pressed("cancel_aim")) {
        g.set_click_mode(Game::NO_MODE);
        g.ports().services->clear_arrow_target(g);
        g.set_picked_spell(nullptr);
        if (SpellbookPanel* bar = g.state().spell_panel) bar->deselect();
        g.turns().set_phase(TurnPhase::MOVE);
        g.spell_bars().update_spell_panel_visibility(true);
    }
    // True even on a tick with neither click nor cancel, and on the tick that closes the mode.
    return true;
}

void PickFlow::set_charge_sound(Player& unit, const Spell& spell) {
    unit.charge_sound = _game.unit_sounds().charge_sound_for(spell);
}

// Returns true when the pick is taken or was already open, and false when it is refused, held back
// or fully handled here. The checks that refuse come before the first change to the match, so a
// refused pick leaves an open one as it was.
bool PickFlow::on_spell_selected(const SpellPtr& spell) {
    Game& g = _game;
    TurnMachine& turns = g.turns();
    // The pick goes to the active unit: the selected minion, else the wendrel.
    Creature* minion = g.unit_control().selected();
    Player* p = minion ? nullptr : g.unit_control().active_wendrel();
    if (!spell) return false;
    // Read before anything changes: an open pick lets another spell be chosen during AIM, which
    // the next line would otherwise refuse.
    const bool switching = pick_is_open();
    if (turns.phase() != TurnPhase::MOVE && !switching) return false;
    const int seat = turns.seat();
    MatchServices& services = *g.ports().services;
    if (services.is_cooling_down(g, seat, *spell) && !g.cast_rules().cooldown_cast_allowed(seat, spell.get())) {
        resync_bar_pick();
        return false;
    }
    if (const std::string why = g.cast_rules().refusal(spell.get()); !why.empty()) {
        Log::info("Pick of ", spell->spell_name, " refused: ", why);
        resync_bar_pick();
        return false;
    }
    // Mid-jump: the pick waits for the landing.
    if (p && !switching && p->mover && !p->mover->on_ground && p->is_jumping && !p->flight_active &&
        !p->mover->flight_mode && !p->is_mounted) {
        _held_pick = spell;
        _held_pick_entity = ObjectRef<Node>(p);
        return false;
    }
    if (minion && !switching && minion->mover && !minion->mover->on_ground && minion->is_jumping &&
        !minion->mover->flight_mode && !minion->is_mounted) {
        _held_pick = spell;
        _held_pick_entity = ObjectRef<Node>(minion);
        return false;
    }
    // Handled before the switch below, so an open pick survives it and the bar returns to that
    // pick.
    if (spell->spell_id == Game::FAMILIAR_CHARGE_ID) {
        // The familiars' charge takes no turn.
        if (p && !g.unit_control().selected() && g.familiars()) g.familiars()->do_charge(*p);
        resync_bar_pick();
        return false;
    }
    if (switching) {
        // Choosing the open spell again keeps its aim or click mode running instead of starting
        // over.
        if (g.picked_spell() == spell) return true;
        drop_pick();
    }
    // When the service takes the call, the function ends before the spell is stored, so no pick is
    // left open.
    if (spell->spell_id == Game::CANCEL_FLIGHT_ID && services._cast_cancel_flight(g, seat)) return true;
    g.set_picked_spell(spell);
    if (g.events().has_views()) g.events().add(SpellPicked{ShownSpell::of(spell), seat});
    if (!p && !minion) return false;
    struct Mode {
        Game::ClickMode mode;
        const char* help;
    };
    // The first match wins, so the order matters: an ARROW spell that also has place_anywhere gets
    // the ARROW mode. A spell that matches none goes on to the charged aim below.
    std::optional<Mode> mode;
    if (spell->teleport_enabled) mode = Mode{Game::TARGETED, "TARGET (Click to cast, Right-click to cancel)"};
    else if (spell->spell_category == SpellCategory::ARROW)
        mode = Mode{Game::ARROW, "TARGET (Click to set homing target, Right-click to cancel)"};
    else if (spell->place_anywhere) mode = Mode{Game::SEED, "PLACE (Click to plant, Right-click to cancel)"};
    else if (CastRules::casts_on_click(*spell))
        mode = Mode{Game::CONFIRM, "CAST (Click to cast, Right-click to cancel)"};
    else if (spell->is_deflection_shield && spell->deflection_deploy_on_terrain)
        mode = Mode{Game::WALL, "WALL (Click inside circle to place, Right-click to cancel)"};
    else if (spell->summon_creature)
        mode = Mode{Game::SUMMON, "SUMMON (Click inside circle to place, Right-click to cancel)"};
    else if (spell->is_tower) mode = Mode{Game::TOWER, "TOWER (Click to place, Right-click to cancel)"};
    if (mode) {
        g.set_click_mode(mode->mode);
        turns.set_phase(TurnPhase::AIM);
        // Only these two modes place inside a circle, so only they set its radius; clear_pick puts
        // it back to 0.
        if (mode->mode == Game::WALL || mode->mode == Game::SUMMON) {
            if (minion) minion->summon_radius = 128.0;
            else p->summon_radius = 128.0;
        }
        g.hud().update();
        g.hud().set_phase_label(mode->help);
        g.spell_bars().update_spell_panel_visibility(false);
        return true;
    }
    static constexpr int FIXED_STRENGTH_IDS[] = {18,  24,  36,  37,  50, 86,  87,  102, 116, 121, 126, 127, 128, 129,
                                                 136, 149, 173, 176, 10, 123, 125, 137, 138, 155, 180, 195, 204};
    // The category or the flag is enough by itself; the id list adds single spells of other
    // categories, so id 18 is fixed whatever its category.
    const bool fixed = spell->spell_category == SpellCategory::BOLT || spell->spell_category == SpellCategory::AERIAL ||
                       spell->is_sky_volley ||
                       std::find(std::begin(FIXED_STRENGTH_IDS), std::end(FIXED_STRENGTH_IDS), spell->spell_id) !=
                           std::end(FIXED_STRENGTH_IDS);
    bool aiming = false;
    if (minion) {
        minion->fixed_strength = fixed;
        minion->charge_sound = g.unit_sounds().charge_sound_for(*spell);
        aiming = minion->enter_aim_mode();
    } else {
        p->fixed_strength = fixed;
        p->short_charge_mode = spell->short_charge;
        set_charge_sound(*p, *spell);
        aiming = p->enter_aim_mode();
    }
    if (!aiming) {
        // In mid-air the spell stays picked and the phase stays MOVE.
        turns.set_phase(TurnPhase::MOVE);
        return true;
    }
    turns.set_phase(TurnPhase::AIM);
    g.hud().update();
    return true;
}

// The click mode is closed and the phase set to MOVE first, so the early exits below leave the
// turn in MOVE; only fire() moves it on to FIRE.
void PickFlow::cast_confirmed() {
    Game& g = _game;
    g.set_click_mode(Game::NO_MODE);
    g.turns().set_phase(TurnPhase::MOVE);
    g.hud().update();
    g.spell_bars().update_spell_panel_visibility(true);
    Player* p = g.unit_control().active_wendrel();
    if (!g.picked_spell() || !p) {
        g.set_picked_spell(nullptr);
        return;
    }
    // A flight spell that the service casts ends here and never reaches fire(), so no projectile
    // is spawned for it.
    if (g.picked_spell()->grants_flight && g.ports().services->_cast_flight(g, g.turns().seat())) return;
    // A click cast has no aim: it starts at the selected minion, or else at the wendrel, with zero
    // direction and power.
    const Vec2 at = g.unit_control().selected() ? g.unit_control().selected()->position : p->position;
    fire(at, Vec2{}, 0.0, g.turns().seat());
}

void PickFlow::fire(Vec2 start, Vec2 direction, double power, int seat) {
    Game& g = _game;
    g.turns().set_phase(TurnPhase::FIRE);
    if (SpellbookPanel* bar = g.state().spell_panel) bar->deselect();
    const SpellPtr spell = g.picked_spell();
    // The sequence is begun before the first projectile is spawned, with the same start,
    // direction, power and seat.
    g.sequential_fire().begin(spell, start, direction, power, seat);
    g._tally(TallyCastApplied{});
    g.ports().services->_spawn_projectile(g, start, direction, power, seat);
}

void PickFlow::move_drops_pick() {
    if (!pick_is_open()) return;
    const SimInput& in = _game.world().input();
    // Walking counts while the key is held, but a jump only on the tick it is pressed, so a jump
    // key held since before the pick does not drop it.
    if (in.is_action_pressed("move_left") || in.is_action_pressed("move_right") ||
        in.is_action_just_pressed("high_jump") || in.is_action_just_pressed("long_jump")) {
        drop_pick();
        resync_bar_pick();
    }
}

void PickFlow::tick_held_pick() {
    if (!_held_pick) return;
    Node* unit = _held_pick_entity.get();
    // The held pick belongs to the unit that jumped: it is discarded once the phase leaves MOVE,
    // the unit is gone or another unit is active.
    if (_game.turns().phase() != TurnPhase::MOVE || !unit || unit != _game.cast_rules().active_unit()) {
        _held_pick.reset();
        return;
    }
    if (_game.world().input().is_action_just_pressed("cancel_aim")) {
        _held_pick.reset();
        resync_bar_pick();
        return;
    }
    const PixelMover* mover = nullptr;
    if (const auto* p = dynamic_cast<const Player*>(unit)) mover = p->mover.get();
    else if (const auto* c = dynamic_cast<const Creature*>(unit)) mover = c->mover.get();
    if (!mover || !mover->on_ground) return;
    const SpellPtr spell = _held_pick;
    // Emptied before on_spell_selected runs, since that call may hold a pick again and a later
    // reset would erase it.
    _held_pick.reset();
    SpellbookPanel* bar = _game.state().spell_panel;
    // A spell that has left the bar during the jump is dropped here. Otherwise the whole choice
    // runs again, so a cooldown or refusal that arose in the air still counts.
    if (bar && bar->slot_of(spell.get()) >= 0) {
        bar->selected_index = bar->slot_of(spell.get());
        if (!on_spell_selected(spell)) resync_bar_pick();
    }
}

}  // namespace qel
