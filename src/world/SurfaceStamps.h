#pragma once
// Texture steps of the height-list render: dirt tiling over the marker, grass
// along surfaces, dirt under overhangs and the curved edge stamps at the
// sides of height-list maps. All of them add or recolour land pixels, so
// they are part of the arena like the shape steps.

#include <cstdint>
#include <vector>

#include "world/RgbaView.h"

namespace qel {

class SurfaceStamps {
public:
    struct Style {
        double grass_vertical_offset = 0.0;    // -2..2
        double grass_horizontal_offset = 0.0;  // -8..8
        double edge_grass_inset = 0.0;         // 0..16
        int32_t grass_top_nudge_px = 1;
        int32_t underhang_nudge_px = 5;
        bool enable_underhang_dirt = true;
    };

    struct EdgeSide {
        bool left = true;
        double edge_x = 0.0;      // E: the terrain's first (or last) column, in pixels
        double start_row = 0.0;   // R before the curve start moves it
        double bottom = 0.0;      // B = map height in pixels
        double curve_start = 0.0; // fraction of the way from R toward B
        double top_curve = 0.0;
        double bottom_curve = 0.0;
        double curve_intensity = 1.0;
    };

    // Marker pixels (alpha >= 128, RGB >= 253) take the dirt pixel at linear
    // index ((y mod dh) * dw + x) mod (dw * dh), opaque. The index runs on into
    // the next dirt rows as x grows, by design.
    static void tile_dirt(const RgbaView& image, const RgbaView& dirt);
    // Grass above every surface of the scan (the picture itself when scan is
    // empty).
    static void stamp_grass(const RgbaView& image, const RgbaView& grass, const RgbaView& scan,
                            const Style& style);
    // Slope texture under every overhang of the scan (not on the last two rows).
    static void stamp_underhang(const RgbaView& image, const RgbaView& slope,
                                const RgbaView& scan, const Style& style);
    // One side's curve of grass (and underhang) stamps; needs a grass picture.
    static void stamp_edge_curve_side(const RgbaView& image, const RgbaView& grass,
                                      const RgbaView& slope, const EdgeSide& side,
                                      const Style& style);

    // Copies texture column tx onto picture column x from row top down, each
    // texel with alpha >= 26, all four channels.
    static void copy_texture_column(const RgbaView& image, const RgbaView& tex, int64_t tx,
                                    int64_t x, int64_t top);
};

}  // namespace qel
