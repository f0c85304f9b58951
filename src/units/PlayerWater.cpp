// The wendrel in the water: the familiars' swimming and skidding, sinking,
// sinking out and parking below the floor.

#include <algorithm>
#include <cmath>

#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/Water.h"
#include "core/WaterRules.h"
#include "units/Familiars.h"
#include "units/Player.h"
#include "units/UnitMatch.h"
#include "units/WaterLine.h"

namespace qel {

namespace {

// Decides what water does to the wendrel, by two routes. Where a familiar or the ice castle gives
// a water mode, _familiar_water holds it at a line through WaterLine; otherwise _update_water
// lowers it a little per call until _sink_out kills it or parks it at the floor. _update_water
// returns false when the water leaves the wendrel alone, and true for one that is dead, sunk or
// sinking.
constexpr int SPLASH_SOUND = 54;

}  // namespace

int Player::_water_mode() const {
    Familiars* f = _match ? _match->familiars() : nullptr;
    int mode = f ? f->water_mode(this) : Familiars::WATER_NONE;
    // The ice castle only fills in for a missing mode, so a swimming familiar still swims. This
    // must come before the health test, which can take the skid away again.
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
        WaterLine::remove(*mover);
        return;
    }
    PixelTerrain* terrain = _match->terrain();
    const double width = terrain ? terrain->width : 0.0;
    WaterLine line;
    if (!line.place(*mover, *water, width, mode == Familiars::WATER_SWIM)) return;
    // freeze returns true only when it made new ice, so standing on existing ice costs no health.
    // A drain of 5 at 3 hp leaves 1.
    if (mode == Familiars::WATER_SKID && std::fabs(line.gap()) <= 0.5 && line.freeze(terrain)) {
        const bool ice_castle = is_in_tower && tower_spell && tower_spell->spell_id == ICE_CASTLE_SPELL;
        if (!ice_castle) hp = std::max(1, hp - Familiars::SKID_DRAIN);
        _emit_hp();
    }
    if (line.settle(*mover)) is_jumping = false;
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
        // With the floor at 1000 and a radius of 10, y = 989 puts the lower edge at 999, above the
        // floor, and ends the sunk state.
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
    // A water mode prevents sinking only between the side edges. The sunk-out test comes first and
    // so applies to swimmers too.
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
    // One sixtieth of the speed per call: a speed of 30 would sink 0.5 each time. The velocities
    // are zeroed so that no earlier motion adds to it.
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
    // The shield kinds are counted before _exit_tower clears the tower's fields.
    _match->ach_sank(_player_index, _match->shield_kinds(*this));
    _play_sfx(_match->unit_sound(SPLASH_SOUND));
    if (is_in_tower) _exit_tower();
    // Only hp counts here, the tower's hit points being gone already: 1 dies, 2 survives and is
    // parked.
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
