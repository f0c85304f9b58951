/*
 * Pins a shot by rewriting its position and velocity at each call, until the twentieth puts back
 * the velocity saved at the first.
 */
#include "spells/BreathHold.h"

#include "combat/Projectile.h"

namespace qel {

void BreathHold::step(Projectile& p) {
    if (p.has_exploded || _h >= HOLD_STEPS) return;
    if (_h == 0) {
        _velocity = {p.vel_x, p.vel_y};
        _start = p.position;
    }
    ++_h;
    p.position = _start;
    p.vel_x = 0.0;
    p.vel_y = LIFT;
    if (_h == HOLD_STEPS) {
        p.vel_x = _velocity.x;
        p.vel_y = _velocity.y;
    }
}

}  // namespace qel
