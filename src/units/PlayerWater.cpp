// The wendrel in the water: the familiars' swimming and skidding, sinking,
// sinking out and parking below the floor.

#include <cmath>
#include <limits>

#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/Water.h"
#include "core/WaterRules.h"
#include "units/Familiars.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

constexpr double NO_FLOOR = std::numeric_limits<double>::infinity();
constexpr double SWIM_DEPTH = 16.0;
constexpr int SPLASH_SOUND = 54;

}  // namespace

int Player::_water_mode() const {
    Familiars* f = _match ? _match->familiars() : nullptr;
    int mode = f ? f->water_mode(this) : Familiars::WATER_NONE;
    if (is_in_tower && tower_spell && tower_spell->spell_id == ICE_CASTLE_SPELL && mode == Familiars::WATER_NONE)
        mode = Familiars::WATER_SKID;
    if (mode == Familiars::WATER_SKID && !(hp > WaterRules::SKID_MIN_HEALTH || (is_in_tower && tower_hp > 0)))
        mode = Familiars::WATER_NONE;
    return mode;
}

void Player::_familiar_water() {
    const int mode = _water_mode();
    Water* water = _match ? _match->water() : nullptr;
    if (mode == Familiars::WATER_NONE || !water) {
        mover->water_floor_y = NO_FLOOR;
        return;
    }
    PixelTerrain* terrain = _match->terrain();
    const double width = terrain ? terrain->width : 0.0;
    const double x = DetMath::floor(mover->pos_x);
    if (x < 0.0 || x > width) {
        if (std::isfinite(mover->water_floor_y)) {
            mover->water_floor_y = NO_FLOOR;
            mover->_check_ground();
            if (!mover->on_ground) {
                mover->frozen = false;
                mover->vel_x = 0.0;
                mover->vel_y = 0.0;
            }
        }
        return;
    }
    const double surface = WaterRules::surface_y(*water);
    const double line = surface + (mode == Familiars::WATER_SWIM ? SWIM_DEPTH : 0.0);
    mover->water_floor_y = line;
    const double r = mover->radius;
    const bool was_below = mover->pos_y + r > line;
    if (was_below) {
        const double vx = mover->vel_x, vy = mover->vel_y;
        mover->set_position(mover->pos_x, line - r);
        mover->vel_x = vx;
        mover->vel_y = vy > 0.0 ? 0.0 : vy;
    }
    const bool on_line = std::fabs(mover->pos_y + r - line) <= 0.5;
    if (mode == Familiars::WATER_SKID && on_line && !WaterRules::ice_under(terrain, x, line)) {
        WaterRules::freeze_under(terrain, x, surface);
        const bool ice_castle = is_in_tower && tower_spell && tower_spell->spell_id == ICE_CASTLE_SPELL;
        if (!ice_castle) hp = std::max(1, hp - Familiars::SKID_DRAIN);
        _emit_hp();
    }
    if (was_below && !mover->on_ground) {
        mover->_check_ground();
        if (mover->on_ground) {
            mover->vel_x = 0.0;
            mover->vel_y = 0.0;
            mover->frozen = true;
            mover->_is_jump = false;
            is_jumping = false;
        }
    }
}

void Player::_aim_from_water() {
    if (!is_active || phase != Phase::AIM || is_network_controlled) return;
    _aim_input();
    mover->set_position(position.x, position.y);
}

bool Player::_update_water() {
    Water* water = _match ? _match->water() : nullptr;
    if (!water || !mover) return false;
    if (_match->player_dead(_player_index) || hp <= 0) return true;
    const double r = mover->radius;
    const double floor = WaterRules::floor_y(*water);
    if (sunk) {
        if (static_cast<double>(position.y) + r < floor) {
            sunk = false;
            return false;
        }
        _aim_from_water();
        return true;
    }
    const PixelTerrain* terrain = _match->terrain();
    const double width = terrain ? terrain->width : 1920.0;
    if (WaterRules::is_sunk_out(position, r, *water, width)) {
        _sink_out();
        return true;
    }
    if (position.x >= 0.0f && position.x <= width && _water_mode() != Familiars::WATER_NONE) {
        sinking = false;
        return false;
    }
    if (!WaterRules::is_submerged(position, *water)) {
        sinking = false;
        return false;
    }
    if (!sinking) {
        sinking = true;
        is_jumping = false;
    }
    position = DetMath::make(position.x, static_cast<double>(position.y) + WaterRules::SINK_SPEED / 60.0);
    mover->set_position(position.x, position.y);
    mover->vel_x = 0.0;
    mover->vel_y = 0.0;
    _aim_from_water();
    return true;
}

void Player::_sink_out() {
    sinking = false;
    _match->award_sunk(_player_index);
    _match->ach_sank(_player_index, _match->shield_kinds(*this));
    _play_sfx(_match->unit_sound(SPLASH_SOUND));
    if (is_in_tower) _exit_tower();
    if (hp <= 1) {
        hp = 0;
        _emit_hp();
        _match->check_win_condition();
        return;
    }
    sunk = true;
    if (transform_book < 0) end_flight();
    Water* water = _match->water();
    const double r = mover->radius;
    position = DetMath::make(position.x, WaterRules::floor_y(*water) + WaterRules::PARK_BELOW_FLOOR - r);
    mover->set_position(position.x, position.y);
    mover->vel_x = 0.0;
    mover->vel_y = 0.0;
    _update_birds();
    _match->on_unit_sunk(*this);
}

}  // namespace qel
