// The minion's tick work: turn phases, the move input and jumps, the move
// intent, the aim input, charging and firing.

#include <algorithm>
#include <cmath>

#include "core/DetMath.h"
#include "core/SimProfile.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/MinionHost.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// Books the tick's wall time under "minions" when the profiler runs; timing
// never feeds back into the simulation.
class ProfileScope {
public:
    // -1 records that the profiler was off at the start, so switching it on in mid-tick books no
    // span without a start time.
    ProfileScope() : _since(SimProfile::on() ? SimProfile::now_usec() : -1) {}
    ~ProfileScope() {
        if (_since >= 0) SimProfile::add("minions", _since);
    }
    // A copy would book the same span a second time when it is destroyed.
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    int64_t _since;
};

}  // namespace

// --- phases ----------------------------------------------------------------------------------

void Creature::set_phase(Phase p) {
    // Each phase change drops the charge, the aim preview and the charge sound, so none of them
    // leaks into the next phase. Power is reset only on entering AIM; a change to MOVE leaves the
    // last value in place.
    phase = p;
    ui_aim_on = false;
    ui_charging = false;
    is_charging = false;
    look->stop_charge_sound(*this);
    if (p == Phase::AIM) power = POWER_MIN;
}

void Creature::start_turn() {
    is_active = true;
    is_jumping = false;
    if (mover) mover->frozen = false;
    set_phase(Phase::MOVE);
}

void Creature::end_turn() {
    is_active = false;
    if (phase == Phase::AIM) set_phase(Phase::MOVE);
    if (mover) mover->stop_walk();
}

// Refuses outside MOVE, and for a walker still in the air from its own jump. One that is airborne
// without having jumped may aim, as may a flyer or a minion without a mover. Success clears the
// speed, so the minion does not drift on while aiming.
bool Creature::enter_aim_mode() {
    if (phase != Phase::MOVE) return false;
    const bool grounded = !mover || mover->on_ground;
    if (!is_flying && is_jumping && !grounded) return false;
    is_jumping = false;
    if (mover) {
        mover->vel_x = 0.0;
        mover->vel_y = 0.0;
        mover->stop_walk();
    }
    set_phase(Phase::AIM);
    return true;
}

bool Creature::_control_allowed() const {
    if (!_match) return true;
    const TurnPhase t = _match->turn_phase();
    return t == TurnPhase::MOVE || t == TurnPhase::AIM;
}

// The clock that ages move intents: the match's frame, or the minion's own tick count when there
// is no match.
int64_t Creature::_now_frame() const { return _match ? _match->sim_frame() : _own_steps; }

void Creature::_play_sfx(const OptSound& sound, double pitch) {
    if (!sound || !_match) return;
    // The log entry is made before the choice of player, so it appears with or without a host.
    // Only the host receives the pitch.
    if (_match->sound_log_on) _match->sound_log.push_back(sound->base_name());
    if (_host) {
        _host->play_creature_sound(*sound, position, pitch);
    } else {
        _match->play_sound(*sound, position);
    }
}

void Creature::_set_facing(bool right) {
    if (facing_right == right) return;
    facing_right = right;
    look->refresh_facing(*this);
}

// The mover owns the place and position is derived from it. Code that moves position directly must
// write it back to the mover less the offset, or the next call here undoes the move.
void Creature::_follow_mover() {
    if (!mover) return;
    position = DetMath::make(mover->get_visual_x() + visual_offset.x, mover->get_visual_y() + visual_offset.y);
}

// --- the tick ---------------------------------------------------------------------------------------

void Creature::tick(double delta) {
    ProfileScope profile;
    ++_own_steps;
    if (!mover) {
        look->redraw(*this);
        return;
    }
    look->upkeep(*this, delta);
    // While aiming in a private turn, _held_facing keeps the side from before the aim, although
    // facing_right goes on following the pointer.
    const bool private_aim = phase == Phase::AIM && is_active && _match && _match->turn_is_private();
    if (!private_aim) _held_facing = facing_right;
    _update_swim_floor();
    // True means that drowning or sinking has used up the tick: no input is read and the mover
    // does not step.
    if (_update_water()) {
        look->redraw(*this);
        return;
    }
    if (is_mounted) {
        // A mount that has vanished unseats the minion, which then goes on through the walking
        // code below in the same tick.
        if (!mount()) {
            if (_mount.face) Log::warn("MINION ", get_creature_name(), ": its mount is gone; unseated");
            dismount();
        } else if (is_active && phase == Phase::AIM) {
            _aim_input();
        } else if (_control_allowed()) {
            _mounted_input();
        }
        // Asked again because the input may have jumped off. A minion still seated skips its
        // mover, since the mount places it; one that left needs the mover's step now for its jump
        // to begin.
        if (is_mounted) {
            look->refresh_facing(*this);
            look->redraw(*this);
            return;
        }
    }
    // Out of control the body still steps, so falls and move intents run on; only the player's
    // input is left out.
    if (!is_active || !_control_allowed()) {
        if (is_active) mover->stop_walk();
        _apply_move_intent();
        mover->update(delta);
        _follow_mover();
        _carry_rider();
        look->step_walk(*this, delta);
        look->refresh_facing(*this);
        look->redraw(*this);
        return;
    }
    if (phase == Phase::MOVE) {
        _move_input();
    } else {
        _aim_input();
    }
    // The intent comes after the input, so a live one replaces the walk the keys asked for. The
    // mover then steps, position follows, and the rider is placed last, at this tick's spot and
    // not the previous one.
    _apply_move_intent();
    mover->update(delta);
    _follow_mover();
    _carry_rider();
    // Landing is judged on the ground state after the step, not on the one the jump started from.
    if (is_jumping && mover->on_ground) is_jumping = false;
    look->refresh_tower_preview(*this);
    look->step_walk(*this, delta);
    look->step_anim_speed(*this);
    look->refresh_facing(*this);
    look->redraw(*this);
}

// --- walking and jumping -----------------------------------------------------------------------------

void Creature::_move_input() {
    if (_stunned) {
        mover->stop_walk();
        return;
    }
    if (_match->action_just_pressed("turn_around")) {
        // A flyer turns on this key only at rest; in motion the side is left to the thrust.
        const bool drifting = is_flying && (mover->vel_x != 0.0 || mover->vel_y != 0.0);
        if (!drifting) _set_facing(!facing_right);
    }
    if (is_flying) {
        fly_move(TICK_DELTA);
        return;
    }
    // A walker in the air can neither steer nor jump again.
    if (!mover->on_ground) {
        mover->stop_walk();
        return;
    }
    double dir = 0.0;
    // Left wins when both directions are held.
    if (_match->action_held("move_left")) {
        dir = -1.0;
        _set_facing(false);
    } else if (_match->action_held("move_right")) {
        dir = 1.0;
        _set_facing(true);
    }
    if (dir != 0.0) {
        mover->walk(dir, 1.0);
    } else {
        mover->stop_walk();
    }
    if (_match->action_just_pressed("high_jump")) {
        _jump(true);
    } else if (_match->action_just_pressed("long_jump")) {
        _jump(false);
    }
}

// Kind 1 is the high jump and 0 the long one; a hopping monkey gets the same hop for both. The
// horizontal part carries no side, which the caller adds. The familiar's boost comes last, on top
// of the base values.
Vec2 Creature::_get_jump_velocities(int kind) const {
    const bool zombie_monkeys = _host && _host->zombie_monkeys();
    Vec2 v;
    if (CreatureTypes::hops(creature_type_id, is_undead, zombie_monkeys)) {
        v = CreatureTypes::MONKEY_HOP;
    } else {
        const CreatureTypes::Jumps j = CreatureTypes::jumps(creature_type_id);
        v = kind == 1 ? j.high : j.long_jump;
    }
    Familiars* f = _match ? _match->familiars() : nullptr;
    if (!f) return v;
    return Familiars::frost_jump(v, kind == 0, f->level(_minion_face.get(), Familiars::FROST_SPRITE));
}

void Creature::_jump(bool high) {
    is_jumping = true;
    // With no boost, a dwarf's long jump is (6, 2), so facing left it passes -6 and 2 to the
    // mover.
    const Vec2 v = _get_jump_velocities(high ? 1 : 0);
    const double side = facing_right ? 1.0 : -1.0;
    mover->jump(side * v.x, v.y);
    _play_sfx(high ? high_jump_sound : long_jump_sound);
}

void Creature::set_move_intent(double direction) {
    // This test must precede the clamp, because a NaN compares false with both bounds and would
    // pass through it.
    if (!std::isfinite(direction)) {
        Log::warn("MINION ", get_creature_name(), ": move intent is not a number; stopped");
        direction = 0.0;
    }
    _move_intent = std::clamp(direction, -1.0, 1.0);
    // The stamp gives the intent a limited life, so a caller that wants a longer walk has to set
    // it again. A direction of 2.5 is stored as 1.
    _move_intent_frame = _now_frame();
    if (_move_intent == 0.0 && mover) mover->stop_walk();
}

void Creature::_apply_move_intent() {
    if (_move_intent == 0.0 || !mover) return;
    // An intent set at frame f still drives at f + MOVE_INTENT_TICKS and is dropped one frame
    // later. A stun drops it at once.
    if (_stunned || _now_frame() - _move_intent_frame > MOVE_INTENT_TICKS) {
        _move_intent = 0.0;
        mover->stop_walk();
        return;
    }
    // In the air the intent is kept but not used, so it resumes on landing if it has not expired
    // by then.
    if (is_flying || !mover->on_ground) return;
    _set_facing(_move_intent > 0.0);
    mover->walk(_move_intent, 1.0);
}

// --- aiming and firing -------------------------------------------------------------------------------

AimBody Creature::aim_body() const {
    AimBody b;
    b.position = position;
    b.creature_size = _creature_size;
    return b;
}

void Creature::_aim_input() {
    if (mover) mover->stop_walk();
    if (_match->action_just_pressed("cancel_aim")) {
        is_charging = false;
        set_phase(Phase::MOVE);
        // Sent after the phase change, so listeners already find the minion in MOVE.
        aim_cancelled.emit();
        return;
    }
    const Vec2 p = _match->pointer();
    const Vec2 v = _match->aim_clamp(_match->current_spell(), DetMath::make(static_cast<double>(p.x) - position.x,
                                                                            static_cast<double>(p.y) - position.y));
    aim_angle = DetMath::atan2(v.y, v.x);
    // The side follows the raw pointer, while the angle uses the clamped vector. A pointer exactly
    // above the minion faces it left.
    _set_facing(p.x > position.x);
    // Only fixed-strength shots start from a click here; cast_command() refuses those and takes
    // the charged ones, so the two paths never overlap.
    if (fixed_strength && _match->world_click()) {
        power = POWER_MAX;
        _fire();
    }
}

// Fills the preview fields only. aim_angle, facing_right and power, which decide the shot, stay
// untouched.
void Creature::ui_aim(Vec2 pointer) {
    ui_aim_on = true;
    Vec2 v = DetMath::make(static_cast<double>(pointer.x) - position.x, static_cast<double>(pointer.y) - position.y);
    if (_match) v = _match->aim_clamp(_match->current_spell(), v);
    ui_aim_angle = DetMath::atan2(v.y, v.x);
    ui_facing = pointer.x > position.x;
    look->refresh_facing(*this);
    look->redraw(*this);
}

void Creature::ui_charge(bool on, double p) {
    ui_charging = on;
    ui_power = p;
    look->redraw(*this);
}

double Creature::charge_power(int64_t increments) const { return Player::charge_power_at(increments, CHARGE_SPEED); }

// Takes nothing from the preview: angle, side and power are computed again from the target and the
// number of charge increments. A command that arrives outside AIM is ignored.
void Creature::cast_command(Vec2 target, int64_t increments) {
    if (phase != Phase::AIM || fixed_strength) return;
    Vec2 v = DetMath::make(static_cast<double>(target.x) - position.x, static_cast<double>(target.y) - position.y);
    if (_match) v = _match->aim_clamp(_match->current_spell(), v);
    aim_angle = DetMath::atan2(v.y, v.x);
    _set_facing(target.x > position.x);
    power = charge_power(increments);
    _fire();
}

void Creature::_fire() {
    const double dx = DetMath::cos(aim_angle), dy = DetMath::sin(aim_angle);
    const Spell* spell = _match ? _match->current_spell() : nullptr;
    const int id = spell ? spell->spell_id : -1;
    const double reach = AimMeter::launch_distance(aim_body(), id);
    // The shot starts on the aim line, away from the centre: at (100, 50) with angle 0 and a reach
    // of 20 it starts at (120, 50).
    const Vec2 start = DetMath::make(position.x + dx * reach, position.y + dy * reach);
    _play_attack_anim();
    // Emitted before the phase goes back to MOVE, so listeners run while the minion is still in
    // AIM.
    fired_projectile.emit(start, DetMath::make(dx, dy), power);
    is_charging = false;
    set_phase(Phase::MOVE);
}

}  // namespace qel
