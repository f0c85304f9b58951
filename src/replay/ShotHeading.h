#pragma once
// The angle a flying shot's picture is turned by: the behaviour's own spin
// where it spins the picture, else the velocity's direction for a record that
// turns with it (kept while the velocity cannot tell one), else unchanged.
// The live look and the picture recorder both turn shots by it, so a replay
// shows a shot at the angle the match drew it.

namespace qel {

class Projectile;

class ShotHeading {
public:
    // The angle after `current` for the shot as it stands now.
    static float next(float current, const Projectile& shot);
    // The velocity's angle, or `current` when the velocity does not allow
    // one (a record pointing up needs both components).
    static float turned(float current, double vx, double vy, bool points_up);
};

}  // namespace qel
