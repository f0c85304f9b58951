/*
 * Applies each cast straight to the players, the creatures and Combat's tables. The two flight
 * casts end in the non-terminal resolve and the dark defences in the plain one, while swallowing
 * starts none itself and only reports its count.
 */
#include "combat/SpecialCasts.h"

#include <vector>

#include "combat/Combat.h"
#include "core/PixelMover.h"
#include "platform/scene/ObjectRef.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

bool SpecialCasts::_cast_flight(int seat, const UnitRef& entity, const SpellPtr& spell) {
    Player* p = entity.player();
    // Only a wendrel offers flight.
    if (!spell || !p) return false;
    p->start_flight();
    _combat._ach_cast(seat, *spell);
    if (spell->cooldown_turns > 0) _combat._set_cooldown(seat, *spell);
    _combat._cast_sound(Point2::of(p->position), *spell);
    _combat._refresh_spell_bar(seat);
    _combat._start_resolve_non_terminal();
    return true;
}

bool SpecialCasts::_cast_cancel_flight(int seat, const SpellList& spellbook, const SpellPtr& cancel) {
    UnitMatch& m = _combat.match();
    Player* p = (seat >= 0 && seat < m.seat_count()) ? m.player(seat) : nullptr;
    // Refused when the player is not flying or has a transform book set. The spell bar is
    // refreshed on this path too.
    if (!p || !p->flight_active || p->transform_book >= 0) {
        _combat._refresh_spell_bar(seat);
        return false;
    }
    p->end_flight();
    if (p->mover) {
        p->mover->frozen = false;
        p->mover->on_ground = false;
    }
    // Each Flight entry in the book gets a cooldown of 1, filed under its own resource path.
    for (const SpellPtr& s : spellbook)
        if (s && s->spell_id == FLIGHT_ID) _combat.seat_tables.put_cooldown(seat, s->resource_path, 1);
    if (cancel) _combat._cast_sound(Point2::of(p->position), *cancel);
    _combat._refresh_spell_bar(seat);
    _combat._start_resolve_non_terminal();
    return true;
}

int SpecialCasts::_swallow_all_minions(int seat, const SpellPtr& spell) {
    if (!spell) return 0;
    UnitMatch& m = _combat.match();
    if (Player* w = (seat >= 0 && seat < m.seat_count()) ? m.player(seat) : nullptr)
        _combat._cast_sound(Point2::of(w->position), *spell);
    // References are collected first, because the explosions and auras below run while the
    // creature list is being worked through; each one is looked up again before use.
    std::vector<ObjectRef<Creature>> list;
    for (Creature* c : _combat.creatures()) list.emplace_back(c);
    std::vector<Creature*> swallowed;
    for (const auto& ref : list) {
        Creature* c = ref.get();
        // No seat is compared, so the caster's own minions are swallowed as well.
        if (!c || c->creature_hp <= 0 || c->is_undead || c->creature_type_id == Combat::PLANTED_TREE_TYPE) continue;
        const Point2 at = Point2::of(c->position);
        if (spell->explosion_sprite_sheet) _combat._spawn_explosion_at(at, *spell, true);
        _combat.damage_auras._plant_damage_aura(seat, at, spell);
        // Health is set to zero directly, without the damage call, and the removal waits until the
        // loop is done.
        c->creature_hp = 0;
        swallowed.push_back(c);
    }
    if (!swallowed.empty()) {
        _combat._remove_dead_creatures(swallowed);
        _combat._update_hud();
    }
    return static_cast<int>(swallowed.size());
}

void SpecialCasts::_cast_dark_defences(int seat, const Spell& spell) {
    _combat.dark_defences.add(seat);
    UnitMatch& m = _combat.match();
    if (Player* w = (seat >= 0 && seat < m.seat_count()) ? m.player(seat) : nullptr)
        _combat._cast_sound(Point2::of(w->position), spell);
    _combat._start_resolve();
}

}  // namespace qel
