#pragma once
// A custom tower of a towers arena.

namespace qel {

struct TowerPoint {
    double x_min = 0.0;  // fractions of the arena width
    double x_max = 0.2;
    int tower_width = 170;
    double height_min = 0.3;  // fractions of the height: the tower top's y
    double height_max = 0.6;
    bool always_spawn = true;
};

}  // namespace qel
