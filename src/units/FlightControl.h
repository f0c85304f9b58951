#pragma once
// Flight thrust, shared by the wendrel and the flying minion: a flier moves in
// short pushes, each allowed only once the last one has died down. The mover
// slows a flying body by itself at every 50 Hz step.

namespace qel {

class PixelMover;
class UnitMatch;

class FlightControl {
public:
    // In px per 1/50 s step and seconds.
    static constexpr double THRUST = 6.0;
    static constexpr double THRUST_SIDE = 2.0;
    static constexpr double MAX_SPEED = 12.0;
    static constexpr double REARM_SPEED = 0.5;
    static constexpr double REARM_MIN_TIME = 0.4;

    // What the held input asked of one thrust.
    enum class Thrust { NONE, LEFT, RIGHT, UP, DOWN };

    // Counts the rearm timer down by delta and, when the flier may thrust,
    // gives the push of the first held thrust action, restarts the timer and
    // clamps the velocity. The caller turns a LEFT or RIGHT flier to face that way.
    static Thrust step(PixelMover& mover, double& rearm_timer, double delta, bool facing_right, const UnitMatch& match);
};

}  // namespace qel
