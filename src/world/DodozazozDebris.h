#pragma once
// Scenery drifting on the Ashen Shrines water line: its pieces come from a
// private generator seeded with the map seed (never the shared sequence), so
// the same map always floats the same debris. Drawing only.

#include <cstdint>
#include <vector>

#include "world/EventPoint.h"

namespace qel {

struct DebrisPiece {
    int kind = 0;
    double x = 0.0;
    double phase = 0.0;
    double speed = 0.0;   // px per second
    double rock = 0.0;    // radians
    bool flip = false;
    double depth = 0.0;   // px below the water line
};

struct DebrisPose {
    EventPoint at;      // rounded centre
    double angle = 0.0;
    bool flip = false;
    int kind = 0;
};

class DodozazozDebris {
public:
    static constexpr int KINDS = 8;
    static constexpr int CELL_W = 64;
    static constexpr int CELL_H = 40;
    static constexpr double SPACING = 70.0;
    static constexpr double MARGIN = 700.0;
    static constexpr int LAYER = 28;

    void setup(double water_y, int width, uint64_t seed);
    void advance(double frame_time) { clock += frame_time; }
    DebrisPose pose(const DebrisPiece& p) const;

    std::vector<DebrisPiece> pieces;
    double water_y = 0.0;
    int width = 0;
    double clock = 0.0;
};

}  // namespace qel
