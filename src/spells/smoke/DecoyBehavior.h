#pragma once
// The Decoy stands for its summoner's wendrel: it bears "decoy_of" (the
// wendrel's seat) and takes its facing. Its look copy moves the copied hands
// and feet in the wendrel's walk: the poses are whole numbers from DetMath
// with right shifts that round toward minus infinity.

#include <array>

#include "combat/MinionBehavior.h"

namespace qel {

class DecoyBehavior : public MinionBehavior {
public:
    static constexpr const char* TAG = "decoy_of";
    static constexpr const char* LOOK_NAME = "DecoyLook";
    static constexpr double WALK_PHASE_SPEED = 20.0;

    enum Limb { STAFF = 0, GLOVE = 1, BACK = 2, FRONT = 3 };
    struct Offset {
        int x = 0;
        int y = 0;
        friend bool operator==(const Offset&, const Offset&) = default;
    };
    using Pose = std::array<Offset, 4>;

    bool copied = false;
    bool copied_facing_right = true;
    double phase = 0.0;

    void attached() override;
    // The walking pose at a phase (the standing pose has every y at 0).
    static Pose pose(double phase, bool walking);
    // The air pose: the walking pose with hands and feet held apart by the
    // vertical velocity (pixels a step), at most 4 pixels.
    static Pose air_pose(double phase, double vel_y);
    // Horizontal scale of the look copy for the facing shown now.
    double mirror(bool shown_facing_right) const { return shown_facing_right == copied_facing_right ? 1.0 : -1.0; }
};

}  // namespace qel
