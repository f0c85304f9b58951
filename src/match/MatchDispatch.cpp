/*
 * Carries out the casts that a row number sorts into special handling: planted auras, vanishing,
 * transformations, blasts around the caster, volleys from the sky, recall marks and redos. The
 * router takes the picked spell from the Game and the handlers it calls read it from there again,
 * so that spell has to stay in place for the whole dispatch. Effects applied on the spot generally
 * start the turn's resolve here, while casts that leave projectiles in flight do not. Recall marks
 * and last casts are kept by seat and carry state from one cast to a later one.
 */
#include <algorithm>
#include <cmath>

#include "combat/Projectile.h"
#include "combat/SkyVolley.h"
#include "core/DetMath.h"
#include "core/Loadout.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/Familiars.h"

namespace qel {

namespace {

constexpr int VANISH_TURNS = 2;
constexpr int VOID_FORM_ID = 179;
constexpr int SPELLS_PER_BOOK = 12;
constexpr Color FADE_TINT{0.7f, 0.55f, 1.0f, 0.45f};
constexpr double SELF_CAST_RADIUS = 45.0;

// The catalogue's record at a content path; null when none is there any more.
SpellPtr spell_at_path(const std::string& path) {
    if (path.empty()) return nullptr;
    for (const auto& [id, spell] : Loadout::catalog())
        if (spell && spell->resource_path == path) return spell;
    return nullptr;
}

}  // namespace

// False means the cast was not taken, either because no spell is picked or because the row has no
// case here. True does not promise an effect: row 5 with a spell that is no damage aura plants
// nothing and still starts the resolve.
bool MatchCombat::_route_other(Game& g, int row, int seat) {
    const SpellPtr spell = g.picked_spell();
    if (!spell) return false;
    UnitRef unit = _combat->selected_entity();
    if (!unit.alive()) unit = UnitRef(g.player(seat));
    Player* wendrel = g.player(seat);
    switch (row) {
        case 5:
            if (spell->is_damage_aura && unit.alive()) {
                _combat->damage_auras._plant_damage_aura(seat, unit.position(), spell);
                // Must directly follow the planting, since it picks its aura by being the newest
                // one.
                _combat->damage_auras.mark_newest_as_tower(seat);
            }
            g.turns().start_resolve();
            return true;
        case 10:
            if (wendrel) {
                wendrel->void_faded = true;
                wendrel->tint = FADE_TINT;
                _combat->_spawn_arcane_effect(Point2::of(wendrel->position));
                _combat->_cast_sound(Point2::of(wendrel->position), *spell);
            }
            g.turns().start_resolve();
            return true;
        case 11:
            if (wendrel) {
                _combat->smoke.set_vanish(UnitRef(wendrel), VANISH_TURNS);
                _combat->_spawn_smoke_burst(Point2::of(wendrel->position));
                _combat->_cast_sound(Point2::of(wendrel->position), *spell);
            }
            g.turns().start_resolve_keeping_turn();
            return true;
        case 12:
            _spawn_nightfall_field(g, seat);
            if (wendrel) _combat->_cast_sound(Point2::of(wendrel->position), *spell);
            g.turns().start_resolve();
            return true;
        case 13: _transform(g, seat); return true;
        case 14: _handle_self_cast(g, seat, unit, _cast_direction, _cast_power); return true;
        case 20:
            // The map's own rule gets the first say; when it takes the cast, no volley is fired or
            // remembered here.
            if (_map_rain_takes(g, seat, *spell)) return true;
            _fire_sky_volley(g, seat, _cast_start, _cast_direction, _cast_power);
            return true;
        case 23: _handle_recall_device(g, seat, unit); return true;
        case 24: _handle_redo_spell(g, seat, _cast_start); return true;
        default: return false;
    }
}

void MatchCombat::_transform(Game& g, int seat) {
    const SpellPtr spell = g.picked_spell();
    Player* p = g.player(seat);
    // An already transformed wendrel only spends the cast; the FIRE phase ends it.
    if (!spell || !p || p->transform_book >= 0) return;
    // Integer division turns a spell id into a zero-based book: ids 168 to 179 all give 14. A
    // value of 0 or more also marks the player as transformed, which the check above relies on.
    p->transform_book = spell->spell_id / SPELLS_PER_BOOK;
    if (spell->spell_id == VOID_FORM_ID) {
        p->void_form = true;
        p->tint = Player::VOID_FORM_TINT;
    }
    if (spell->transforms_to_lich) {
        p->is_lich = true;
        p->is_undead = true;
    }
    // A spell with no positive regen leaves the player's present value alone.
    if (spell->transform_regen_per_turn > 0) p->transform_regen_per_turn = spell->transform_regen_per_turn;
    if (spell->transform_grants_flight) p->start_flight();
    if (spell->transform_sprite_sheet) {
        const Vec2 offset{static_cast<float>(spell->transform_sprite_offset.x),
                          static_cast<float>(spell->transform_sprite_offset.y)};
        p->set_transform_visual(spell->transform_sprite_sheet.path, spell->transform_frame_count, spell->transform_fps,
                                offset);
    }
    _combat->_refresh_spell_bar(seat);
    if (spell->is_damage_aura) _combat->damage_auras._attach_damage_aura_to(seat, UnitRef(p), spell);
    _combat->_cast_sound(Point2::of(p->position), *spell);
    g.turns().start_resolve();
}

void MatchCombat::_handle_self_cast(Game& g, int seat, const UnitRef& unit, Vec2 direction, double power) {
    const SpellPtr spell = g.picked_spell();
    if (!unit.alive()) {
        g.turns().start_resolve();
        return;
    }
    const Point2 at = unit.position();
    // A fused or scripted spell becomes a motionless projectile, and this branch returns without
    // starting the resolve.
    if (spell && (spell->fuse_frames > 0 || spell->behavior_script)) {
        // It sits at the caster until it goes off; the FIRE phase waits for it.
        Projectile* shot = _combat->_spawn_single_projectile(at, Point2{}, 0.0, unit, seat);
        if (shot) {
            shot->vel_x = 0.0;
            shot->vel_y = 0.0;
            _combat->active_projectile = _combat->active_projectiles.front();
        }
        return;
    }
    const double radius = spell ? spell->explosion_radius : SELF_CAST_RADIUS;
    if (spell && spell->explosion_sprite_sheet) {
        _combat->_spawn_explosion_at(at, *spell, true);
        if (direction.x != 0.0f || direction.y != 0.0f) {
            // The test above rules out a zero direction, so the division by the length is sound.
            const double len = DetMath::vlen(direction);
            // Half the power, held between 100 and 400: power 100 gives 100, 500 gives 250 and
            // 1000 gives 400. With direction (3, 4) and reach 250 the echo lands at an offset of
            // (150, 200).
            const double reach = std::clamp(power * 0.5, 100.0, 400.0);
            const Point2 echo{at.x + direction.x / len * reach, at.y + direction.y / len * reach};
            _combat->_spawn_explosion_at(echo, *spell, false);
        }
    }
    // The blast is applied once, around the unit, even when the spell has no explosion sheet; the
    // echo point gets no blast of its own here.
    _combat->_apply_explosion(at, radius, spell.get(), UnitRef{});
    g.turns().start_resolve();
}

void MatchCombat::_fire_sky_volley(Game& g, int seat, Vec2 pos, Vec2 direction, double power) {
    const SpellPtr spell = g.picked_spell();
    if (!spell) return;
    _combat->_cast_sound(Point2::of(pos), *spell);
    // The volley aims at the mouse, not along the direction. Direction and power are only stored
    // for a redo, so a redo that comes through here aims at wherever the mouse is then.
    _sky_volley_at(g, spell, seat, Point2::of(g.world().input().mouse()));
    _remember_cast(seat, spell.get(), direction, power);
    if (!_combat->active_projectiles.empty()) {
        _combat->active_projectile = _combat->active_projectiles.front();
    }
}

void MatchCombat::_sky_volley_at(Game& g, const SpellPtr& spell, int seat, Point2 target) {
    if (!spell) return;
    // The cast spell shapes the volley (plan, bonus, sideways speed), while this one is what each
    // drop carries; without a separate falling spell they are the same.
    const SpellPtr falling = spell->sky_volley_spell ? spell->sky_volley_spell : spell;
    int bonus = 0;
    if (spell->sky_volley_harpy_bonus && _combat->_familiars_on())
        bonus = _combat->_familiar_level(seat, Familiars::HARPY) / 40;
    const double h = std::isfinite(spell->sky_volley_h_speed) ? spell->sky_volley_h_speed / 50.0 : 0.0;
    // A seat outside the kill table counts as zero kills instead of reading past its end.
    const int kills = seat >= 0 && seat < static_cast<int>(_combat->player_kill_count.size())
                          ? _combat->player_kill_count[static_cast<size_t>(seat)]
                          : 0;
    (void)g;
    for (const SkyVolley::Drop& drop : SkyVolley::plan(*spell, target, bonus)) {
        Projectile* p = _combat->_make_projectile(drop.start);
        // Ends the whole volley; drops already made stay in the active list.
        if (!p) return;
        // Each drop gets its own copy of the spell, so a change to one drop's record reaches
        // neither its siblings nor the shared original.
        p->setup_with_spell(std::make_shared<Spell>(*falling), Point2{drop.dir, 0.0}, 0.0, _combat->terrain(),
                            UnitRef{});
        p->game_ref = _combat.get();
        p->caster_kill_count = kills;
        // A drop that homes on the real target starts with no sideways speed. The others drift:
        // direction -1 with a sideways speed of 100 gives -2.
        const bool drifts = !falling->homing_enabled || falling->homing_uses_decoy_target;
        if (falling->homing_enabled) p->homing_target_pos = target;
        p->vel_x = drifts ? drop.dir * h : 0.0;
        p->vel_y = 0.0;
        Combat* combat = _combat.get();
        // The handler holds a plain pointer to the Combat, which therefore has to outlive the
        // signal connections of these shots.
        p->exploded.connect([combat](Point2 at, double r, const Spell* s, UnitRef hit, Point2 v) {
            combat->_on_projectile_exploded(at, r, s, hit, v);
        });
        _combat->active_projectiles.emplace_back(p);
    }
}

// Works over two casts: the first stores the unit's position for the seat, the second teleports
// there and uses the mark up. A cast without a living unit leaves a stored mark in place.
void MatchCombat::_handle_recall_device(Game& g, int seat, const UnitRef& unit) {
    if (!unit.alive()) {
        g.turns().start_resolve();
        return;
    }
    if (auto it = recall_markers.find(seat); it != recall_markers.end()) {
        // Copied before the erase, which invalidates the iterator. The mark is spent even when the
        // teleport fails.
        const Point2 mark = it->second;
        recall_markers.erase(it);
        // The teleport starts the resolve; a spot it cannot reach ends the turn here.
        if (!_combat->targeting._execute_teleport(seat, unit, mark)) g.turns().start_resolve();
        return;
    }
    recall_markers[seat] = unit.position();
    _combat->_spawn_arcane_effect(unit.position());
    g.turns().start_resolve();
}

void MatchCombat::_handle_redo_spell(Game& g, int seat, Vec2 pos) {
    const SpellPtr redo = g.picked_spell();
    const auto it = last_spell_cast.find(seat);
    const SpellPtr again = it == last_spell_cast.end() ? nullptr : spell_at_path(it->second.spell_path);
    // Refusing a remembered redo spell keeps a redo from dispatching itself endlessly.
    if (!again || again->redo_spell) {
        if (it != last_spell_cast.end())
            Log::info("Seat ", seat, "'s remembered spell ", it->second.spell_path, " is gone; the turn resolves");
        g.turns().start_resolve();
        return;
    }
    // A copy, because the nested dispatch can reach _remember_cast and overwrite this very entry.
    const LastCast cast = it->second;
    g.set_picked_spell(again);
    // The whole dispatch again, with the remembered spell's own bookkeeping.
    g.picks().fire(pos, cast.direction, cast.power, seat);
    // Puts the redo spell back, so code running after this cast sees the spell that was really
    // picked.
    g.set_picked_spell(redo);
}

void MatchCombat::_remember_cast(int seat, const Spell* spell, Vec2 direction, double power) {
    // Redo spells are left out so that the seat's earlier cast stays repeatable, and a spell
    // without a path could not be looked up again.
    if (!spell || spell->redo_spell || spell->resource_path.empty()) return;
    last_spell_cast[seat] = LastCast{spell->resource_path, direction, power};
}

void MatchCombat::_remove_fallen_seat_pieces(Game& g, int seat) {
    // Gathered first, so that removing creatures cannot disturb the walk over the state's list.
    std::vector<Creature*> owned;
    for (Creature* c : g.state().creatures)
        if (c && c->owner_player_index == seat) owned.push_back(c);
    for (Creature* c : owned) {
        _combat->_death_sound(*c);
        remove_creature(*c);
    }
    _combat->_remove_deflectors_for_owner(seat);
    _combat->_remove_volcanos_for_owner(seat);
}

bool MatchCombat::_map_rain_takes(Game& g, int seat, const Spell& spell) {
    // The rule is optional; without one the answer is false and the normal volley goes ahead.
    const auto map_rain = g.rules().form_map_rain;
    return map_rain && map_rain(g, *this, seat, spell);
}

void MatchCombat::apply_flame_forms(Game& g) {
    if (auto apply = g.rules().form_apply) apply(g);
}

bool MatchCombat::flame_form_due(const Game& g, int seat) const {
    const auto due = g.rules().form_due;
    return due && due(g, seat);
}

}  // namespace qel
