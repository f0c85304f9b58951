/*
 * Passes the unit mask's queries, and the clearing of the airborne mark, straight to the
 * referenced mover, which must outlive this object.
 */
#include "core/PixelMoverSurface.h"

#include "core/PixelMover.h"

namespace qel {

double PixelMoverSurface::radius() const { return _m.radius; }
bool PixelMoverSurface::has_tower_shape() const { return _m.has_silhouette(); }
bool PixelMoverSurface::tower_holds(double x, double y) const { return _m._tower_holds(x, y); }
bool PixelMoverSurface::ran_airborne() const { return _m.ran_airborne; }
void PixelMoverSurface::clear_ran_airborne() { _m.ran_airborne = false; }

}  // namespace qel
