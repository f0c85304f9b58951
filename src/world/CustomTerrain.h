#pragma once
// Hand-placed arenas that a map scene may describe: a custom height profile
// from control points and random peaks and dips, and pairs of cave lines
// carved through the finished picture. They draw from the seedable Pcg32,
// one generator per stage seeded from the map seed (+0 profile, +777 caves),
// and their trigonometry comes from DetMath, so every peer agrees.

#include <cstdint>
#include <optional>
#include <vector>

#include "world/CaveLine.h"
#include "world/RgbaView.h"
#include "world/TerrainPoint.h"

namespace qel {

class CustomTerrain {
public:
    static constexpr int64_t CAVE_SEED_OFFSET = 777;

    struct Settings {
        double terrain_base_height = 0.4;
        double edge_height = -1.0;
        std::vector<std::optional<TerrainPoint>> terrain_points;  // nullopt: empty entry
        int random_extra_peaks = 0;
        double random_peak_height_min = 0.1, random_peak_height_max = 0.4;
        int random_extra_dips = 0;
        double random_dip_depth_min = 0.5, random_dip_depth_max = 0.8;
        int terrain_smoothing = 4;
        int border_padding = 77;
    };

    // w integers, one surface y per pixel column, clamped to 0..h.
    static std::vector<int32_t> generate_profile(const Settings& s, int32_t w, int32_t h,
                                                 int64_t map_seed);
    // Clears land between each pair of lines. Returns the number of lines.
    static int apply_cave_lines(const RgbaView& image,
                                const std::vector<std::optional<CaveLine>>& lines,
                                int64_t map_seed);
};

}  // namespace qel
