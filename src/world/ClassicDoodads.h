#pragma once
// The classic doodad pass of the generator's own route: walks along the
// arena on the map's ClassicRNG (continuing the draws of the heights and
// their extras), stands kinds of the map's art type on the ground tilted to
// the slope, and leaves seat records for the structures so the render can
// cut room round them and lay a footing under them. Doodads are land, so
// every position, lean and seat must be the same on every machine: angles
// come from the fixed-point lookups and the deterministic sine.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/ClassicRNG.h"
#include "world/IslandStamps.h"
#include "world/RgbaView.h"

namespace qel {

class ClassicDoodads {
public:
    using Lookup = std::function<RgbaView(int kind)>;

    struct Seat {
        bool silhouette = false;
        // Disc seat.
        int64_t cx = 0, cy = 0, r = 0, ty = 0, tr = 0, jw = 0;
        double angle = 0.0;
        // Silhouette seat.
        int64_t rx = 0, ry = 0, rw = 0, rh = 0;
        int64_t base_y = 0;
    };
    struct Result {
        std::vector<Seat> seats;
        std::vector<int32_t> raw_surface, carved_surface;
        int placed = 0;
    };

    static bool slope_check(int k);
    static bool tilts(int k);
    static bool is_structure(int k);
    static bool is_carve(int k);
    static bool mirrored(int k);
    static int vertical_adjust(int k);
    // Lowest row holding a pixel of alpha 26 or more; h - 1 when none.
    static int lowest_opaque_row(const RgbaView& pic);

    // image gets the organic doodads, structures (when not empty) the
    // structures; scan is the base terrain scan.
    static Result stamp(const RgbaView& image, const RgbaView& structures, const RgbaView& scan, ClassicRNG& rng,
                        int art_type, const std::vector<IslandStamps::Decoration>& decorations, const Lookup& lookup);

    static std::vector<int32_t> surface_table(const RgbaView& scan);
    static void carve_structure_into_surface(std::vector<int32_t>& S, int64_t x, int64_t anchor, int64_t w,
                                             int64_t h, int64_t tilt, int64_t px_h);
    static void carve_pedestal_into_surface(std::vector<int32_t>& S, int64_t cx, int64_t cy, int64_t r, int64_t px_h);
    static void carve_disk_into_surface(std::vector<int32_t>& S, int64_t cx, int64_t cy, int64_t r, int64_t px_h);

    static int64_t basin_center_x(int64_t cx, int64_t r, const std::vector<int32_t>& raw,
                                  const std::vector<int32_t>& carved);
    static void carve_disk_seat(const RgbaView& target, const Seat& seat, const RgbaView& dirt);
    static void carve_silhouette_seat(const RgbaView& target, const RgbaView& structures, const Seat& seat);
};

}  // namespace qel
