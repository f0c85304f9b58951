/*
 * Builds a height profile from sorted control points joined by cosine curves, and cuts caves
 * between paired sine lines in a finished picture. Both work in pixels with y growing downwards,
 * so a column whose height is h holds no land. Each makes its own generator from the map seed, and
 * the order of the draws is part of the result: adding, dropping or moving one changes every later
 * value.
 */
#include "world/CustomTerrain.h"

#include <algorithm>

#include "core/DetMath.h"
#include "platform/det/Pcg32.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

struct ControlPoint {
    int64_t x;
    int64_t y;
};

inline int64_t trunc(double v) { return static_cast<int64_t>(v); }

}  // namespace

std::vector<int32_t> CustomTerrain::generate_profile(const Settings& s, int32_t w, int32_t h,
                                                     int64_t map_seed) {
    std::vector<int32_t> profile;
    if (w <= 0 || h < 0) return profile;
    Pcg32 rng(static_cast<uint64_t>(map_seed));
    const int64_t bp = s.border_padding;
    const int64_t base = trunc(s.terrain_base_height * h);
    // A negative edge height means the edges take the base height.
    const int64_t edge = s.edge_height >= 0.0 ? trunc(s.edge_height * h) : base;

    std::vector<ControlPoint> pts{{bp, edge}, {w - bp, edge}};
    for (const auto& entry : s.terrain_points) {
        if (!entry) continue;
        const TerrainPoint& tp = *entry;
        // The flag is tested first, so a point that always spawns uses up no draw here.
        if (!tp.always_spawn && rng.next_real() > 0.5) continue;
        const int64_t lo = std::max<int64_t>(bp, trunc(tp.x_min * w));
        const int64_t hi = std::min<int64_t>(w - bp, trunc(tp.x_max * w));
        // A range left empty by the borders is dropped before its position and height are drawn.
        if (hi <= lo) continue;
        const int64_t x = lo + rng.range_int(0, hi - lo);
        const double a = std::min(tp.height_min, tp.height_max);
        const double b = std::max(tp.height_min, tp.height_max);
        const int64_t y = trunc(rng.range_real(a, b) * h);
        pts.push_back({x, y});
    }
    // Extra peaks and dips fall in the middle three fifths of the width.
    const int64_t c0 = trunc(w * 0.2), c1 = trunc(w * 0.8);
    for (int i = 0; i < s.random_extra_peaks; ++i) {
        const int64_t x = rng.range_int(c0, c1);
        const int64_t y = trunc(rng.range_real(s.random_peak_height_min, s.random_peak_height_max) * h);
        pts.push_back({x, y});
    }
    for (int i = 0; i < s.random_extra_dips; ++i) {
        const int64_t x = rng.range_int(c0, c1);
        const int64_t y = trunc(rng.range_real(s.random_dip_depth_min, s.random_dip_depth_max) * h);
        pts.push_back({x, y});
    }
    // Points sharing an x keep their insertion order.
    std::stable_sort(pts.begin(), pts.end(),
                     [](const ControlPoint& a, const ControlPoint& b) { return a.x < b.x; });

    profile.assign(static_cast<size_t>(w), static_cast<int32_t>(base));
    for (int64_t x = 0; x < w; ++x) {
        if (x < bp || x >= w - bp) profile[x] = h;
    }
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        const ControlPoint p0 = pts[k], p1 = pts[k + 1];
        // Points on the same x have no span to divide by; the curve restarts from the last of
        // them.
        if (p1.x <= p0.x) continue;
        for (int64_t x = p0.x; x <= p1.x; ++x) {
            if (x < 0 || x >= w) continue;
            const double t = static_cast<double>(x - p0.x) / static_cast<double>(p1.x - p0.x);
            // Eases from 0 to 1 with a flat slope at both points. From y 100 to y 200 at t = 0.25,
            // c is about 0.146 and the column gets 114.
            const double c = (1.0 - DetMath::cos(t * DetMath::PI_D)) / 2.0;
            profile[x] = static_cast<int32_t>(trunc(static_cast<double>(p0.y) +
                                                    static_cast<double>(p1.y - p0.y) * c));
        }
    }
    // Points are not held inside the borders in every case, so the curves may have written there;
    // the borders are emptied again.
    if (bp > 0) {
        for (int64_t x = 0; x < std::min<int64_t>(bp, w); ++x) profile[x] = h;
        for (int64_t x = std::max<int64_t>(0, w - bp); x < w; ++x) profile[x] = h;
    }
    for (int pass = 0; pass < s.terrain_smoothing; ++pass) {
        // Each pass reads a copy, otherwise a column would average in its already smoothed left
        // neighbour. The columns beside a border average in its h and so sink a little with each
        // pass.
        const std::vector<int32_t> prev = profile;
        for (int64_t x = bp; x < w - bp; ++x) {
            if (x < 0 || x >= w) continue;
            const int64_t sum = int64_t(prev[std::max<int64_t>(0, x - 1)]) + prev[x] +
                                prev[std::min<int64_t>(w - 1, x + 1)];
            profile[x] = static_cast<int32_t>(sum / 3);
        }
    }
    // Point heights are free fractions of h and may lie outside the picture until here.
    for (auto& v : profile) v = std::clamp(v, 0, h);
    return profile;
}

int CustomTerrain::apply_cave_lines(const RgbaView& image,
                                    const std::vector<std::optional<CaveLine>>& lines,
                                    int64_t map_seed) {
    if (image.empty() || lines.size() < 2) return 0;
    Pcg32 rng(static_cast<uint64_t>(map_seed + CAVE_SEED_OFFSET));
    const int64_t W = image.width, H = image.height;
    std::vector<std::vector<double>> ys(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        if (!lines[k]) continue;
        const CaveLine& cl = *lines[k];
        const double base = cl.base_y * static_cast<double>(H);
        const int64_t xs = trunc(cl.x_start * static_cast<double>(W));
        const int64_t xe = trunc(cl.x_end * static_cast<double>(W));
        // One draw for each line that is present; an empty entry takes none.
        const double phase = rng.next_real() * DetMath::TAU;
        auto& line = ys[k];
        line.resize(static_cast<size_t>(W));
        for (int64_t x = 0; x < W; ++x) {
            if (x < xs || x > xe) {
                // Outside its x range a line rests on the bottom edge. Where both lines of a pair
                // do so nothing is cut; where only one does, the cut runs from the other line down
                // to the bottom.
                line[x] = static_cast<double>(H);
            } else {
                const double a = (static_cast<double>(x) / static_cast<double>(std::max<int64_t>(1, W))) *
                                     static_cast<double>(cl.num_waves) * DetMath::TAU + phase;
                line[x] = base + DetMath::sin(a) * cl.amplitude;
            }
        }
    }
    // Lines pair up as 0 and 1, 2 and 3, and so on. An odd last line, or a pair with an empty
    // entry, cuts nothing.
    for (size_t k = 0; k + 1 < lines.size(); k += 2) {
        if (ys[k].empty() || ys[k + 1].empty()) continue;
        for (int64_t x = 0; x < W; ++x) {
            const double a = ys[k][x], b = ys[k + 1][x];
            // The two lines may cross, so the upper one is chosen anew in each column.
            const int64_t top = trunc(std::min(a, b));
            const int64_t bottom = trunc(std::max(a, b));
            for (int64_t y = std::max<int64_t>(0, top); y < std::min(H, bottom); ++y) {
                if (image.alpha(x, y) >= ALPHA_LAND_01) image.clear(x, y);
            }
        }
    }
    Log::info("Applied ", lines.size(), " cave lines (", lines.size() / 2, " pairs)");
    return static_cast<int>(lines.size());
}

}  // namespace qel
