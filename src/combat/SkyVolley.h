#pragma once
// Where the projectiles of one volley dropped from the sky start and which
// way they drift, so that each arrives over its share of the target row.

#include <vector>

#include "combat/Point2.h"

namespace qel {

struct Spell;

struct SkyVolley {
    // Every projectile starts this high above the arena's top.
    static constexpr double START_Y = -544.0;

    struct Drop {
        Point2 start;
        double dir = 1.0;  // -1 leftward, +1 rightward
    };

    // Steps a projectile falls to reach the target's height.
    static double fall_steps(double target_y);
    // The drops of one volley of `spell` onto `target`; `bonus` more
    // projectiles continue the row past its right-hand end.
    static std::vector<Drop> plan(const Spell& spell, Point2 target, int bonus);
};

}  // namespace qel
