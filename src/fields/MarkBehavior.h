#pragma once
// The mark: at its shot's first step every unit within 128 px of the aimed
// point (rim included, the caster's own side too) is tagged "smoke_mark" =
// [marker seat, 2], gets one crosshair, and a ring spreads where it fell.
// The shot then ends without a blast. A shot without an aimed point (or with
// the zero point) marks round its own position.

#include "combat/ProjectileBehavior.h"

namespace qel {

class Node;

class MarkBehavior : public ProjectileBehavior {
public:
    static constexpr double RADIUS = 128.0;
    static constexpr int TURNS = 2;

    bool _done = false;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    // The mark tag on a unit's node, replacing any earlier mark.
    static void mark(Node& unit, int seat, int turns);
};

}  // namespace qel
