// The wendrel in a tower and on a mount.

#include <algorithm>
#include <cmath>

#include "core/DetMath.h"
#include "core/MountRules.h"
#include "platform/log/Log.h"
#include "units/Familiars.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// Moves the wendrel into and out of a tower, and handles its input while mounted. Entering takes
// hit points and a damage multiplier from the spell, then swaps the collision body in both the hit
// shapes and the mover: polygons when the match has a tower shape for the spell, a rectangle
// otherwise. Leaving resets those fields and restores the default body, so a field set on entry
// needs its reset in _exit_tower too.
constexpr const char* TAG = "WENDREL ";

int sane_hp(int v, const char* what) {
    if (v < 0) {
        Log::warn(TAG, "tower ", what, " ", v, " is negative; taken as 0");
        return 0;
    }
    return v;
}

}  // namespace

void Player::enter_tower(const SpellPtr& spell) {
    if (!spell) {
        Log::warn(TAG, "enter_tower without a spell; nothing changes");
        return;
    }
    is_in_tower = true;
    tower_spell = spell;
    // A tower value of 0 or less falls back: tower_hp 0 with creature_hp 50 gives 50, and a
    // missing maximum then takes that same 50, so the hit points must be set first.
    tower_hp = sane_hp(spell->tower_hp > 0 ? spell->tower_hp : spell->creature_hp, "hit points");
    tower_max_hp = sane_hp(spell->tower_max_hp > 0 ? spell->tower_max_hp : tower_hp, "maximum");
    tower_damage_multiplier = spell->tower_damage_multiplier;
    if (!std::isfinite(tower_damage_multiplier)) {
        Log::warn(TAG, "tower damage multiplier of spell ", spell->spell_id, " is not finite; 1.0 used");
        tower_damage_multiplier = 1.0;
    }
    look->tower_entered(*this);

    tower_shape = _match ? _match->tower_shape_for(*spell) : nullptr;
    // Pending shapes take precedence over the current ones, so a change already waiting is built
    // upon and not lost.
    HitShapes shapes = _pending_hit_shapes.value_or(hit_shapes);
    if (tower_shape) {
        const int size = tower_shape->size;
        shapes.polygons = tower_shape->polygons();
        // Integer halving puts the left edge of a size 41 shape at -20. The vertical origin keeps
        // the bottom edge, origin plus size, at CHARACTER_SIZE / 2 below the centre whatever the
        // size; the rectangle below keeps the same bottom edge.
        shapes.polygon_origin = Vec2{static_cast<float>(-(size / 2)), static_cast<float>(CHARACTER_SIZE / 2.0 - size)};
        shapes.default_enabled = false;
        if (mover) mover->set_tower_mask(tower_shape);
    } else {
        const int w = spell->tower_width > 0 ? spell->tower_width : spell->terrain_width;
        const int h = spell->tower_height > 0 ? spell->tower_height : spell->terrain_height;
        // One side over the cap refuses the whole rectangle, yet the wendrel is still in the tower
        // with its hit points set. A side of 0 or less also leaves the body as it was.
        if (w > MAX_TOWER_SIDE || h > MAX_TOWER_SIDE) {
            Log::warn(TAG, "tower body ", w, " x ", h, " of spell ", spell->spell_id, " refused; body unchanged");
        } else if (w > 0 && h > 0) {
            shapes.rect_size = Vec2{static_cast<float>(w), static_cast<float>(h)};
            shapes.rect_centre = Vec2{0.0f, static_cast<float>(CHARACTER_SIZE / 2.0 - h / 2.0)};
            if (mover) mover->set_tower_shape(w, h);
        }
    }
    _set_hit_shapes(std::move(shapes));
    if (spell->tower_cleanses_buffs) {
        sanctuary_turns_left = SANCTUARY_CLEANSE_TURNS;
        sanctuary_ring_shown = true;
    }
    _update_birds();
    hp_changed.emit(hp + tower_hp, MAX_HP + tower_max_hp);
}

void Player::_exit_tower() {
    // Must be read before tower_shape is reset; a rectangular tower has no shape and gives 0.
    const int rise = tower_shape ? tower_shape->size / 2 : 0;
    tower_shape.reset();
    is_in_tower = false;
    tower_hp = 0;
    tower_max_hp = 0;
    tower_damage_multiplier = 1.0;
    tower_spell.reset();
    sanctuary_turns_left = 0;
    sanctuary_ring_shown = false;
    HitShapes shapes = _pending_hit_shapes.value_or(hit_shapes);
    shapes.polygons.clear();
    shapes.default_enabled = true;
    shapes.rect_size = _default_rect_size;
    shapes.rect_centre = _default_rect_centre;
    _set_hit_shapes(std::move(shapes));
    if (mover) {
        mover->clear_tower_shape();
        // y grows downward, so subtracting lifts the wendrel: a size of 40 raises it by 20.
        // position is then copied from the mover to keep the two equal.
        if (rise > 0) {
            mover->set_position(mover->pos_x, mover->pos_y - rise);
            position = DetMath::make(mover->pos_x, mover->pos_y);
        }
        mover->frozen = false;
        mover->on_ground = false;
    }
    look->tower_left(*this);
    _update_birds();
    _emit_hp();
}

void Player::dismount() {
    if (is_mounted) MountRules::unseat(&riding());
}

// Being stunned stops turning and jumping but not aiming, because the aim phase returns before
// that test.
void Player::_mounted_input() {
    if (!is_active || is_network_controlled) return;
    if (phase == Phase::AIM) {
        _aim_input();
        return;
    }
    if (phase != Phase::MOVE || _stunned) return;
    // A turn_around press flips first; a held direction then overrides it, and left wins when both
    // are held.
    if (_match->action_just_pressed("turn_around")) _set_facing(!facing_right);
    if (_match->action_held("move_left")) {
        _set_facing(false);
    } else if (_match->action_held("move_right")) {
        _set_facing(true);
    }
    const bool high = _match->action_just_pressed("high_jump");
    if (!high && !_match->action_just_pressed("long_jump")) return;
    MountRules::unseat(&riding());
    is_jumping = !flight_active;
    const Vec2 base = MountRules::jump_off(DetMath::make(long_jump_horizontal, 0.0), high);
    const Vec2 v = _frost(base, !high);
    // The facing is applied here and to x alone: (3, -5) becomes (-3, -5) when facing left.
    const double side = facing_right ? 1.0 : -1.0;
    if (mover) mover->jump(side * v.x, v.y);
    _match->award_jumped(_player_index);
    _play_sfx(high ? high_jump_sound : long_jump_sound);
}

}  // namespace qel
