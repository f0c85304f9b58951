/*
 * Turns held movement input into single velocity pushes; the only state lasting between calls is
 * the caller's timer and the mover's velocity.
 */
#include "units/FlightControl.h"

#include <algorithm>
#include <cmath>

#include "core/PixelMover.h"
#include "units/UnitMatch.h"

namespace qel {

FlightControl::Thrust FlightControl::step(PixelMover& mover, double& rearm_timer, double delta, bool facing_right,
                                          const UnitMatch& match) {
    if (rearm_timer > 0.0) rearm_timer -= delta;
    // Time alone is not enough: a flier still drifting at 0.6 on either axis must wait even after
    // the 0.4 s have passed.
    if (rearm_timer > 0.0 || std::fabs(mover.vel_x) >= REARM_SPEED || std::fabs(mover.vel_y) >= REARM_SPEED) {
        return Thrust::NONE;
    }
    const double side = facing_right ? 1.0 : -1.0;
    Thrust thrust = Thrust::NONE;
    if (match.action_held("move_left")) {
        // Pushing against the facing direction is weaker, 2 instead of 6.
        mover.vel_x -= facing_right ? THRUST_SIDE : THRUST;
        thrust = Thrust::LEFT;
    } else if (match.action_held("move_right")) {
        mover.vel_x += facing_right ? THRUST : THRUST_SIDE;
        thrust = Thrust::RIGHT;
    } else if (match.action_held("high_jump")) {
        mover.vel_y -= THRUST;
        mover.vel_x += side * THRUST_SIDE;
        thrust = Thrust::UP;
    } else if (match.action_held("long_jump")) {
        mover.vel_y += THRUST;
        mover.vel_x += side * THRUST_SIDE;
        thrust = Thrust::DOWN;
    } else {
        // Leaves the timer alone, so the next press can thrust at once.
        return Thrust::NONE;
    }
    rearm_timer = REARM_MIN_TIME;
    mover.vel_x = std::clamp(mover.vel_x, -MAX_SPEED, MAX_SPEED);
    mover.vel_y = std::clamp(mover.vel_y, -MAX_SPEED, MAX_SPEED);
    return thrust;
}

}  // namespace qel
