#pragma once
// A pixel mover as the unit mask sees it (radius, tower test, the airborne
// mark). Kept apart from the mover because the mover's own fields carry the
// same names.

#include "core/UnitSurface.h"

namespace qel {

class PixelMover;

class PixelMoverSurface final : public MoverSurface {
public:
    explicit PixelMoverSurface(PixelMover& mover) : _m(mover) {}
    double radius() const override;
    bool has_tower_shape() const override;
    bool tower_holds(double x, double y) const override;
    bool ran_airborne() const override;
    void clear_ran_airborne() override;

private:
    PixelMover& _m;
};

}  // namespace qel
