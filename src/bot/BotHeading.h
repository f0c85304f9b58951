#pragma once
// The footprint's heading step of a velocity, the very answer of
// Silhouette::heading_step, without its arctangent: a quick guess of the
// angle names a step, and the cross products with that step's two edges prove
// the velocity lies inside it. A velocity within a hair of an edge (or one
// that is zero, huge or not finite) is answered by the arctangent itself.

#include <array>

#include "combat/Silhouette.h"

namespace qel {

class BotHeading {
public:
    explicit BotHeading(const Spell* spell);
    int step(double vx, double vy, int last) const;

private:
    using Edges = std::array<double, 2 * Silhouette::TURN_STEPS>;
    // The unit vectors of the steps' upper edges, x then y for each step.
    static const Edges& _edges(bool points_up);
    static constexpr int WALK = 2;

    const Spell* _spell;
    bool _turns;
    const Edges* _edge = nullptr;
    // The quarter turn a picture drawn pointing up adds to the angle.
    double _turn = 0.0;
};

}  // namespace qel
