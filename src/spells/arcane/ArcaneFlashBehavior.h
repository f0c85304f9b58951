#pragma once
// The arcane flash: a blast that forms at the caster's casting reach, toward
// the aimed point, and goes off on its 25th step with the record the
// caster's energiser buffs strengthen. It never takes an overlap report.

#include "combat/ProjectileBehavior.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class LensSpot;
class UnitRef;

class ArcaneFlashBehavior : public ProjectileBehavior {
public:
    static constexpr int WAIT = 25;
    static constexpr int REACH_SPELL = 10;
    static constexpr double LENS_RADIUS = 96.0;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

    // Where a flash of this caster lands, heading `dir` when no point is aimed.
    static Point2 flash_point(const UnitRef& caster, Point2 dir);

    int counter() const { return _counter; }
    // The inversion lens (drawing only): 0 until placed, then 0..256.
    double lens_intensity = 0.0;
    bool placed = false;

private:
    int _counter = 0;
    ObjectRef<LensSpot> _lens;
};

}  // namespace qel
