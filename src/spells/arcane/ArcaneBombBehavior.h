#pragma once
// The arcane bomb flies by the host's rules with its record strengthened by
// the caster's energiser buffs; when it explodes it sends up an arrow
// carrier that rains homing arrows on the bomb's target. Two inversion lenses
// (drawing only) grow toward the blast.

#include <memory>

#include "combat/ProjectileBehavior.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class LensSpot;

class ArcaneBombBehavior : public ProjectileBehavior {
public:
    static constexpr double CARRIER_SPEED = -16.0;
    static constexpr int CARRIER_START_AGE = 5;
    static constexpr int LARGE_LENS_FROM = 226;
    static constexpr double SMALL_LENS_RADIUS = 10.0;
    static constexpr double LARGE_LENS_RADIUS = 96.0;

    void tick(Projectile& p, double delta) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;

    int counter() const { return _counter; }
    bool boosted() const { return _boosted; }
    // The lenses (drawing only): the large one exists once large_lens is set.
    bool small_lens = false;
    bool large_lens = false;
    double large_lens_intensity = 0.0;

private:
    static std::unique_ptr<LensSpot> _lens(double radius, double intensity);

    ObjectRef<LensSpot> _large;
    bool _boosted = false;
    int _counter = 0;
};

}  // namespace qel
