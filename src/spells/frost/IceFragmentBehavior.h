#pragma once
// An ice fragment bounces about and, once settled, becomes land: its picture
// is stamped where it lies and the shot goes without a blast. It settles by
// its own variant of the age machine (the age from 0, every skid puts it back
// to 50, a resting touch past 50 settles), by lying still, or at a life cap.

#include "combat/ProjectileBehavior.h"

namespace qel {

class IceFragmentBehavior : public ProjectileBehavior {
public:
    static constexpr int AGE_FREEZE = 250;
    static constexpr int AGE_SETTLE = 300;
    static constexpr int AGE_FAST = 50;
    static constexpr double SLOW_TANGENT = 0.5;
    static constexpr int STILL_TICKS = 20;
    static constexpr int LIFE_CAP = 1800;
    static constexpr double STILL_DISTANCE = 0.05;
    static constexpr double STAMP_MIN_Y = 7.0;

    void tick(Projectile& p, double delta) override;
    void on_bounce(Projectile& p, Point2 at) override;
    bool on_terrain_contact(Projectile& p, Point2 at) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;

    int age = 0;
    int still = 0;
    int life = 0;

private:
    void _settle(Projectile& p);
    Point2 _last = Point2::none();
};

// A snow drop slides along slopes while fast, stops dead while young, and is
// left to its record's landing rules once older. A drop that hits a unit
// directly splashes onto the units next to it and bites a small crater.
class SnowDropBehavior : public ProjectileBehavior {
public:
    static constexpr double DIG = 16.0;
    static constexpr double REACH = 8.0;
    static constexpr int SETTLE_AGE = 50;
    static constexpr double SLIDE = 1.0;

    void tick(Projectile& p, double delta) override;
    bool on_terrain_contact(Projectile& p, Point2 at) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;

    int age = 0;
};

}  // namespace qel
