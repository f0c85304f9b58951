// The wendrel's tick work: turn phases, the move input, jumps, the step
// award, the aim input, charging and firing, and flight.

#include <algorithm>
#include <cmath>

#include "core/DetMath.h"
#include "core/MountRules.h"
#include "units/Familiars.h"
#include "units/FlightControl.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

// --- phases ----------------------------------------------------------------------------------

void Player::set_phase(Phase p) {
    phase = p;
    // Dropping the previews here makes the next meter start from aim_angle and zero charge, not
    // from a pointer left over from the last aim.
    ui_aim_on = false;
    ui_charging = false;
    look->stop_charge_sound(*this);
    // Only entering AIM resets the power; going back to MOVE leaves the value of the last shot in
    // place.
    if (p == Phase::AIM) power = POWER_MIN;
    // Must come last, because the meter is drawn from the phase and the preview flags set above.
    _redraw_meter();
}

void Player::start_turn() {
    is_active = true;
    is_jumping = false;
    if (mover) mover->frozen = false;
    set_phase(Phase::MOVE);
}

void Player::end_turn() {
    is_active = false;
    // Going through set_phase() also stops the charge sound and clears the meter.
    if (phase == Phase::AIM) set_phase(Phase::MOVE);
    // tick() keeps stepping an inactive wendrel's mover without stopping its walk, so a walk left
    // on here would carry on after the turn.
    if (mover) mover->stop_walk();
}

bool Player::enter_aim_mode() {
    if (phase != Phase::MOVE) return false;
    // A jump still in the air blocks aiming, while an airborne flight does not.
    if (is_jumping && mover && !mover->on_ground && !flight_active) return false;
    is_jumping = false;
    if (mover) {
        mover->vel_x = 0.0;
        mover->vel_y = 0.0;
        mover->stop_walk();
    }
    set_phase(Phase::AIM);
    return true;
}

bool Player::_control_allowed() const {
    if (!_match) return true;
    const TurnPhase t = _match->turn_phase();
    // In any other turn phase tick() ignores the active wendrel's input but still steps its mover,
    // so a fall or a jump runs to its end.
    return t == TurnPhase::MOVE || t == TurnPhase::AIM;
}

void Player::_play_sfx(const OptSound& sound) {
    if (!sound) return;
    if (_match) {
        if (_match->sound_log_on) _match->sound_log.push_back(sound->base_name());
        _match->play_sound(*sound, position);
    }
}

void Player::_follow_mover() {
    if (mover) position = DetMath::make(mover->get_visual_x(), mover->get_visual_y());
}

// --- the tick ----------------------------------------------------------------------------------

void Player::tick(double delta) {
    // Everything below, including the input helpers, uses the mover without testing it, so this
    // return has to stay first.
    if (!mover) {
        _redraw_meter();
        return;
    }
    look->refresh_tower_preview(*this);
    look->refresh_facing(*this);
    // Runs before the mover is stepped, so it measures the distance covered since the previous
    // tick's count.
    _count_steps();
    look->step_footsteps(*this);
    _familiar_water();
    _flight_tick(delta);

    if (is_mounted) {
        if (_mount_gone()) {
            MountRules::unseat(&riding());
        } else if (_control_allowed()) {
            _mounted_input();
        }
        // The flag is read again because the branch above may have ended the ride; a wendrel no
        // longer mounted goes on with its ordinary tick.
        if (is_mounted) return;
    }
    if (_stunned || birds_shown) _update_birds();
    if (_update_water()) return;

    if (is_network_controlled) {
        if (_net_target) {
            // The share of the remaining gap closed in this tick: at 1/60 s it is 15 / 60 = 0.25,
            // so a gap of 40 px shrinks to 30.
            const double k = NET_LERP_SPEED * delta;
            position = DetMath::make(position.x + (static_cast<double>(_net_target->x) - position.x) * k,
                                     position.y + (static_cast<double>(_net_target->y) - position.y) * k);
            // This branch does not step the mover, so it is moved by hand to stay level with
            // position.
            mover->set_position(position.x, position.y);
        } else {
            mover->update(delta);
            _follow_mover();
        }
        look->step_limbs(*this, delta);
        return;
    }
    if (!is_active || !_control_allowed()) {
        if (is_active) mover->stop_walk();
        mover->update(delta);
        _follow_mover();
        look->step_limbs(*this, delta);
        return;
    }
    if (phase == Phase::MOVE) {
        _move_input(delta);
    } else {
        _aim_input();
    }
    // Stepped after the input, so that a walk or jump ordered in this tick is already known to the
    // mover.
    mover->update(delta);
    _follow_mover();
    // Read after the update, so a landing ends the jump in the same tick and enter_aim_mode()
    // accepts the wendrel again.
    if (mover->on_ground) is_jumping = false;
    look->test_landing_sound(*this);
    look->refresh_tower_preview(*this);
    look->step_limbs(*this, delta);
}

void Player::_count_steps() {
    const double x = mover->pos_x;
    if (mover->_walk_dir != 0.0 && mover->on_ground && _last_step_x) {
        // Rounds half up to whole pixels: 0.4 gives 0, 0.5 gives 1 and 2.6 gives 3, the same in
        // both directions.
        const double d = DetMath::floor(std::fabs(x - *_last_step_x) + 0.5);
        // A move that rounds to more than 4 px in one tick earns nothing, so a sudden shift of the
        // body is not paid as walking.
        if (d >= 1.0 && d <= 4.0 && _match) _match->award_stepped(_player_index, static_cast<int>(d));
    }
    // Stored on standing and airborne ticks too; otherwise the first walking tick after a jump
    // would measure the whole jump.
    _last_step_x = x;
}

void Player::_set_facing(bool right) {
    if (facing_right == right) return;
    facing_right = right;
    look->refresh_facing(*this);
}

Vec2 Player::_frost(Vec2 v, bool long_jump) const {
    Familiars* f = _match ? _match->familiars() : nullptr;
    if (!f) return v;
    return Familiars::frost_jump(v, long_jump, f->level(this, Familiars::FROST_SPRITE));
}

void Player::_jump(bool high) {
    is_jumping = true;
    const Vec2 v = high ? _frost(DetMath::make(high_jump_horizontal, high_jump_vertical), false)
                        : _frost(DetMath::make(long_jump_horizontal, long_jump_vertical), true);
    const double side = facing_right ? 1.0 : -1.0;
    // The vertical speed is passed as a positive amount, unlike the negative vel_y in
    // start_flight(). With the default values and no frost change, a high jump facing left is
    // jump(-1.0, 8.0).
    mover->jump(side * v.x, v.y);
    if (_match) _match->award_jumped(_player_index);
    _play_sfx(high ? high_jump_sound : long_jump_sound);
}

void Player::_move_input(double delta) {
    if (_stunned || move_locked) {
        mover->stop_walk();
        return;
    }
    if (_match->action_just_pressed("turn_around")) {
        // A flying wendrel can turn around only while it hovers with both speeds at zero.
        const bool drifting = flight_active && (mover->vel_x != 0.0 || mover->vel_y != 0.0);
        if (!drifting) _set_facing(!facing_right);
    }
    // Tested before the ground check, which would otherwise swallow the input of a wendrel in the
    // air.
    if (flight_active) {
        _flight_input(delta);
        return;
    }
    if (!mover->on_ground) {
        mover->stop_walk();
        return;
    }
    if (is_in_tower) {
        if (_match->action_just_pressed("high_jump") || _match->action_just_pressed("long_jump") ||
            _match->action_just_pressed("detower")) {
            // A jump key pressed in a tower only leaves it; the return keeps the same press from
            // also starting a jump.
            _exit_tower();
            return;
        }
        if (!tower_spell || !tower_spell->tower_can_move) {
            mover->stop_walk();
            return;
        }
    }
    double dir = 0.0;
    if (_match->action_held("move_left")) {
        dir = -1.0;
        _set_facing(false);
    } else if (_match->action_held("move_right")) {
        dir = 1.0;
        _set_facing(true);
    }
    if (dir != 0.0) {
        mover->walk(dir, move_speed);
        if (is_in_tower) _walk_tower_smoke(dir, delta);
    } else {
        mover->stop_walk();
        // Refilling the timer makes the first walking tick in a tower smoke at once.
        _smoke_timer = TOWER_SMOKE_INTERVAL;
    }
    if (is_in_tower) return;
    if (_match->action_just_pressed("high_jump")) {
        _jump(true);
    } else if (_match->action_just_pressed("long_jump")) {
        _jump(false);
    }
}

void Player::_walk_tower_smoke(double direction, double delta) {
    _smoke_timer += delta;
    if (_smoke_timer < TOWER_SMOKE_INTERVAL) return;
    // Starts again from zero without carrying the excess over, so at 1/60 s ticks smoke comes on
    // every eighth walking tick.
    _smoke_timer = 0.0;
    // Both draws come from the shared sequence, headless or not.
    const double u = _match->randf_range(-2.0, 2.0);
    // A separate statement fixes the order of the two draws; as arguments of one call their order
    // would be unspecified in C++.
    const double v = _match->randf_range(-1.0, 1.0);
    const Vec2 at =
        DetMath::make(static_cast<double>(position.x) - direction * 10.0 + u, static_cast<double>(feet().y) - 2.0 + v);
    _match->spawn_tower_smoke(at);
}

// --- aiming and firing ----------------------------------------------------------------------------

Vec2 Player::fire_origin() const {
    if (is_in_tower && tower_shape) return AimMeter::origin(aim_body());
    return position;
}

AimBody Player::aim_body() const {
    AimBody b;
    b.position = position;
    if (is_in_tower && tower_shape) b.tower_size = tower_shape->size;
    b.character_size = CHARACTER_SIZE;
    return b;
}

void Player::_aim_input() {
    mover->stop_walk();
    if (_match->action_just_pressed("cancel_aim")) {
        // The phase changes before the signal, so listeners already see MOVE, and the return keeps
        // a click in the same tick from firing.
        set_phase(Phase::MOVE);
        aim_cancelled.emit();
        return;
    }
    const Vec2 p = _match->pointer();
    const Vec2 o = fire_origin();
    // y grows downwards, so aiming up gives a negative angle: a pointer 100 px right of and 100 px
    // above the origin gives about -0.785.
    aim_angle = DetMath::atan2(static_cast<double>(p.y) - o.y, static_cast<double>(p.x) - o.x);
    _redraw_meter();
    _set_facing(p.x > position.x);
    // Fixed-strength spells fire here on a click at full power; cast_command() refuses them and
    // serves the charged ones.
    if (fixed_strength && _match->world_click()) {
        fire_point = p;
        fire_far = _match->action_held("far_flash");
        power = POWER_MAX;
        _fire();
    }
}

void Player::ui_aim(Vec2 pointer) {
    ui_aim_on = true;
    const Vec2 o = fire_origin();
    // Kept apart from aim_angle, which _fire() reads, so moving the preview never changes the
    // shot.
    ui_aim_angle = DetMath::atan2(static_cast<double>(pointer.y) - o.y, static_cast<double>(pointer.x) - o.x);
    ui_facing = pointer.x > position.x;
    look->refresh_facing(*this);
    _redraw_meter();
}

void Player::ui_charge(bool on, double p) {
    ui_charging = on;
    ui_power = p;
    _redraw_meter();
}

double Player::charge_power_at(int64_t increments, double speed) {
    // Negative counts become 0 and yield POWER_MIN; the upper cap bounds the loop for any count
    // passed in.
    const int64_t n = std::clamp<int64_t>(increments, 0, MAX_CHARGE_INCREMENTS);
    // At 500 per second one increment adds about 8.33, so 60 increments give about 700 and about
    // 120 reach the maximum; the short charge adds 25 and needs 40.
    const double step = speed * (1.0 / 60.0);
    double p = POWER_MIN;
    for (int64_t i = 0; i < n; ++i) p = std::clamp(p + step, POWER_MIN, POWER_MAX);
    return p;
}

double Player::charge_power(int64_t increments) const {
    if (debug_lock_min_power) return POWER_MIN;
    return charge_power_at(increments, short_charge_mode ? SHORT_CHARGE_SPEED : CHARGE_SPEED);
}

void Player::cast_command(Vec2 target, int64_t increments) {
    if (phase != Phase::AIM || fixed_strength) return;
    const Vec2 o = fire_origin();
    aim_angle = DetMath::atan2(static_cast<double>(target.y) - o.y, static_cast<double>(target.x) - o.x);
    fire_point = target;
    fire_far = _match && _match->action_held("far_flash");
    _set_facing(target.x > position.x);
    // The power comes from the increment count alone, not from ui_power, which only feeds the
    // meter.
    power = charge_power(increments);
    _fire();
}

void Player::_fire() {
    const double dx = DetMath::cos(aim_angle), dy = DetMath::sin(aim_angle);
    const Spell* spell = _match ? _match->current_spell() : nullptr;
    const int id = spell ? spell->spell_id : -1;
    const Vec2 o = fire_origin();
    const double reach = AimMeter::launch_distance(aim_body(), id);
    const Vec2 start = DetMath::make(o.x + dx * reach, o.y + dy * reach);
    // Emitted before the phase change, so listeners run while the wendrel is still in AIM.
    fired_projectile.emit(start, DetMath::make(dx, dy), power);
    set_phase(Phase::MOVE);
}

void Player::_redraw_meter() {
    meter_overlay.clear();
    if (phase != Phase::AIM || fixed_strength) return;
    if (_match && _match->turn_is_private()) return;
    // Maps the power range to 0 to 100 and cuts off the fraction: a ui_power of 700 shows 50.
    const int charge = ui_charging ? static_cast<int>((ui_power - POWER_MIN) / 1000.0 * 100.0) : 0;
    const double a = ui_aim_on ? ui_aim_angle : aim_angle;
    const Vec2 o = AimMeter::origin(aim_body());
    const Vec2 aim =
        DetMath::make(o.x + DetMath::cos(a) * AimMeter::METER_REACH, o.y + DetMath::sin(a) * AimMeter::METER_REACH);
    AimMeter::draw_charge(meter_overlay, aim_body(), aim, charge);
}

// --- flight -------------------------------------------------------------------------------------------

void Player::start_flight() {
    if (flight_active || !mover) return;
    flight_active = true;
    _flight_ends_at_rest = false;
    is_jumping = false;
    mover->flight_mode = true;
    mover->frozen = false;
    mover->stop_walk();
    mover->vel_x = 0.0;
    // Negative is upwards, so the wendrel leaves the ground without any thrust input.
    mover->vel_y = -FLIGHT_LIFTOFF;
    _flight_rearm = 0.0;
}

void Player::end_flight() {
    // Cleared even when no flight is active, so a leftover request cannot end a later flight.
    _flight_ends_at_rest = false;
    if (!flight_active) return;
    flight_active = false;
    if (mover) {
        mover->flight_mode = false;
        mover->frozen = false;
    }
}

void Player::set_transform_visual(std::string sheet, int frames, double fps, Vec2 offset) {
    // An empty sheet name or a frame count below one leaves the present visual unchanged.
    if (sheet.empty() || frames <= 0) return;
    transform_visual = TransformVisual{std::move(sheet), frames, fps, offset};
    look->transform_visual_set(*this);
}

void Player::_flight_input(double delta) {
    const FlightControl::Thrust t = FlightControl::step(*mover, _flight_rearm, delta, facing_right, *_match);
    if (t == FlightControl::Thrust::NONE) return;
    if (t == FlightControl::Thrust::LEFT || t == FlightControl::Thrust::RIGHT)
        _set_facing(t == FlightControl::Thrust::RIGHT);
    // Any thrust releases a frozen mover; without one it stays as it was.
    mover->frozen = false;
}

void Player::_flight_tick(double delta) {
    _update_flight_puffs(delta);
    if (_flight_ends_at_rest) {
        if (!flight_active || !mover) {
            // The request lapses if the flight has already ended some other way.
            _flight_ends_at_rest = false;
        } else if (mover->vel_x == 0.0 && mover->vel_y == 0.0) {
            end_flight();
        }
    }
}

void Player::_update_flight_puffs(double delta) {
    if (!flight_active) {
        // A timer at zero makes the first tick of the next flight emit at once.
        _flight_puff_timer = 0.0;
    } else if (transform_visual) {
        _flight_puff_timer = 0.0;
    } else {
        _flight_puff_timer -= delta;
        // At 1/60 s ticks the 0.02 s interval gives a puff every second tick, and the 0.12 s one a
        // wisp every eighth.
        if (_flight_puff_timer <= 0.0) {
            _flight_puff_timer = void_form ? VOID_WISP_INTERVAL : FLIGHT_PUFF_INTERVAL;
            const Vec2 at = void_form
                                ? position
                                : DetMath::make(position.x, static_cast<double>(position.y) + FLIGHT_PUFF_Y_OFFSET);
            look->emit_flight_puff(*this, at, void_form);
        }
    }
}

}  // namespace qel
