// The minion's harm and healing: damage with halving, shields and stun,
// healing, the undead rot, rising as a zombie for another seat, knockback
// and exploding.

#include <algorithm>
#include <cstdint>

#include "core/DetMath.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/MinionHost.h"

namespace qel {

void Creature::add_shield(int amount) {
    if (amount <= 0) return;
    shield_stack.add_shield(amount);
    _recompute_shield_hp();
}

// shield_hp is a cached copy of the stack's total, so each change to the stack has to be followed
// by this call.
void Creature::_recompute_shield_hp() {
    shield_hp = shield_stack.total();
    look->shield_glow(*this);
    _update_birds();
}

void Creature::take_damage(int amount, bool bypass) {
    int damage = amount;
    // Halving rounds up, so 7 becomes 4 and 1 stays 1. A bypassing hit skips both this and the
    // shields.
    if (halves_damage && damage > 0 && !bypass) damage = (damage - 1) / 2 + 1;
    if (damage > 0) _play_sfx(hit_sound, sound_pitch);
    if (damage > 0 && shield_hp > 0 && !bypass) {
        damage = shield_stack.absorb(damage);
        _recompute_shield_hp();
        // A hit the shields take whole causes no stun, yet still sends the event. With halving, 30
        // becomes 15; a shield of 10 would let 5 through.
        if (damage <= 0) {
            _emit_hp();
            return;
        }
    }
    if (damage > 0) set_stunned(true);
    // The 64-bit difference cannot overflow, and the inner max keeps the clamp's bounds in order
    // if the maximum is negative.
    creature_hp = static_cast<int>(std::clamp<int64_t>(int64_t{creature_hp} - damage, 0, std::max(creature_max_hp, 0)));
    // set_stunned() ran with the old hit points, so the birds are decided again in case the unit
    // has just reached 0.
    _update_birds();
    _emit_hp();
}

void Creature::heal(int amount) {
    if (amount <= 0) return;
    creature_hp = static_cast<int>(std::clamp<int64_t>(int64_t{creature_hp} + amount, 0, std::max(creature_max_hp, 0)));
    _emit_hp();
}

void Creature::tick_undead_rot() {
    if (!is_undead || creature_hp <= 1) return;
    // Rot stops at 1 and does not kill: 4 becomes 1.
    creature_hp = std::max(1, creature_hp - UNDEAD_ROT_PER_TURN);
    _emit_hp();
}

bool Creature::can_raise_as_zombie() const {
    return !is_undead && !CreatureTypes::never_zombie(creature_type_id) && shield_hp <= 0;
}

void Creature::raise_as_zombie(int new_owner, Color new_colour) {
    is_undead = true;
    owner_player_index = new_owner;
    player_color = new_colour;
    look->bubble(*this);
    creature_hp = std::max(1, creature_hp / 4);
    _emit_hp();
    // Read before creature_type_id is overwritten, as the kind depends on the old type.
    const int kind = CreatureTypes::zombie_kind(creature_type_id);
    if (CreatureTypes::becomes_zombie_dragon(creature_type_id)) {
        creature_type_id = kind;
        creature_spells.clear();
        if (SpellPtr breath = _host ? _host->zombie_breath() : nullptr) {
            creature_spells.push_back(std::move(breath));
        } else {
            Log::warn("MINION ", "zombie breath record missing; the zombie dragon has no spells");
        }
        // Needs the new type and spells in place, and may take a shared draw, so peers must reach
        // it in the same order.
        _setup_creature_sprite();
    } else {
        creature_type_id = kind;
    }
    look->refresh(*this);
}

void Creature::apply_knockback(Vec2 direction, double force) {
    if (!mover) return;
    if (is_mounted) dismount();
    const Vec2 n = DetMath::norm(direction);
    const double ix = static_cast<double>(n.x) * force, iy = static_cast<double>(n.y) * force;
    if (CreatureTypes::is_tree(creature_type_id)) {
        // Positive y points down, so a tree takes only the downward part of a push; otherwise it
        // just checks its footing.
        if (iy > 0.0) {
            mover->knock(0.0, iy);
        } else {
            mover->check_should_fall();
        }
        return;
    }
    mover->knock(ix, iy);
    is_jumping = true;
}

void Creature::explode() {
    // Sent before the hit points are cleared, so listeners receive what was left.
    creature_exploded.emit(position, creature_hp, this);
    creature_hp = 0;
}

}  // namespace qel
