/*
 * Connects a match to its combat: it answers the controller's requests to spawn, count and hash
 * shots, and gives Combat access to the units, the selection and the turn. A fired cast enters
 * through _spawn_projectile, which does the shared bookkeeping and then picks one numbered row
 * from the spell's flags. A row either runs here or goes through _route_executor to the placement,
 * lasting and other routers. Plain shots and fans end in _plain_shot, and a stepper node then
 * moves the shots on each running tick.
 */
#include "match/MatchCombat.h"

#include <algorithm>

#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/MountRules.h"
#include "core/SpellCategory.h"
#include "match/Game.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"

namespace qel {

namespace {

// Steps every shot once the controller and the units have ticked.
class ShotStepper : public Node {
public:
    static constexpr const char* RESOLVE_HOLDERS = "resolve_holders";
    ShotStepper(Game& game, Combat& combat) : Node("ShotStepper"), _game(game), _combat(combat) {
        set_fixed_process(true);
        set_process_priority(MatchCombat::SHOT_STEP_PRIORITY);
        set_process_mode(ProcessMode::PAUSABLE);
    }

protected:
    void on_fixed_process(double delta) override {
        (void)delta;
        // A held or replayed tick returns before the group update as well, so the node keeps its
        // last RESOLVE_HOLDERS membership until ticks run again.
        if (!_game.game_started() || _game.hold().on() || _game.replaying()) return;
        _combat.frame_step();
        // What holds the resolve inside the container holds it through this node.
        if (ContainerHooks::holds_resolve(_combat.container_node())) add_to_group(RESOLVE_HOLDERS);
        else remove_from_group(RESOLVE_HOLDERS);
    }

private:
    Game& _game;
    Combat& _combat;
};

}  // namespace

// --- MatchCombat ----------------------------------------------------------------------

const MatchRules& MatchCombat::rules() const { return _game.rules(); }

MatchCombat::MatchCombat(Game& game, HealOrbs& heal_orbs)
    : _game(game), _combat(std::make_unique<GameCombat>(*this, game, heal_orbs)) {}

MatchCombat::MatchCombat(Game& game) : _game(game), _combat(std::make_unique<GameCombat>(*this, game)) {}

MatchCombat::~MatchCombat() = default;

// The name check keeps a second call from adding another stepper, which would step every shot
// twice per tick.
void MatchCombat::add_shot_steppers(Game& g) {
    // The first call of start-up: the shots' parent and their stepper join the match.
    if (!g.find_child("ShotStepper")) g.add(std::make_unique<ShotStepper>(g, *_combat));
    _add_lasting_steppers(g);
}

UnitMatch& MatchCombat::unit_match() { return _game; }
MinionHost& MatchCombat::minion_host() { return _game; }
const std::vector<Creature*>& MatchCombat::creature_list() const { return _game.state().creatures; }

// The list entry goes first, and a creature no longer listed is left alone, so a second call for
// the same one does nothing. Riding ties in both directions are undone before the node is queued
// for freeing.
void MatchCombat::remove_creature(Creature& c) {
    auto it = std::find(_game.state().creatures.begin(), _game.state().creatures.end(), &c);
    if (it == _game.state().creatures.end()) return;
    _game.state().creatures.erase(it);
    if (c.rider()) c.dismount_rider();
    c.dismount();
    c.release_mover();
    c.queue_free();
}

void MatchCombat::start_resolve() { _game.turns().start_resolve(); }
void MatchCombat::start_resolve_non_terminal() { _game.turns().start_resolve_keeping_turn(); }
Creature* MatchCombat::selected_creature() const { return _game.unit_control().selected(); }

// A selected minion that is destroyed hands its seat back to the wendrel.
void MatchCombat::select_creature(Creature* c) { _game.unit_control().select(c); }

size_t MatchCombat::live_projectiles(const Game& g) const {
    (void)g;
    // The shots the FIRE phase waits for: a mine or a storm's emitter waiting
    // for its next burst lies in the world without holding the turn.
    size_t n = 0;
    // A reference whose shot is already gone yields null and is not counted, nor is a shot that
    // has exploded or is due to be freed.
    for (const ObjectRef<Projectile>& ref : _combat->active_projectiles)
        if (const Projectile* p = ref.get(); p && !p->due_free() && !p->has_exploded) ++n;
    return n;
}

// The parts are appended in a fixed order: shots, placements, fields, then the rules' entries.
// Keep that order, since peers compare this state. Empty placement and field parts are left out
// rather than added as empty vectors.
std::vector<std::vector<int64_t>> MatchCombat::projectile_state(const Game& g) const {
    (void)g;
    std::vector<std::vector<int64_t>> out;
    for (Projectile* p : _combat->shots())
        if (!p->due_free()) out.push_back(p->hash_entries());
    if (std::vector<int64_t> placed = placement_state(); !placed.empty()) out.push_back(std::move(placed));
    if (std::vector<int64_t> fields = _combat->field_hash_entries(); !fields.empty()) out.push_back(std::move(fields));
    for (std::vector<int64_t>& part : g.rules().match_hash_entries(g)) out.push_back(std::move(part));
    return out;
}

// The exact form prints 17 significant digits, enough to tell any two doubles apart. The short
// form cuts toward zero, so x = 12.9 prints as 12 and -0.7 as 0. Either way snprintf limits a line
// to 159 characters.
std::vector<std::string> MatchCombat::projectile_trace(const Game& g, bool exact) const {
    (void)g;
    std::vector<std::string> out;
    for (Projectile* p : _combat->shots()) {
        if (p->due_free()) continue;
        const std::string name = p->spell ? p->spell->spell_name : std::string("shot");
        char line[160];
        if (exact)
            std::snprintf(line, sizeof line, "%s@%.17g,%.17g,%.17g,%.17g", name.c_str(), p->position.x, p->position.y,
                          p->vel_x, p->vel_y);
        else
            std::snprintf(line, sizeof line, "%s@%d,%d", name.c_str(), static_cast<int>(p->position.x),
                          static_cast<int>(p->position.y));
        out.emplace_back(line);
    }
    return out;
}

void MatchCombat::_tick_mines_on_new_turn(Game& g) {
    (void)g;
    _combat->_tick_mines_on_new_turn();
}

void MatchCombat::_tick_damage_piles(Game& g) {
    (void)g;
    _combat->_tick_damage_piles();
}

void MatchCombat::_resign(Game& g, int seat) {
    // Out-of-range seats, a finished match, and seats already resigned or dead are ignored, so
    // resigning twice has no further effect.
    if (seat < 0 || seat >= g.seat_count() || g.state().game_over) return;
    if (g.state().resigned[static_cast<size_t>(seat)] || g.player_dead(seat)) return;
    // Set before the verdict check, so that the check already counts this seat as resigned.
    g.state().resigned[static_cast<size_t>(seat)] = true;
    Log::info("Seat ", seat, " resigned");
    g.verdict().check(true);
    // A flight under way runs to its end.
    if (!g.state().game_over && seat == g.turns().seat()) g.turns().skip();
}

void MatchCombat::_spawn_single_projectile(Game& g, const Spell& spell, Vec2 start, Vec2 direction, double power,
                                           int seat) {
    (void)spell;
    // The selected unit fires while it is alive; otherwise the seat's own player does. The spell
    // argument is not passed on.
    UnitRef unit = _combat->selected_entity();
    if (!unit.alive()) unit = UnitRef(g.player(seat));
    _combat->_spawn_single_projectile(Point2::of(start), Point2::of(direction), power, unit, seat);
}

bool MatchCombat::zero_shield_allows(const Game& g, int seat, const Spell& spell) const {
    (void)seat;
    return !g.cast_rules().zero_shield_active() || g.cast_rules().allowed_under_zero_shield(&spell);
}

// True means the click was used up. False comes from a refused summon spot, or from the targeted,
// wall, seed and tower handlers, which decide for themselves.
bool MatchCombat::execute_click_mode(Game& g, int mode, Vec2 at) {
    const int seat = g.current_player_index();
    switch (mode) {
        case Game::CONFIRM: g.picks().cast_confirmed(); return true;
        case Game::ARROW: {
            // The click sets the homing target; then the unit aims by itself.
            _combat->_arrow_target_pos = Point2::of(at);
            g.set_click_mode(Game::NO_MODE);
            Player* p = g.unit_control().active_wendrel();
            // Without an active wendrel, or when it cannot enter aim mode, the turn goes back to
            // MOVE instead of waiting in AIM.
            if (p && p->enter_aim_mode()) {
                g.turns().set_phase(TurnPhase::AIM);
            } else {
                g.turns().set_phase(TurnPhase::MOVE);
            }
            g.hud().update();
            return true;
        }
        case Game::SUMMON: {
            UnitRef unit = _combat->selected_entity();
            // Tested before anything changes, so a refused spot keeps the click mode, the phase
            // and the spell's charge for another try.
            if (!_combat->_summon_spot_ok(unit, g.current_spell(), Point2::of(at))) return false;
            g.set_click_mode(Game::NO_MODE);
            if (Player* p = g.player(seat)) p->summon_radius = 0.0;
            g.turns().set_phase(TurnPhase::FIRE);
            if (g.state().spell_panel && g.current_spell()) g.state().spell_panel->use_charge(g.current_spell());
            _combat->_execute_summon_placement(seat, unit, Point2::of(at));
            return true;
        }
        case Game::TARGETED: return _click_targeted(g, at);
        case Game::WALL: return _click_wall(g, at);
        case Game::SEED: return _seed_click(g, at);
        case Game::TOWER: return _click_tower(g, at);
        default:
            Log::info("Click mode ", mode, " has no executor in this build; the pick closes");
            g.set_picked_spell(nullptr);
            g.turns().set_phase(TurnPhase::MOVE);
            g.hud().update();
            return true;
    }
}

void MatchCombat::clear_arrow_target(Game&) { _combat->_arrow_target_pos = Point2{}; }

void MatchCombat::set_arrow_target(Game&, Vec2 at) { _combat->_arrow_target_pos = Point2::of(at); }

// Each router returns true for a row it owns, and the first to do so ends the search. A row that
// none takes must still resolve the turn here, because _spawn_projectile has already set the FIRE
// phase.
void MatchCombat::_route_executor(Game& g, int row, int seat) {
    if (_route_placement(g, row, seat)) return;
    if (_route_lasting(g, row, seat)) return;
    if (_route_other(g, row, seat)) return;
    Log::info("Cast of seat ", seat, " takes route ", row, ", whose effect is not in this build; the turn resolves");
    g.turns().start_resolve();
}

// The order of the tests below is part of the rules: a spell with several flags takes the first
// row that fits, so moving a test changes what such spells do. A self-cast that also applies a
// buff, for example, takes row 14 and never reaches 15.
void MatchCombat::_spawn_projectile(Game& g, Vec2 start, Vec2 direction, double power, int seat) {
    // Shared bookkeeping.
    g.turns().set_phase(TurnPhase::FIRE);
    // Emptied for each cast, so live_projectiles counts the new cast's shots and not those of an
    // earlier one.
    _combat->active_projectiles.clear();
    Player* wendrel = g.player(seat);
    const SpellPtr spell = g.picked_spell();
    // A targeted move is logged once it is made.
    if (spell && !spell->teleport_enabled) _combat->_ach_cast(seat, *spell);
    if (spell && g.state().spell_panel) g.state().spell_panel->use_charge(spell.get());
    // The Gate's health cost is taken by its move.
    _combat->targeting._gate_recharge_cost = spell && _combat->_gate_costs_health(seat, *spell);
    // Every cast sounds where its shots start; a targeted move sounds once it is made.
    if (spell && !spell->teleport_enabled) _combat->_cast_sound(Point2::of(start), *spell);
    // A targeted move starts its cooldown once it is made.
    if (spell && spell->cooldown_turns > 0 && !spell->teleport_enabled) _combat->_set_cooldown(seat, *spell);
    // The executors receive only a row and a seat, so the start, direction and power are kept here
    // for them.
    _cast_start = start;
    _cast_direction = direction;
    _cast_power = power;
    g.hud().update();
    last_fan.clear();
    if (!spell) {
        last_route = 27;
        _plain_shot(g, start, direction, power, seat);
        return;
    }
    const Spell& s = *spell;
    // Records the row before its executor runs. It returns nothing, which lets each test below end
    // the dispatch with a single return.
    const auto route = [&](int row) {
        last_route = row;
        _route_executor(g, row, seat);
    };
    if (s.is_volcano) return route(1);
    if (s.is_deflection_shield && s.deflection_follows_caster) return route(2);
    // An aura with one of the excluded flags is left for a later row: one that is also a tower
    // passes this test and takes row 5, and one that destroys all minions takes row 7.
    if (s.is_damage_aura && !s.summon_creature && !s.aura_on_explode && !s.is_tower && !s.is_transform &&
        !s.transforms_to_lich && !s.destroys_all_minions)
        return route(3);
    if (s.is_terrain_ring) return route(4);
    if (s.is_tower) return route(5);
    if (s.drain_minions_to_heal) return route(6);
    if (s.destroys_all_minions) return route(7);
    // An absorb-all shield ends with any later route that is not itself absorb-all.
    if (wendrel && wendrel->shield_absorbs_all && !s.shield_absorbs_all) {
        wendrel->shield_absorbs_all = false;
        wendrel->shield_turns_left = 0;
    }
    if (s.shield_absorb_hp > 0 || s.shield_absorbs_all) {
        last_route = 9;
        Creature* minion = g.unit_control().selected();
        // A selected minion takes a shield with hit points, but an absorb-all shield goes to the
        // wendrel even when a minion is selected. With neither present, the turn just resolves.
        if (minion && !s.shield_absorbs_all) {
            minion->add_shield(s.shield_absorb_hp);
        } else if (wendrel) {
            wendrel->add_shield(s.shield_absorb_hp);
            wendrel->shield_absorbs_all = s.shield_absorbs_all;
            wendrel->shield_turns_left = s.shield_duration_turns;
        }
        // A shield puts no shot in flight, so the turn is resolved at once.
        g.turns().start_resolve();
        return;
    }
    // These three rows go by spell id and stand before the remaining flag tests, so later flags on
    // those spells have no effect.
    if (s.spell_id == 171) return route(10);
    if (s.spell_id == 196) return route(11);
    if (s.spell_id == 202) return route(12);
    if (s.is_transform || s.transforms_to_lich) return route(13);
    if (s.is_self_cast) return route(14);
    if (s.applies_buff) return route(15);
    if (s.teleport_enabled) return route(16);
    if (s.imp_destruction) return route(17);
    if (s.creates_portal) return route(18);
    if (s.is_glyph) return route(19);
    if (s.is_sky_volley) return route(20);
    if (s.is_rain_spell) return route(21);
    if (s.is_overhead_emitter) return route(22);
    if (s.recall_device) return route(23);
    if (s.redo_spell) return route(24);
    if (s.summon_creature) {
        last_route = 25;
        _combat->_spawn_creature(seat, Point2::of(start), Point2::of(direction), power);
        g.turns().start_resolve();
        return;
    }
    // Unlike the summon row above, this one does not resolve the turn itself.
    if (s.creates_terrain) {
        last_route = 26;
        UnitRef unit = _combat->selected_entity();
        _combat->_spawn_shield_projectile(seat, Point2::of(start), Point2::of(direction), power, unit);
        return;
    }
    last_route = 27;
    _plain_shot(g, start, direction, power, seat);
}

void MatchCombat::_plain_shot(Game& g, Vec2 start, Vec2 direction, double power, int seat) {
    const SpellPtr spell = g.picked_spell();
    // A record with a count of 0 or less still fires one shot.
    const int count = spell ? std::max(1, spell->projectile_count) : 1;
    const int delay = spell ? spell->sequential_fire_delay : 0;
    UnitRef unit = _combat->selected_entity();
    if (!unit.alive()) unit = UnitRef(g.player(seat));
    // Only the first shot of a delayed sequence leaves here, so last_fan holds one direction and
    // the homing target stays set. A fan clears that target once all its shots are spawned.
    if (delay > 0 && count > 1) {
        // The controller keeps the sequence's state; the first shot leaves now.
        _combat->_spawn_single_projectile(Point2::of(start), Point2::of(direction), power, unit, seat);
        last_fan.push_back(direction);
    } else {
        const double spread = spell ? spell->spread_angle * 3.141592653589793 / 180.0 : 0.0;
        const double base = DetMath::angle(direction);
        for (int i = 0; i < count; ++i) {
            Vec2 dir = direction;
            if (count > 1) {
                // spread is the angle between neighbouring shots, not the width of the fan, and
                // the fan is centred on the aim. With 10 degrees, 3 shots go to -10, 0 and +10,
                // and 4 shots to -15, -5, +5 and +15. A single shot skips this and keeps the given
                // direction unchanged.
                const double a = base + spread * (static_cast<double>(i) - static_cast<double>(count - 1) / 2.0);
                dir = DetMath::make(DetMath::cos(a), DetMath::sin(a));
            }
            // Only appends, and relies on _spawn_projectile having emptied the list before the
            // dispatch.
            last_fan.push_back(dir);
            _combat->_spawn_single_projectile(Point2::of(start), Point2::of(dir), power, unit, seat);
        }
        _combat->_arrow_target_pos = Point2{};
    }
    _remember_cast(seat, spell.get(), direction, power);
    // The first shot stands for the whole cast; when none was spawned, active_projectile keeps its
    // old value.
    if (!_combat->active_projectiles.empty()) _combat->active_projectile = _combat->active_projectiles.front();
}

}  // namespace qel
