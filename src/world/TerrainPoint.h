#pragma once
// A control point of a custom height profile, as a map scene stores it.

namespace qel {

struct TerrainPoint {
    double x_min = 0.0;       // fractions of the arena width
    double x_max = 1.0;
    double height_min = 0.1;  // fractions of the height, from the top
    double height_max = 0.3;
    bool always_spawn = true; // false: used with a chance of one half
};

}  // namespace qel
