#pragma once
// The rope bridge of Rod'Or Areririd: two sagging spans of planks between
// the anchors of the profile. Planks are land like any other drawn pixel.

#include <cstdint>
#include <vector>

#include "world/ClassicTerrainGen.h"
#include "world/RgbaView.h"

namespace qel {

class RopeBridge {
public:
    static constexpr int32_t PLANK_STEP = 14;
    static constexpr int32_t PLANK_HALF = 10;  // half the plank constant 20
    static constexpr const char* PLANK_PATH =
        "Map Assets/Maps/Levels/Rod_Or_Areririd/Doodads/66.png";

    struct Plank {
        int64_t x = 0, y = 0;  // top-left corner
        bool operator==(const Plank&) const = default;
    };

    // Plank corners of both spans, in drawing order. Empty without anchors or
    // with fewer than two heights.
    static std::vector<Plank> plank_positions(const ClassicTerrainGen::MosMeta& mos,
                                              const std::vector<int32_t>& heights,
                                              int32_t image_width);
    // Copies plank pixels with alpha above 0 onto fully transparent picture
    // pixels only: land and earlier planks are never overwritten.
    static void blit_plank(const RgbaView& image, const RgbaView& plank, int64_t x, int64_t y);
    static void draw(const RgbaView& image, const RgbaView& plank,
                     const ClassicTerrainGen::MosMeta& mos, const std::vector<int32_t>& heights);
};

}  // namespace qel
