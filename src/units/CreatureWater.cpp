// The minion off plain walking: flight thrust, carrying a rider, riding a
// mount, and the water: the swim line and its ice, the water test, sinking
// and drowning.

#include <algorithm>
#include <cmath>

#include "core/DetMath.h"
#include "core/MountRules.h"
#include "core/PixelTerrain.h"
#include "core/Water.h"
#include "core/WaterRules.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/FlightControl.h"
#include "units/MinionHost.h"
#include "units/UnitMatch.h"
#include "units/WaterLine.h"

namespace qel {

namespace {

// The arena width the water rules assume without a terrain.
constexpr double DEFAULT_WIDTH = 1920.0;

}  // namespace

// --- flight ----------------------------------------------------------------------------------

void Creature::fly_move(double delta) {
    if (!mover || !_match) return;
    // The step works on the mover and the rearm timer, which lasts from tick to tick. Its result
    // is used only to turn the minion; any thrust other than left or right keeps the side.
    const FlightControl::Thrust t = FlightControl::step(*mover, _fly_rearm_timer, delta, facing_right, *_match);
    if (t == FlightControl::Thrust::LEFT || t == FlightControl::Thrust::RIGHT)
        _set_facing(t == FlightControl::Thrust::RIGHT);
}

// --- riding --------------------------------------------------------------------------------------

void Creature::_carry_rider() {
    RidingUnit* r = rider();
    if (!r) {
        // A link whose unit can no longer be found is cleared along with the last place, so the
        // warning comes once and not every tick.
        if (_rider.face) {
            Log::warn("MINION ", get_creature_name(), ": its rider is gone; link dropped");
            _rider = {};
            _rider_placed_at.reset();
        }
        return;
    }
    // A still mount lets its rider face where it likes; the first placement
    // never turns it.
    const bool moved = _rider_placed_at && !(*_rider_placed_at == position);
    // Compared with the previous place first and stored afterwards; storing it earlier would make
    // the mount look still in every tick.
    MountRules::place(riding(), moved);
    _rider_placed_at = position;
}

// Returns the former rider, or null when there was none. The rider is unseated before its mover
// looks for a fall, and the links are cleared in either case.
RidingUnit* Creature::dismount_rider() {
    RidingUnit* r = rider();
    if (r) {
        MountRules::unseat(r);
        if (PixelMover* m = r->mover()) m->check_should_fall();
    }
    _rider = {};
    _rider_placed_at.reset();
    return r;
}

void Creature::dismount() {
    if (!is_mounted) return;
    MountRules::unseat(&riding());
    // Unseating skips a unit that is being freed; the links go either way.
    is_mounted = false;
    _mount = {};
    if (mover) {
        // Thawed before the fall check, so that a minion left in the air can drop.
        mover->frozen = false;
        mover->check_should_fall();
    }
}

void Creature::_mounted_input() {
    if (!is_active || phase != Phase::MOVE || _stunned) return;
    if (_match->action_just_pressed("turn_around")) _set_facing(!facing_right);
    // A held direction overrides the turn made just above.
    if (_match->action_held("move_left")) {
        _set_facing(false);
    } else if (_match->action_held("move_right")) {
        _set_facing(true);
    }
    const bool high = _match->action_just_pressed("high_jump");
    if (!high && !_match->action_just_pressed("long_jump")) return;
    // Must come before the jump, because it releases the frozen mover and ends the riding state
    // that tick() tests next.
    dismount();
    is_jumping = true;
    const bool hop = CreatureTypes::hops(creature_type_id, is_undead, _host && _host->zombie_monkeys());
    // The rider's own long jump is the starting value for both kinds of leap; the high flag tells
    // jump_off() which one is wanted.
    const Vec2 own_long = hop ? CreatureTypes::MONKEY_HOP : CreatureTypes::jumps(creature_type_id).long_jump;
    Vec2 v = MountRules::jump_off(own_long, high);
    if (Familiars* f = _match->familiars())
        v = Familiars::frost_jump(v, !high, f->level(&minion_surface(), Familiars::FROST_SPRITE));
    const double side = facing_right ? 1.0 : -1.0;
    if (mover) mover->jump(side * v.x, v.y);
    _play_sfx(high ? high_jump_sound : long_jump_sound);
}

// --- water ---------------------------------------------------------------------------------------

bool Creature::can_swim() const {
    if (CreatureTypes::swims(creature_type_id)) return true;
    Familiars* f = _match ? _match->familiars() : nullptr;
    return f && f->water_mode(_minion_face.get()) == Familiars::WATER_SWIM;
}

// Health is tested before anything else, so even a kind that skids by nature stops once it is down
// to the limit.
bool Creature::skids() const {
    if (creature_hp <= WaterRules::SKID_MIN_HEALTH) return false;
    if (CreatureTypes::skids(creature_type_id)) return true;
    Familiars* f = _match ? _match->familiars() : nullptr;
    return f && f->water_mode(_minion_face.get()) == Familiars::WATER_SKID;
}

bool Creature::is_floating() const {
    if (!mover || !std::isfinite(mover->water_floor_y) || !can_swim()) return false;
    // Y grows downward, and the feet may hang up to 1 px above the line. With radius 10 and the
    // line at 311, a centre at 300 floats and one at 299 does not.
    return mover->pos_y + mover->radius + 1.0 >= mover->water_floor_y;
}

// Swimming takes precedence over skidding. When neither applies, or there is no water, the line is
// removed, so a lost ability leaves no floor behind in the mover.
void Creature::_update_swim_floor() {
    if (!mover) return;
    const bool swim = can_swim();
    const bool skid = !swim && skids();
    Water* water = _match ? _match->water() : nullptr;
    if ((!swim && !skid) || !water) {
        WaterLine::remove(*mover);
        return;
    }
    PixelTerrain* terrain = _match->terrain();
    const double width = terrain ? terrain->width : DEFAULT_WIDTH;
    WaterLine line;
    if (!line.place(*mover, *water, width, swim)) return;
    // Health is paid only when the feet are within half a pixel above the line and ice was really
    // made. The floor of 1 keeps skidding from killing the minion.
    if (skid && line.gap() >= 0.0 && line.gap() <= 0.5 && line.freeze(terrain)) {
        creature_hp = std::max(1, creature_hp - Familiars::SKID_DRAIN);
        _emit_hp();
    }
    if (line.settle(*mover)) is_jumping = false;
}

// True tells tick() to stop there. Sinking out is tested first, so it drowns swimmers too; the
// exemption for swimming and skidding comes only after it.
bool Creature::_update_water() {
    Water* water = _match ? _match->water() : nullptr;
    if (!water || !mover || creature_hp <= 0) return false;
    const PixelTerrain* terrain = _match->terrain();
    const double width = terrain ? terrain->width : DEFAULT_WIDTH;
    if (WaterRules::is_sunk_out(position, mover->radius, *water, width)) {
        _drown();
        return true;
    }
    // The exemption ends at the arena's sides: at x = -5 a swimmer goes on to the submerged test
    // and can sink like others.
    if (position.x >= 0.0f && position.x <= width && (can_swim() || skids())) {
        sinking = false;
        return false;
    }
    if (!WaterRules::is_submerged(position, *water)) {
        sinking = false;
        return false;
    }
    if (CreatureTypes::is_tree(creature_type_id)) {
        _drown();
        return true;
    }
    // The rider is let go once, in the first tick of sinking.
    if (!sinking) {
        sinking = true;
        dismount_rider();
    }
    position = DetMath::make(position.x, static_cast<double>(position.y) + WaterRules::SINK_SPEED * TICK_DELTA);
    // The reverse of _follow_mover(): with the offset taken off again, body and picture stay
    // together when normal ticks resume. Speed is cleared so that none is left over from before
    // the sinking.
    mover->set_position(static_cast<double>(position.x) - visual_offset.x,
                        static_cast<double>(position.y) - visual_offset.y);
    mover->vel_x = 0.0;
    mover->vel_y = 0.0;
    return true;
}

// With health at 0, _update_water() returns early from then on, so the drowning is not repeated
// each tick. The rider is released and the tag set before the host hears of it, so the host sees
// the finished state.
void Creature::_drown() {
    sinking = false;
    dismount_rider();
    creature_hp = 0;
    set_tag(DROWNED_TAG, true);
    if (_host) _host->on_creature_sunk(*this);
}

}  // namespace qel
