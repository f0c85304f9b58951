// The match side of casts that stay in the arena or are aimed by a click:
// the click modes TARGETED, SEED, WALL and TOWER, the dispatch rows that
// route to the combat side's deflectors, rings, volcanoes, targeted moves
// and placements, the turn-opening wake-ups, the per-tick sanctuary, and
// the end-of-tick pruning. Phases, labels and the spell bar are the
// controller's; the rules are the combat side's.

#include <cmath>

#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/UnitMask.h"
#include "match/Game.h"
#include "match/MapEvents.h"
#include "match/MatchCombat.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

namespace {

const char* const TELEPORT_LABEL = "TELEPORT (Click to teleport, Right-click to cancel)";

void clear_tower_preview(Player& p) {
    p.tower_preview_width = 0;
    p.tower_preview_height = 0;
    p.tower_preview_texture.clear();
    p.tower_preview_valid = true;
}

}  // namespace

// --- click modes ----------------------------------------------------------------------------------

bool MatchCombat::_click_targeted(Game& g, Vec2 at) {
    Targeting& t = _combat->targeting;
    const int seat = g.current_player_index();
    if (!t._teleport_active) {
        // The pick opened the mode: targeting opens unpaid with it.
        if (!g.picked_spell()) return true;
        _combat->_begin_targeting(seat, g.picked_spell());
        g.turns().set_keeps_turn(false);
    }
    const bool unpaid = t._teleport_unpaid;
    const SpellPtr spell = t._teleport_spell;
    const bool closed = t.click(Point2::of(at));
    if (!closed) return false;
    // Paid once the move happened (the seat is unchanged within the click).
    if (unpaid && !t._teleport_unpaid && spell && g.state().spell_panel) g.state().spell_panel->use_charge(spell.get());
    return true;
}

bool MatchCombat::_click_wall(Game& g, Vec2 at) {
    const UnitRef unit = _combat->selected_entity();
    if (!unit.alive() || !_combat->_summon_spot_ok(unit, g.current_spell(), Point2::of(at))) return false;
    const int seat = g.current_player_index();
    if (Player* p = unit.player()) p->summon_radius = 0.0;
    g.turns().set_phase(TurnPhase::FIRE);
    if (g.state().spell_panel && g.current_spell()) g.state().spell_panel->use_charge(g.current_spell());
    _combat->_execute_wall_placement(seat, unit, Point2::of(at));
    return true;
}

bool MatchCombat::_click_tower(Game& g, Vec2 at) {
    (void)at;
    Player* p = g.player(g.current_player_index());
    const SpellPtr spell = g.picked_spell();
    if (!p || !spell || !_combat->_is_tower_placement_valid(UnitRef(p), spell.get())) return false;
    _execute_tower_placement(g, g.current_player_index(), *p, spell);
    return true;
}

void MatchCombat::_execute_tower_placement(Game& g, int seat, Player& p, const SpellPtr& spell) {
    // 1.
    _combat->_ach_cast(seat, *spell);
    if (g.state().spell_panel) g.state().spell_panel->use_charge(spell.get());
    if (spell->cooldown_turns > 0) _combat->_set_cooldown(seat, *spell);
    _combat->_cast_sound(Point2::of(p.position), *spell);
    // 2.
    clear_tower_preview(p);
    // 3.
    const Vec2 feet{p.position.x, static_cast<float>(p.position.y + p.CHARACTER_SIZE / 2.0)};
    PixelTerrain* t = g.pixel_terrain();
    const TowerShapePtr shape = g.tower_shape_for(*spell);
    if (t && t->terrain_image && shape) {
        const double s = shape->size;
        g.arena_edges().destroy_terrain_circle(Vec2{feet.x, static_cast<float>(feet.y - s / 2.0 - 10.0)},
                                               s / 2.0 + 10.0);
        const Vec2 o = shape->origin(feet);
        t->erase_mask(&shape->bitmap,
                      Vec2i{static_cast<int>(DetMath::floor(o.x)), static_cast<int>(DetMath::floor(o.y))});
    } else if (t && t->terrain_image && spell->dig_radius > 0) {
        const double d = spell->dig_radius;
        g.arena_edges().destroy_terrain_circle(Vec2{p.position.x, static_cast<float>(feet.y - d)}, d);
    }
    // 4.
    if (t && t->terrain_image && spell->creates_terrain) {
        const SpellColour& c = spell->terrain_color;
        const ColorF colour{c.r, c.g, c.b, c.a};
        const int r = spell->terrain_shape_radius;
        if (spell->terrain_shape == 2)
            t->create_rectangle(p.position, spell->terrain_width > 0 ? spell->terrain_width : r,
                                spell->terrain_height > 0 ? spell->terrain_height : 3 * r, colour);
        else t->create_circle(p.position, r, colour);
    }
    // 5.
    if (spell->explosion_sprite_sheet) _combat->_spawn_explosion_at(Point2::of(p.position), *spell, false);
    // 6.
    p.enter_tower(spell);
    g.world().unit_mask().restamp_all();
    // 7.
    if (spell->is_damage_aura && p.tower_shape) {
        const double s = p.tower_shape->size;
        const Point2 centre{p.position.x, p.position.y + p.CHARACTER_SIZE / 2.0 - s / 2.0};
        _combat->damage_auras._plant_damage_aura(seat, centre, spell);
        _combat->damage_auras.mark_newest_as_tower(seat);
    }
    // 8.
    g.turns().set_phase(TurnPhase::FIRE);
    g.hud().update();
    g.turns().start_resolve();
}

// --- dispatch rows -----------------------------------------------------------------------------------

bool MatchCombat::_route_placement(Game& g, int row, int seat) {
    const SpellPtr spell = g.picked_spell();
    UnitRef unit = _combat->selected_entity();
    if (!unit.alive()) unit = UnitRef(g.player(seat));
    switch (row) {
        case 1: _combat->_spawn_volcano(seat, Point2::of(g.pointer()), unit); return true;
        case 2: _combat->_spawn_deflection_shield(seat, unit); return true;
        case 4: _combat->_spawn_terrain_ring(seat, unit); return true;
        case 16:
            _combat->targeting._enter_teleport_mode(spell);
            _combat->targeting._gate_recharge_cost = spell && _combat->_gate_costs_health(seat, *spell);
            g.set_click_mode(Game::TARGETED);
            g.turns().set_phase(TurnPhase::FIRE);
            g.hud().update();
            g.hud().set_phase_label(TELEPORT_LABEL);
            return true;
        case 17: _combat->placements._handle_imp_destruction(seat); return true;
        case 18: _combat->placements._handle_portal_placement(seat, unit); return true;
        case 19: _combat->placements._handle_glyph_placement(seat, unit); return true;
        default: return false;
    }
}

// --- turn openings, ticks and pruning --------------------------------------------------------------------

void MatchCombat::_tick_tower_effects(Game& g, int seat) {
    (void)g;
    _combat->_tick_tower_effects(seat);
}

void MatchCombat::_reactivate_deflectors(Game& g, int seat) {
    (void)g;
    _combat->_reactivate_deflectors(seat);
}

void MatchCombat::_reactivate_volcanos(Game& g, int seat) {
    (void)g;
    // The seat's cast volcanoes in list order, then those of the arena's events.
    _combat->_reactivate_volcanos(seat);
    if (_combat->map_events) _combat->map_events->reactivate_volcanos(seat);
}

void MatchCombat::_rearm_creature_behaviors(Game& g, int seat) {
    // A dead seat's turn is passed over before this step; its minions are never woken.
    if (g.player_dead(seat)) return;
    _combat->_rearm_creature_behaviors(seat);
}

void MatchCombat::_apply_sanctuary_cleanses(Game& g) {
    (void)g;
    _combat->_apply_sanctuary_cleanses();
}

bool MatchCombat::volcano_erupting(const Game& g) const {
    (void)g;
    return _combat->volcanoes.any_erupting() || (_combat->map_events && _combat->map_events->volcano_erupting());
}

void MatchCombat::prune_lists(Game& g) {
    // A fallen seat's entries are collected, then removed.
    for (int s = 0; s < g.seat_count(); ++s)
        if (g.player_dead(s)) {
            _combat->_remove_deflectors_for_owner(s);
            _combat->_remove_volcanos_for_owner(s);
        }
    _combat->prune_placements();
}

void MatchCombat::_update_targeting_reticles(Game& g, double delta) {
    // Targeting closed by the controller (cancel, a move, the turn's end)
    // closes here too, without a charge.
    if (_combat->targeting._teleport_active && g.click_mode() != Game::TARGETED) _combat->targeting.close_unpaid();
    // A tower being placed shows whether it fits.
    if (g.click_mode() == Game::TOWER)
        if (Player* p = g.player(g.current_player_index()))
            p->tower_preview_valid = _combat->_is_tower_placement_valid(UnitRef(p), g.current_spell());
    // The indicators' phase: visual only.
    _reticle_accum += delta;
    while (_reticle_accum >= 1.0 / 50.0) {
        _reticle_accum -= 1.0 / 50.0;
        _reticle_p = (_reticle_p + 1) & 255;
    }
}

std::vector<int64_t> MatchCombat::placement_state() const {
    const Combat& c = *_combat;
    const bool any = !c.deflectors.active_deflectors.empty() || !c.volcanoes.active_volcanos.empty() ||
                     !c.persistent_mines.empty() || !c.placements.player_portals.empty() ||
                     c.targeting._teleport_active;
    if (!any) return {};
    return c.placement_hash_entries();
}

}  // namespace qel
