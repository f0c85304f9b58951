#pragma once
// The heavy rocks' contact test: the terrain's circle outlines of radius R
// and R / 2 round a point (repeated outline points counted again) and the
// point itself; land met gives the mean of the solid points, else the first
// unit (wendrels, then minions) closer than R plus half its size. Also the
// rocks' arena bounds and their blast.

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"

namespace qel {

class Combat;
class PixelTerrain;

class RingContact {
public:
    struct Hit {
        bool terrain = false;
        UnitRef unit;
        Point2 at;  // the mean of the solid points, or the unit's position
        explicit operator bool() const { return terrain || !unit.empty(); }
    };
    static Hit test(const PixelTerrain* t, Combat* game, Point2 p, int radius, const UnitRef& skip = {});
    // Beyond 640 px of either side or 128 px below the arena (1920 x 960
    // without terrain).
    static bool out_of_arena(const PixelTerrain* t, Point2 p);
    // The record's own blast at a point, then its picture.
    static void blast(Combat* game, const Spell& record, Point2 at);
    // A unit vector in binary64 (DetMath's square root); zero stays zero.
    static Point2 norm(Point2 v);
};

}  // namespace qel
