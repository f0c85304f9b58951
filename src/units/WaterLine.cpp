/*
 * Gives a mover a floor at the water line and brings it to rest there. place must succeed first,
 * because gap, freeze and settle work from the column, line and position it records.
 */
#include "units/WaterLine.h"

#include <cmath>

#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "core/Water.h"
#include "core/WaterRules.h"

namespace qel {

void WaterLine::remove(PixelMover& mover) { mover.water_floor_y = NONE; }

bool WaterLine::place(PixelMover& mover, const Water& water, double width, bool swim) {
    _x = DetMath::floor(mover.pos_x);
    if (_x < 0.0 || _x > width) {
        // A finite floor means the mover has just left the water's width. The ground is checked
        // again without that floor, and a mover with nothing under it is unfrozen and starts from
        // rest.
        if (std::isfinite(mover.water_floor_y)) {
            mover.water_floor_y = NONE;
            mover._check_ground();
            if (!mover.on_ground) {
                mover.frozen = false;
                mover.vel_x = 0.0;
                mover.vel_y = 0.0;
            }
        }
        return false;
    }
    _surface = WaterRules::surface_y(water);
    _line = swim ? _surface + SWIM_DEPTH : _surface;
    mover.water_floor_y = _line;
    const double r = mover.radius;
    _was_below = mover.pos_y + r > _line;
    if (_was_below) {
        // The speeds are put back after set_position. Downward speed is dropped but upward,
        // negative speed survives, so a jump out of the water is not cancelled.
        const double vx = mover.vel_x, vy = mover.vel_y;
        mover.set_position(mover.pos_x, _line - r);
        mover.vel_x = vx;
        mover.vel_y = vy > 0.0 ? 0.0 : vy;
    }
    // 0 after the lift above; positive while the lower edge is still over the line.
    _gap = _line - (mover.pos_y + r);
    return true;
}

bool WaterLine::freeze(PixelTerrain* terrain) const {
    if (WaterRules::ice_under(terrain, _x, _line)) return false;
    WaterRules::freeze_under(terrain, _x, _surface);
    return true;
}

// Stops only a mover that place had to lift and that was not grounded already, and reports true
// just when the new check finds ground.
bool WaterLine::settle(PixelMover& mover) const {
    if (!_was_below || mover.on_ground) return false;
    mover._check_ground();
    if (!mover.on_ground) return false;
    mover.vel_x = 0.0;
    mover.vel_y = 0.0;
    mover.frozen = true;
    mover._is_jump = false;
    return true;
}

}  // namespace qel
