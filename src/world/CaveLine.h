#pragma once
// One wavy line of a custom cave; lines carve in pairs.

namespace qel {

struct CaveLine {
    double base_y = 0.6;      // fraction of the arena height
    double amplitude = 40.0;  // pixels
    int num_waves = 3;        // whole sine periods across the arena
    double x_start = 0.0;     // fractions of the width
    double x_end = 1.0;
};

}  // namespace qel
