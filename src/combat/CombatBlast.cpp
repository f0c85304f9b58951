// Every blast of a match, resolved in one fixed order, and the removal of
// the minions it killed.

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "combat/CombatHost.h"
#include "combat/MinionBehaviorHooks.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "core/Water.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {
// These entries are compared with creature_type_id in _remove_dead_creatures, so they are creature
// types. Type 17 gets the burst only while it is not undead; an undead one falls through to the
// puff of its summon spell, if it has one.
constexpr int LIGHT_BURST_DEATH_STATES[] = {9, 10, 17};
}

void Combat::_on_projectile_exploded(Point2 pos, double radius, const Spell* spell, UnitRef hit, Point2 velocity) {
    _apply_explosion(pos, radius, spell, hit, velocity);
}

// The dig comes before the damage, and the falling checks come after both, so units that lost
// their ground are tested against the terrain as the blast left it. The win check is last because
// the damage step may have removed units. A negative dig_radius_override means no override.
void Combat::_apply_explosion(Point2 pos, double radius, const Spell* spell_res, UnitRef direct_hit_player,
                              Point2 parent_velocity, bool keep_projectile_active, double dig_radius_override) {
    if (!pos.is_finite() || !std::isfinite(radius)) return;
    // 1.
    if (spell_res && spell_res->creates_terrain) {
        // A spell that creates terrain stops here without sound, dig, damage or win check, and it
        // clears active_projectile even when keep_projectile_active is set.
        active_projectile = nullptr;
        return;
    }
    // 2. harpy boost
    Projectile* shot = ach_projectile.get();
    if (spell_res && shot && !shot->due_free()) {
        const Spell* boosted = _harpy_boost(*spell_res, shot->owner_player);
        if (boosted && boosted != spell_res) {
            // The difference between the two records is added instead of replacing the radius, so
            // a caller's own change to it survives: 50 passed in with records of 40 and 60 gives
            // 70. The boosted record then drives all the later steps.
            radius += boosted->explosion_radius - spell_res->explosion_radius;
            spell_res = boosted;
        }
    }
    // 3, 4.
    if (spell_res) _impact_sound(pos, *spell_res);
    _record_boom(pos, spell_res);
    // 5. dig
    if (spell_res && spell_res->terrain_damage) {
        // The later rules override the earlier ones. A radius of 60 digs 40 by default, a scale of
        // 0.5 makes that 30, and a minimum of 35 lifts it to 35. An override of 0 or more replaces
        // the result, so an override of 0 digs nothing.
        double dig = spell_res->full_terrain_radius ? radius : radius * 2.0 / 3.0;
        if (spell_res->terrain_dig_scale > 0.0) dig = radius * spell_res->terrain_dig_scale;
        if (spell_res->min_dig_radius > 0.0) dig = std::max(dig, spell_res->min_dig_radius);
        if (dig_radius_override >= 0.0) dig = dig_radius_override;
        // Since y grows downward, a positive offset raises the centre of the dig. Damage is
        // measured from the unshifted pos.
        if (dig > 0.0) _dig_circle(Point2{pos.x, pos.y - spell_res->blast_offset_y}, dig);
    }
    // 6.
    if (spell_res) _apply_spell_effects(pos, radius, spell_res, direct_hit_player, parent_velocity);
    // 7. falling check
    for (Player* p : players())
        if (p && p->mover) p->mover->check_should_fall();
    for (Creature* c : std::vector<Creature*>(creatures()))
        if (c && !c->is_being_freed() && c->mover) c->mover->check_should_fall();
    // 8.
    if (!keep_projectile_active) active_projectile = nullptr;
    // 9.
    _check_win_condition();
}

// With a radius of zero the children still scatter and the flame form extras still run, but the
// method returns before damage, lasting effects and the drain payout. Dead minions are removed
// after the damage loops, so their death hooks run once the hits are dealt.
void Combat::_apply_spell_effects(Point2 explosion_pos, double radius, const Spell* spell, UnitRef direct_hit_entity,
                                  Point2 parent_velocity) {
    if (!spell) return;
    const Point2 own{explosion_pos.x, explosion_pos.y - spell->blast_offset_y};
    // 1.
    if (spell->secondary_spell && spell->secondary_count > 0)
        _spawn_secondary_projectiles(own, *spell, parent_velocity);
    // 2.
    Projectile* shot = ach_projectile.get();
    const bool live_shot = shot && !shot->due_free();
    if (live_shot) _flame_form_extras(*spell, own, shot->owner_player, *shot);
    // 3.
    if (radius <= 0.0) return;
    // 4. the caster
    UnitRef caster;
    // The caster is the shot's owner, else the selected entity, else the current player. One
    // choice serves the whole blast, because the drain total is stored and looked up under this
    // caster's id.
    if (live_shot && in_match(shot->owner_player)) {
        caster = shot->owner_player;
    } else {
        caster = selected_entity();
        if (!in_match(caster)) caster = UnitRef(match().player(match().current_player_index()));
    }
    // 5. wendrels by seat
    for (int seat = 0; seat < match().seat_count(); ++seat) {
        Player* p = match().player(seat);
        if (!p || match().player_dead(seat)) continue;
        _apply_damage_to_entity(UnitRef(p), explosion_pos, radius, *spell, direct_hit_entity, caster);
    }
    // 6. minions in list order
    std::vector<Creature*> dead;
    // Hits follow this copy because a hit may change creatures(). A minion that has left the list
    // by its turn is skipped, and one added during the loop is not hit.
    const std::vector<Creature*> order = creatures();
    for (Creature* c : order) {
        const auto& now = creatures();
        if (!c || c->is_being_freed() || std::find(now.begin(), now.end(), c) == now.end()) continue;
        _apply_damage_to_entity(UnitRef(c), explosion_pos, radius, *spell, direct_hit_entity, caster);
        // This test also catches the instakill branch of _apply_damage_to_entity, which sets
        // creature_hp to 0 without calling take_damage.
        if (c->creature_hp <= 0) dead.push_back(c);
    }
    // 7.
    _remove_dead_creatures(dead);
    // 8, 9.
    const int seat = match().current_player_index();
    if (spell->creates_persistent_effect) _spawn_persistent_effect(explosion_pos, *spell, seat);
    if (spell->is_damage_aura && spell->aura_on_explode) {
        _plant_damage_aura(explosion_pos, *spell, seat);
        _bank_sound(AURA_PLANTED_SOUND);
    }
    // 10.
    _after_explosion_drain(explosion_pos, spell, caster);
}

void Combat::_remove_dead_creatures(const std::vector<Creature*>& dead) {
    // Held weakly: a death hook may free a later one.
    std::vector<ObjectRef<Creature>> refs(dead.begin(), dead.end());
    for (const ObjectRef<Creature>& ref : refs) {
        Creature* c = ref.get();
        if (!c || c->is_being_freed()) continue;
        const auto& list = creatures();
        // A creature listed twice is handled once, as it has left the list by the second time.
        if (std::find(list.begin(), list.end(), c) == list.end()) continue;
        // 1. monkeys
        if (c->creature_type_id == MONKEY_TYPE) {
            const Water* w = match().water();
            // A smaller y is higher up, so this asks whether the monkey died above the water's
            // floor line. The award goes to the current player, whoever caused the death.
            if (w && c->position.y < w->floor_y_position) _award_monkey_died(match().current_player_index());
        }
        // 2, 3.
        _corpse_stamp(*c);
        _death_sound(*c);
        // 4.
        const int type = c->creature_type_id;
        const bool burst = std::find(std::begin(LIGHT_BURST_DEATH_STATES), std::end(LIGHT_BURST_DEATH_STATES), type) !=
                               std::end(LIGHT_BURST_DEATH_STATES) &&
                           !(type == 17 && c->is_undead);
        if (burst)
            _spawn_light_burst(Point2::of(c->position));
        else if (c->summon_spell)
            _spawn_unit_puff(Point2::of(c->position), *c->summon_spell);
        // 5.
        if (c->rider()) c->dismount_rider();
        // 6. only the child named "CreatureBehavior"
        if (auto* hooks = dynamic_cast<MinionBehaviorHooks*>(c->find_child("CreatureBehavior"))) hooks->on_death();
        // The death hook may have freed the creature or taken it out of the match, so the weak
        // reference is asked again before c is touched.
        if (!ref.get() || c->is_being_freed()) continue;
        const auto& still = creatures();
        if (std::find(still.begin(), still.end(), c) == still.end()) continue;
        // 8, 9.
        const bool was_selected = _host.selected_creature() == c;
        _end_carried_auras(*c);
        // 7, 10 to 12: out of `creatures`, no more ticks, the mover out of
        // the registry, freed.
        _host.remove_creature(*c);
        // The selection had to be compared before the removal, while c was still valid; afterwards
        // only the saved answer is used.
        if (was_selected) _host.select_creature(nullptr);
    }
}

void Combat::_after_explosion_drain(Point2 explosion_pos, const Spell* spell, const UnitRef& caster) {
    if (!spell || !spell->drain_enabled) return;
    // The blast's total goes with its payout, also when the caster has left
    // the match and gets nothing: no stale entry waits for a later blast.
    const auto it = _pending_drain.find(caster.id());
    // _apply_damage_to_entity has summed the blast's hits under the caster's id, so the payout
    // comes once: hits that add 20 and 15 heal 35. This must therefore run after the damage loops.
    const int total = it == _pending_drain.end() ? 0 : it->second;
    if (it != _pending_drain.end()) _pending_drain.erase(it);
    if (!in_match(caster) || total <= 0) return;
    // A minion caster gains up to 250 (raising its maximum); a wendrel heals normally.
    _heal_undead(caster, total);
    // The award counts the full total, even where the cap let a minion gain less.
    _award_healed(_caster_seat(caster), total);
    _heal_orb(explosion_pos, caster);
}

}  // namespace qel
