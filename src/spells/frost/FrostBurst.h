#pragma once
// Throws a spread of child shots from a point at the end of the step: one
// shared real draw per child for its angle, speed fixed per call with the
// vertical part scaled and offset. The children register themselves with the
// match; their blasts are their own records'.

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"

namespace qel {

class Combat;
class PixelTerrain;

class FrostBurst {
public:
    // Children per call at most: a hotfixed count cannot flood the match.
    static constexpr int MAX_COUNT = 128;

    static void burst(Combat* game, Point2 point, const SpellPtr& child, int count, double speed, PixelTerrain* map,
                      UnitRef owner, double vertical_offset = 0.0, double vertical_scale = 1.0);
};

}  // namespace qel
