#pragma once
// Ocean's Fury floods the arena from both sides: for 481 steps, every 4th a
// pair of waves runs inward from 320 px beyond each side edge at a height
// that climbs in a sawtooth from the bottom of the terrain. A self cast: it
// takes no overlap reports and registers its waves with the match itself.

#include "combat/ProjectileBehavior.h"
#include "core/Spell.h"

namespace qel {

class OceansFuryBehavior : public ProjectileBehavior {
public:
    static constexpr int LIFE = 480;
    static constexpr int EVERY = 4;
    static constexpr int SAW_STEP = 31;
    static constexpr int SAW_WRAP = 480;
    static constexpr double MARGIN = 320.0;
    static constexpr double SWEEP = 8.0;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

    // The wave height above the bottom edge at an age.
    static int rise_of(int64_t age) { return static_cast<int>((SAW_STEP * age) % SAW_WRAP); }

private:
    void _wave(Projectile& p, Point2 at, Point2 direction, Point2 velocity);

    SpellPtr _wave_record;
};

}  // namespace qel
