#pragma once
// The sanctuary: a wendrel standing in a tower whose spell cleanses dispels,
// every tick, the magic within 128 px of a point 48 px above its feet:
// flights and shields of every wendrel (familiar shields stay), damage
// auras, deflection entities (those that answer spared_by_sanctuary stay),
// released turn-start fields, flying shots of the listed classic kinds,
// choke clouds (reach 128 plus the cloud's radius) and persistent effects.
// Distances are compared squared; persistent effects go at <= r^2 while
// everything else needs < r^2.

#include "combat/Point2.h"

namespace qel {

class Combat;

class Sanctuary {
public:
    static constexpr double SANCTUARY_REACH = 128.0;
    static constexpr double SANCTUARY_RING_ABOVE = 48.0;
    static constexpr int SANCTUARY_DISPELS_PARTICLES[] = {3, 56, 117, 121, 149, 157, 168};

    explicit Sanctuary(Combat& combat) : _combat(combat) {}

    void _apply_sanctuary_cleanses();
    // One owner's cleansing around a centre; true when anything was dispelled.
    bool cleanse_at(Point2 centre);
    void _cleanse_persistent_effects_in_range(Point2 center, double radius_sq);
    static bool dispels_particle(int particle_type);
    // A choke cloud is reached when its centre lies closer than the reach
    // plus its own radius.
    static bool cloud_reached(Point2 centre, Point2 cloud, double cloud_radius);

private:
    Combat& _combat;
};

}  // namespace qel
