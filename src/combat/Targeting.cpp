/*
 * Holds one pending targeted cast from the moment its spell is chosen until a click is accepted. A
 * click goes by spell id to a placement or to one of the _execute_ methods, which test the spot
 * before changing anything and close the mode on success. Payment follows once the mode is closed,
 * so a refused spot costs nothing and leaves the mode open for another try. The _teleport_ fields
 * serve all these spells, not just teleports.
 */
#include "combat/Targeting.h"

#include <algorithm>
#include <bit>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

double dist(Point2 a, Point2 b) { return DetMath::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

void end_flight_and_tower(const UnitRef& u, bool keep_arcane_tower) {
    Player* p = u.player();
    if (!p) return;
    if (p->flight_active) p->end_flight();
    // With keep_arcane_tower the player stays in a tower whose spell absorbs arcane; any other
    // tower is left. Creatures have returned above.
    if (p->is_in_tower && !(keep_arcane_tower && p->tower_spell && p->tower_spell->tower_absorbs_arcane))
        p->_exit_tower();
}

}  // namespace

// Takes a third of the health but at least 5, and leaves at least 1: 100 becomes 67, 12 becomes 7
// and 4 becomes 1.
int Targeting::health_after_payment(int hp) {
    const int cost = std::max(5, hp / 3);
    return std::max(1, hp - cost);
}

void Targeting::_begin_targeting(int seat, const SpellPtr& spell) {
    // Whether the gate costs health is settled when targeting opens and remembered until the jump.
    _gate_recharge_cost = spell && _combat._gate_costs_health(seat, *spell);
    _teleport_active = true;
    _teleport_spell = spell;
    _teleport_unpaid = true;
}

// Opens the mode without touching the unpaid flag or the gate cost, so by itself it makes no
// charge due.
void Targeting::_enter_teleport_mode(const SpellPtr& spell) {
    _teleport_active = true;
    _teleport_spell = spell;
}

void Targeting::_pay_targeted(int seat, const SpellPtr& spell) {
    // The mode must already be closed, which shows that a click was accepted. Clearing the flag
    // first keeps one cast from being charged twice.
    if (!_teleport_unpaid || _teleport_active || !spell) return;
    _teleport_unpaid = false;
    _combat._ach_cast(seat, *spell);
    if (spell->cooldown_turns > 0) _combat._set_cooldown(seat, *spell);
}

void Targeting::_close() {
    // The unpaid flag stays set here, since _pay_targeted still has to see it after a successful
    // cast; close_unpaid clears it to drop the cast without a charge.
    _teleport_active = false;
    _teleport_spell.reset();
}

void Targeting::close_unpaid() {
    _close();
    _teleport_unpaid = false;
    _gate_recharge_cost = false;
}

bool Targeting::click(Point2 target) {
    if (!_teleport_active) return false;
    // A copy is held because _close resets the member, while the spell is still needed for the
    // payment.
    const SpellPtr spell = _teleport_spell;
    // The seat is read before the cast, as resolving it may hand the turn to another player.
    const int seat = _combat.match().current_player_index();
    const UnitRef unit = _combat.selected_entity();
    if (spell && unit.alive()) {
        Placements& place = _combat.placements;
        switch (spell->spell_id) {
            case ROCK_SLAB_ID:
                // The slab placement judges the spot itself; on refusal the mode stays open.
                if (place._cast_rock_slab(*spell, target)) {
                    _close();
                    _combat._start_resolve();
                }
                break;
            case ARCANE_SIGIL_ID:
                if (_combat.spots.spot_valid(target)) {
                    _combat._cast_sound(target, *spell);
                    _close();
                    place._cast_arcane_sigil(unit, target);
                }
                break;
            case FAIRY_RING_ID:
                // The ring, like the imp destruction below, takes any target, so the mode closes
                // without a spot test.
                _combat._cast_sound(target, *spell);
                _close();
                place._cast_fairy_ring(unit, target);
                break;
            case IMP_DESTRUCTION_ID:
                _combat._cast_sound(target, *spell);
                _close();
                place._cast_imp_destruction(unit, target);
                break;
            case ARCANE_PORTAL_ID:
                if (_combat.spots.portal_valid(unit, target)) {
                    _combat._cast_sound(target, *spell);
                    _combat._open_arcane_portal(unit, target);
                    _close();
                    _combat._start_resolve();
                }
                break;
            case POUNCE_ID: _execute_pounce(unit, target); break;
            case BLINK_ID: _execute_blink(unit, target); break;
            case SMOKE_STEP_ID: _execute_smoke_step(unit, target); break;
            case ARCANE_GATE_ID: _execute_arcane_gate(seat, unit, target); break;
            default:
                // The range runs from the unit's position to the clicked point, before any lift
                // out of solid ground.
                if (dist(unit.position(), target) <= spell->teleport_range) _execute_teleport(seat, unit, target);
                break;
        }
    }
    // Payment is made only while the turn is still with the seat that cast.
    if (_combat.match().current_player_index() == seat) _pay_targeted(seat, spell);
    return !_teleport_active;
}

void Targeting::_move_unit(const UnitRef& u, Point2 feet) {
    const double s = u.size();
    // The feet point becomes the body's centre: feet at y 500 with size 32 give 484.
    const Point2 c{feet.x, feet.y - s / 2.0};
    PixelMover* m = nullptr;
    if (Player* p = u.player()) {
        p->position = c.narrow();
        m = p->mover.get();
    } else if (Creature* k = u.creature()) {
        k->position = c.narrow();
        m = k->mover.get();
    }
    if (!m) return;
    // The mover keeps its own position and has to be set along with the node's. The fall check
    // comes last, so that it judges the new place with the old speed gone.
    m->set_position(c.x, c.y);
    m->vel_x = 0.0;
    m->vel_y = 0.0;
    m->check_should_fall();
}

void Targeting::_pay_health(const UnitRef& u) {
    Player* p = u.player();
    if (!p) return;
    // Creatures have returned above and pay nothing. The signal follows the change so that
    // listeners get the new value.
    p->hp = health_after_payment(p->hp);
    p->hp_changed.emit(p->hp, p->MAX_HP);
}

bool Targeting::_execute_teleport(int player_index, const UnitRef& entity, Point2 target_pos) {
    (void)player_index;
    if (!entity.alive()) return false;
    Point2 to = target_pos;
    if (const PixelTerrain* t = _combat.terrain(); t && t->terrain_image) {
        const int x = static_cast<int>(to.x);
        // A target inside solid ground is moved to just above the topmost drawn pixel of its
        // column, which need not be the surface nearest to the click. A column with nothing drawn
        // refuses the cast before any effect is shown.
        if (t->is_solid(x, static_cast<int>(to.y))) {
            int top = -1;
            for (int y = 0; y < t->height; ++y)
                if (t->is_drawn(x, y)) {
                    top = y;
                    break;
                }
            if (top < 0) return false;
            to.y = top - TELEPORT_LIFT;
        }
    }
    _combat._spawn_arcane_effect(entity.position());
    PixelMover* m = nullptr;
    if (Player* p = entity.player()) {
        // Here the point is used as the unit's position itself, not as its feet as in _move_unit.
        p->position = to.narrow();
        m = p->mover.get();
    } else if (Creature* k = entity.creature()) {
        k->position = to.narrow();
        m = k->mover.get();
    }
    if (m) {
        m->set_position(to.x, to.y);
        m->vel_x = 0.0;
        m->vel_y = 0.0;
    }
    _combat._spawn_arcane_effect(to);
    _close();
    _combat._start_resolve();
    return true;
}

bool Targeting::_execute_arcane_gate(int player_index, const UnitRef& entity, Point2 target_pos) {
    (void)player_index;
    if (!_combat.spots.gate_spot_valid(entity, target_pos)) return false;
    // Health is taken only after the spot has passed, so a refused click costs none, and the flag
    // is cleared so that it is taken once.
    if (_gate_recharge_cost && entity.player()) {
        _gate_recharge_cost = false;
        _pay_health(entity);
    }
    // The old feet must be read before _move_unit changes the position.
    const Point2 old_feet{entity.position().x, entity.position().y + entity.size() / 2.0};
    if (_teleport_spell) _combat._cast_sound(target_pos, *_teleport_spell);
    _combat._spawn_arcane_effect(old_feet);
    _combat._spawn_arcane_effect(target_pos);
    end_flight_and_tower(entity, true);
    _move_unit(entity, target_pos);
    _close();
    _combat._start_resolve();
    return true;
}

bool Targeting::_execute_blink(const UnitRef& entity, Point2 target_pos) {
    if (!_combat.spots.blink_spot_valid(entity, target_pos)) return false;
    const Point2 old_feet{entity.position().x, entity.position().y + entity.size() / 2.0};
    if (_teleport_spell) _combat._cast_sound(target_pos, *_teleport_spell);
    _combat._spawn_arcane_effect(old_feet);
    _combat._spawn_arcane_effect(target_pos);
    end_flight_and_tower(entity, false);
    _move_unit(entity, target_pos);
    _close();
    // Blink and smoke step use the non-terminal resolve, while teleport, gate and pounce use the
    // plain one.
    _combat._start_resolve_non_terminal();
    return true;
}

bool Targeting::_execute_smoke_step(const UnitRef& entity, Point2 target_pos) {
    if (!_combat.spots.smoke_step_spot_valid(entity, target_pos)) return false;
    const Point2 old_point = SpotRules::aim_origin(entity);
    const int seat = _combat.match().current_player_index();
    // This has to run before _pay_targeted sets the new cooldown, or the cast would find itself on
    // cooldown and cost health.
    if (_teleport_spell && entity.player() && _combat._is_on_cooldown(seat, *_teleport_spell)) _pay_health(entity);
    if (_teleport_spell) _combat._cast_sound(target_pos, *_teleport_spell);
    end_flight_and_tower(entity, false);
    _move_unit(entity, target_pos);
    const Point2 centre{target_pos.x, target_pos.y - entity.size() / 2.0};
    // One cloud covers the place left, read before the move, and one the place reached.
    for (const Point2 at : {old_point, centre}) {
        _combat._smoke_cloud(at, entity.seat(), SMOKE_STEP_CLOUD, SMOKE_STEP_TURNS);
        _combat._spawn_smoke_burst(at);
    }
    _close();
    _combat._start_resolve_non_terminal();
    return true;
}

bool Targeting::_execute_pounce(const UnitRef& entity, Point2 point) {
    const UnitRef target = _combat.spots.pounce_target(entity, point);
    // The landing is worked out from the same target query as the line above, so both speak of the
    // same unit. A target with no free landing refuses the pounce.
    const Point2 landing = _combat.spots.pounce_landing(entity, point);
    if (!target.alive() || landing.is_none()) return false;
    const Point2 old_feet{entity.position().x, entity.position().y + entity.size() / 2.0};
    if (_teleport_spell) _combat._cast_sound(landing, *_teleport_spell);
    _combat._spawn_arcane_effect(old_feet);
    _combat._spawn_arcane_effect(landing);
    _move_unit(entity, landing);
    const Point2 centre{landing.x, landing.y - entity.size() / 2.0};
    const bool right = target.position().x > centre.x;
    if (Player* p = entity.player()) p->facing_right = right;
    if (Creature* c = entity.creature()) {
        c->facing_right = right;
        if (c->has_original_minion()) c->swing(Vec2{right ? 64.0f : -64.0f, 0.0f});
    }
    // Without a strike spell the pounce is just the move.
    if (const SpellPtr strike = _combat._pounce_spell()) {
        _combat._apply_damage_to_entity(target, SpotRules::aim_origin(target), 16.0, *strike, target, entity);
        // The damage may have killed the target, so the knockback asks again, and the sound falls
        // back to the landing centre.
        if (target.alive()) _combat.apply_blast_knockback(target, centre, 64.0, strike->knockback_force);
        _combat._impact_sound(target.alive() ? target.position() : centre, *strike);
    }
    _close();
    _combat._start_resolve();
    return true;
}

void Targeting::hash_into(std::vector<int64_t>& out) const {
    // Four values in a fixed order, flags as 0 or 1, with -1 when no spell is held.
    out.insert(out.end(), {_teleport_active, _teleport_unpaid, _gate_recharge_cost,
                           _teleport_spell ? _teleport_spell->spell_id : -1});
}

}  // namespace qel
