#pragma once
// The mud fill: candidate places on 8 rings 8 px apart round a point, 128
// angles each, and at each one a mud sprite is written into the land only
// where it would overlap neither solid land (probed on a 3-px grid) nor any
// unit body (probed on the grid and the sprite's outline). Each copy is land
// at once, so later candidates that would overlap it are skipped: the mud
// packs the free space without burying anybody. Pixels go straight into the
// terrain picture; the chunks are redrawn once at the end.

#include <memory>
#include <vector>

#include "combat/Point2.h"
#include "core/TowerShape.h"
#include "core/Vec2.h"

namespace qel {

class Combat;
class Image;

class MudFill {
public:
    static constexpr int RINGS = 8;
    static constexpr int ANGLES = 128;
    static constexpr double RING_STEP = 8.0;
    static constexpr int SAMPLE = 3;
    static constexpr double REDRAW_HALF = 56.0 + 20.0;
    // A sprite over this side is refused (one line): the fill stamps it.
    static constexpr int MAX_SPRITE_SIDE = 40;

    // A tower broken by a blast of this very tick: it still keeps the mud out.
    struct Frozen {
        TowerShapePtr shape;
        Vec2 corner;
    };
    static std::vector<Frozen> broken_towers(Combat& game);
    // Nothing without a game or terrain. The number of copies written.
    static int fill(Combat* game, Point2 centre);
};

}  // namespace qel
