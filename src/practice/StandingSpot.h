#pragma once
// Where a unit can stand near a column: the spawn rules' landing searched
// outward from the column in 16-pixel steps, left before right.

#include <optional>
#include <vector>

#include "core/Vec2.h"

namespace qel {

class PixelTerrain;

class StandingSpot {
public:
    static constexpr int PROBE_RADIUS = 16;
    static constexpr int STEP = 16;
    static constexpr int EDGE = 32;
    static constexpr int CEILING_ROW = 64;

    // The columns in the order they are tried for x0 on an arena w wide.
    static std::vector<int> columns(int x0, int w);
    // The centre of a body of radius r standing near x0; none when no column
    // has ground to stand on. Without a terrain: (x0, 0).
    static std::optional<Vec2> find(const PixelTerrain* terrain, double x0, double r);
};

}  // namespace qel
