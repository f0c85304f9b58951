/*
 * Builds the height profiles, overlay layers, tower and platform boxes of the classic arenas from
 * a seed. generate_with_rng seeds a generator, picks a builder by type, and the builder draws a
 * few coarse points that the doubling passes then refine. Heights are y values counted downward,
 * so a smaller number is higher land and values above h lie below the arena. The generator travels
 * on with the profile, and the overlay calls must continue it in the same order. Only the size
 * override and the last anchor picks are shared between calls, both behind one mutex.
 */
#include "world/ClassicTerrainGen.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace qel {

// Guards the two statics below. It is not recursive, so code holding it must not call the locking
// accessors.
std::mutex ClassicTerrainGen::_shared_mutex;
std::pair<int32_t, int32_t> ClassicTerrainGen::_size_override{0, 0};
// Starts invalid and is replaced only by a ROD_OR_ARERIRID build; building another type leaves the
// old picks in place.
ClassicTerrainGen::MosMeta ClassicTerrainGen::_last_mos_meta{};

namespace {

using Heights = ClassicTerrainGen::Heights;

inline int32_t iabs(int32_t v) { return v < 0 ? -v : v; }

// A draw inside a formula; a zero deviation means no draw at all.
inline int32_t draw_or_zero(ClassicRNG& rng, int32_t dev, bool fast) {
    // Skipping the draw leaves the generator where it was, so the number of draws depends on the
    // deviations. Drawing here anyway would shift every later value.
    if (dev == 0) return 0;
    return fast ? rng.next_bounded_fast(dev) : rng.next_bounded(dev);
}

// Takes 64-bit input so that index products can be clamped before they are narrowed.
inline int32_t clampi(int64_t v, int64_t lo, int64_t hi) {
    return static_cast<int32_t>(std::clamp(v, lo, hi));
}

}  // namespace

void ClassicTerrainGen::set_size_override(int32_t width, int32_t height) {
    std::lock_guard<std::mutex> lock(_shared_mutex);
    _size_override = {width, height};
}

std::pair<int32_t, int32_t> ClassicTerrainGen::size_override() {
    std::lock_guard<std::mutex> lock(_shared_mutex);
    return _size_override;
}

ClassicTerrainGen::MosMeta ClassicTerrainGen::last_mos_meta() {
    std::lock_guard<std::mutex> lock(_shared_mutex);
    return _last_mos_meta;
}

std::pair<int32_t, int32_t> ClassicTerrainGen::get_dimensions(int type) {
    // The accessor copies the pair under one lock, so width and height come from the same set
    // call. An override such as (800, 0) is ignored as a whole.
    const auto over = size_override();
    if (over.first > 0 && over.second > 0) return over;
    if (type == ARCANE_CRYSTALS) return {3840, 480};
    return {1920, 960};
}

// Each pass turns n points into 2n - 1: the midpoint of every neighbour pair
// plus a deviation of dev_mult * (H / n) centred on zero.
Heights ClassicTerrainGen::_midpoint_passes(Heights p, int32_t target, int32_t H, ClassicRNG& rng,
                                            bool fast, int32_t dev_mult) {
    // A single point never grows; without this the loop would not end.
    if (p.size() < 2) return p;
    // The list usually overshoots, as it can only go from n to 2n - 1. Ten points with a target of
    // 60 become 19, 37, then 73.
    while (static_cast<int64_t>(p.size()) < target) {
        const int32_t n = static_cast<int32_t>(p.size());
        // The integer division comes first, so the swing shrinks as the list grows: at H = 960 and
        // a multiplier of 1, 10 points give 96 and 19 give 50. Once n exceeds H it is 0, and later
        // passes draw nothing.
        const int32_t dev = dev_mult * (H / n);
        Heights next;
        next.reserve(2 * p.size() - 1);
        next.push_back(p[0]);
        for (int32_t i = 1; i < n; ++i) {
            const int32_t mid = (p[i - 1] + p[i]) / 2;
            const int32_t r = draw_or_zero(rng, dev, fast);
            // Neighbours 300 and 401 with dev 96 and a draw of 40 give 350 + 40 - 48 = 342.
            next.push_back(mid + r - dev / 2);
            next.push_back(p[i]);
        }
        p = std::move(next);
    }
    return p;
}

Heights ClassicTerrainGen::subdivide_elven(Heights points, int32_t target, int32_t H,
                                           ClassicRNG& rng, bool use_fast_rng, int32_t dev_mult) {
    const int32_t n = static_cast<int32_t>(points.size());
    // A target below the current size still forces one doubling pass; a target equal to it forces
    // none.
    if (target < n) target = n + 1;
    return _midpoint_passes(std::move(points), target, H, rng, use_fast_rng, dev_mult);
}

// Unlike the elven rule, this does not raise a small target, so a list already long enough comes
// back unchanged with no draws.
Heights ClassicTerrainGen::subdivide_goblin_layer(Heights points, int32_t target, int32_t H,
                                                  ClassicRNG& rng) {
    return _midpoint_passes(std::move(points), target, H, rng, true, 1);
}

namespace {

// Ridges and caves double the point list the same way until it reaches the
// target; only the point placed between two neighbours differs. The
// deviation is a percentage of the step: all of it while the list is sparse,
// 5% once it is dense.
template <typename Midpoint>
Heights double_until(Heights p, int32_t target, int32_t W, Midpoint midpoint) {
    int32_t n = static_cast<int32_t>(p.size());
    if (target < n) target = n + 1;
    if (n < 2) return p;
    while (n < target) {
        // For W = 1920 the switch is at 240 points: a list of 145 still uses the full step, one of
        // 289 uses 5%.
        const int32_t pct = n <= W / 8 ? 100 : 5;
        Heights next;
        next.reserve(2 * p.size() - 1);
        next.push_back(p[0]);
        for (int32_t i = 1; i < n; ++i) {
            const int32_t a = p[i - 1];
            const int32_t b = p[i];
            // The added 5 keeps some roughness between equal neighbours while the list is sparse.
            // At 5%, steps under 15 truncate to a deviation of 0: (14 + 5) * 5 / 100 = 0, while 15
            // gives 1.
            const int32_t dev = static_cast<int32_t>((static_cast<int64_t>(iabs(b - a)) + 5) * pct / 100);
            next.push_back(midpoint(a, b, dev, n));
            next.push_back(b);
        }
        p = std::move(next);
        n = static_cast<int32_t>(p.size());
    }
    return p;
}

}  // namespace

// Ridges: a wide deviation for any point in the lower half of the arena.
Heights ClassicTerrainGen::subdivide_ridge(Heights p, int32_t target, int32_t H, int32_t W,
                                           ClassicRNG& rng) {
    return double_until(std::move(p), target, W, [&](int32_t a, int32_t b, int32_t dev, int32_t n) {
        // Only the right neighbour b is tested, and the override replaces the percentage rule even
        // in dense lists. With H = 960, b = 500 and n = 289, dev becomes 6.
        if (H / 2 < b) dev = 2 * H / n;
        // Half the deviation is taken off together with the average, in one floored shift. For a =
        // 100, b = 200 and dev = 105 the base is 195 >> 1 = 97, and the draw is added to that.
        const int32_t base = (b + a - dev) >> 1;
        return base + draw_or_zero(rng, dev, true);
    });
}

Heights ClassicTerrainGen::subdivide_cave(Heights p, int32_t target, int32_t H, int32_t W,
                                          ClassicRNG& rng) {
    (void)H;  // the cave rule has no lower-half override
    return double_until(std::move(p), target, W, [&](int32_t a, int32_t b, int32_t dev, int32_t) {
        // Average and half deviation are truncated separately here, so this can differ by one from
        // the ridge rule; the two are not interchangeable.
        const int32_t mid = (a + b) / 2;
        if (dev == 0) return mid;
        return mid + (rng.next_bounded_fast(dev) - dev / 2);
    });
}

Heights ClassicTerrainGen::_grassy_hills(ClassicRNG& rng, int32_t w, int32_t h) {
    Heights p(10, 0);
    for (int i = 0; i <= 8; ++i) p[i] = 6 * h / 8 - rng.next_bounded_fast(5 * h / 8);
    p[0] = h + 64;  // its draw is spent all the same
    // Halving a y value lifts the points next to both edges: 400 becomes 200.
    p[1] = p[1] / 2;
    p[8] = p[8] / 2;
    p[9] = p[0];
    // The coarse points use the fast draw, the refinement the other one.
    return subdivide_elven(std::move(p), w / 32, h, rng, false, 1);
}

Heights ClassicTerrainGen::_reduro_dudizera(ClassicRNG& rng, int32_t w, int32_t h) {
    Heights p(10, 0);
    for (int i = 0; i <= 8; ++i) p[i] = 7 * h / 8 - rng.next_bounded_fast(2 * h / 8);
    // Four picks are lifted to 3h/8 or above. The same index may come up again; the later height
    // then wins, but both draws are spent.
    for (int t = 0; t < 4; ++t) {
        const int32_t k = 1 + rng.next_bounded_fast(8);
        p[k] = 3 * h / 8 - rng.next_bounded_fast(2 * h / 8);
    }
    p[0] = p[9] = h + 64;
    return subdivide_ridge(std::move(p), w / 2, h, w, rng);
}

Heights ClassicTerrainGen::_zovud_odova(ClassicRNG& rng, int32_t w, int32_t h) {
    Heights p(20, 0);
    for (int i = 0; i <= 18; ++i) p[i] = 7 * h / 8 - rng.next_bounded_fast(2 * h / 8);
    // Repeated picks sink the same point, so there can be fewer than four gaps.
    for (int t = 0; t < 4; ++t) {
        const int32_t k = 1 + rng.next_bounded_fast(18);
        p[k] = h + 32;  // sunk
    }
    p[0] = p[19] = h + 64;
    return subdivide_ridge(std::move(p), w / 64, h, w, rng);
}

// One deep peak at point 2..4, its neighbours pulled halfway toward it.
void ClassicTerrainGen::_peak(Heights& p, ClassicRNG& rng, int32_t h) {
    const int32_t k = rng.next_bounded_fast(3) + 2;
    // Only inner points change, since k stays in 2..4; the equal end points set by the callers
    // survive. A neighbour at 300 beside a point at 800 moves to 550.
    p[k] = h - 100 - rng.next_bounded_fast(250);
    p[k - 1] = (p[k - 1] + p[k]) / 2;
    p[k + 1] = (p[k + 1] + p[k]) / 2;
}

Heights ClassicTerrainGen::_verad_izize(ClassicRNG& rng, int32_t w, int32_t h) {
    Heights p(7, 0);
    for (int i = 0; i <= 5; ++i) p[i] = h / 2 - rng.next_bounded_fast(h / 2);
    p[6] = p[0];
    _peak(p, rng, h);
    // With w = 1920 and h = 960 the last pass, from 1537 to 3073 points, has a deviation of 0 and
    // only inserts averages.
    return subdivide_elven(std::move(p), w, h, rng, true, 1);
}

Heights ClassicTerrainGen::_graveyard(ClassicRNG& rng, int32_t w, int32_t h) {
    Heights p(7, 0);
    for (int i = 0; i <= 6; ++i) {
        // The distance from the middle raises the outer points. At 1920 x 960, i = 0 has d = 960
        // and gains 480 px, while i = 3 has d = 138 and gains 69.
        const int64_t d = std::abs(static_cast<int64_t>(w / 2) - static_cast<int64_t>(w) * i / 7);
        const int64_t f = rng.next_bounded_fast(h / 3);
        p[i] = static_cast<int32_t>(h - (f + d * h / w));
    }
    // Calls the passes directly, so a width under 448 keeps the seven points and draws nothing
    // more.
    return _midpoint_passes(std::move(p), w / 64, h, rng, true, 1);
}

Heights ClassicTerrainGen::_rod_or_areririd(ClassicRNG& rng, int32_t w, int32_t h,
                                            MosMeta& mos) {
    auto F = [&rng](int32_t m) { return rng.next_bounded_fast(m); };
    Heights p(20, 0);
    for (int i = 0; i <= 19; ++i) p[i] = 64 + h - F(256);
    // These picks place three islands on the 20-point list. The writes below can overlap, for
    // example with n = 5 and n2 = 8 both n + 2 and n2 - 1 are 7, so their order decides which
    // height stays.
    const int32_t n = F(5) + 1;
    const int32_t n2 = F(5) + 8;
    const int32_t n3 = F(5) + 14;
    // With n = 1 the left neighbour would be point 0, which the edge overwrites, so point 4 is
    // raised instead. Either branch spends one draw.
    if (n == 1) {
        p[4] = 6 * h / 8 - F(3 * h / 8);
    } else {
        p[n - 1] = 6 * h / 8 - F(5 * h / 8);
    }
    p[n] = 6 * h / 8 - F(5 * h / 8);
    p[n + 1] = 6 * h / 8 - F(5 * h / 8);
    p[n + 2] = 6 * h / 8 - F(4 * h / 8);
    p[n3 - 1] = 6 * h / 8 - F(5 * h / 8);
    p[n3 - 2] = 6 * h / 8 - F(4 * h / 8);
    p[n3] = 6 * h / 8 - F(5 * h / 8);
    // Near the right edge the extra point goes on the left side of n3, keeping it off the edge
    // point 19.
    if (n3 >= 17) {
        p[n3 - 3] = 6 * h / 8 - F(3 * h / 8);
    } else {
        p[n3 + 1] = 6 * h / 8 - F(5 * h / 8);
    }
    p[n2 - 2] = 6 * h / 8 - F(3 * h / 8);
    p[n2 - 1] = 6 * h / 8 - F(4 * h / 8);
    p[n2] = 6 * h / 8 - F(5 * h / 8);
    p[n2 + 1] = 6 * h / 8 - F(4 * h / 8);
    p[n2 + 2] = 6 * h / 8 - F(3 * h / 8);
    // The gaps and edges are written last so that they win over island points. For n = 3, n2 = 10
    // and n3 = 16 the gaps are points 6 and 13.
    p[(n2 + n) / 2] = h + 64;
    p[(n2 + n3) / 2] = h + 64;
    p[0] = h + 64;
    p[19] = h + 64;

    Heights q = subdivide_elven(std::move(p), w / 32, h, rng, false, 1);
    const int32_t L = static_cast<int32_t>(q.size());
    auto at = [L](int64_t i) { return clampi(i, 0, L - 1); };
    // Scales the picks from 20 points to the refined list: with L = 77, n = 3 gives 4 * 77 / 20 =
    // 15. With n = 5 and n2 = 8 the first two anchors are both 23.
    const int32_t anchors[4] = {at(int64_t(n + 1) * L / 20), at(int64_t(n2 - 2) * L / 20),
                                at(int64_t(n2 + 2) * L / 20), at(int64_t(n3 - 1) * L / 20)};
    // Levels the point left of each anchor to give a flat two-point ledge, before any lifting.
    for (int32_t a : anchors) q[at(a - 1)] = q[a];
    // The land at each anchor rises by 64 px; a shared index rises once per anchor.
    for (int32_t a : anchors) {
        q[at(a - 1)] -= 64;
        q[a] -= 64;
    }
    // The picks are stored on the 20-point scale, not as indices into q.
    mos = MosMeta{true, n, n2, n3};
    return q;
}

Heights ClassicTerrainGen::_arcane_crystals(ClassicRNG& rng, int32_t w, int32_t h) {
    Heights p(30, 0);
    // The range reaches past the bottom: at h = 480 a draw of 50 gives y = 550, which leaves a
    // gap.
    for (int i = 0; i <= 28; ++i) p[i] = 10 * h / 8 - rng.next_bounded_fast(h);
    p[0] = 0;  // its draw is spent
    p[29] = 0;
    return subdivide_elven(std::move(p), w / 32, h, rng, false, 1);
}

Heights ClassicTerrainGen::_goblin_caves(ClassicRNG& rng, int32_t w, int32_t h) {
    Heights p(7, 0);
    // The bound is h / 2 - 100, so h must be above 200 for it to be positive; 960 gives 630 minus
    // a draw bounded by 380.
    for (int i = 0; i <= 5; ++i) p[i] = h / 2 + 150 - rng.next_bounded_fast(h / 2 - 100);
    p[6] = p[0];
    _peak(p, rng, h);
    return subdivide_elven(std::move(p), w, h, rng, true, 1);
}

ClassicTerrainGen::Profile ClassicTerrainGen::generate_with_rng(int type, int32_t width,
                                                                int32_t height, int64_t seed) {
    // Heights are written beside the generator that makes them, so the returned copy stands just
    // after the last draw.
    Profile out{{}, ClassicRNG(seed, -1), {}};
    const int32_t w = width;
    const int32_t h = height;
    switch (type) {
        case GRASSY_HILLS: out.heights = _grassy_hills(out.rng, w, h); break;
        case REDURO_DUDIZERA: out.heights = _reduro_dudizera(out.rng, w, h); break;
        case SKY_CASTLES:
        case SKY_CASTLES_PLATFORMS: break;  // no profile, nothing drawn
        case ZOVUD_ODOVA: out.heights = _zovud_odova(out.rng, w, h); break;
        case VERAD_IZIZE: out.heights = _verad_izize(out.rng, w, h); break;
        case GRAVEYARD: out.heights = _graveyard(out.rng, w, h); break;
        case ROD_OR_ARERIRID: {
            out.heights = _rod_or_areririd(out.rng, w, h, out.mos);
            // Locks only to publish the picks, after the profile is finished.
            std::lock_guard<std::mutex> lock(_shared_mutex);
            _last_mos_meta = out.mos;
            break;
        }
        case ARCANE_CRYSTALS: out.heights = _arcane_crystals(out.rng, w, h); break;
        case GOBLIN_CAVES: out.heights = _goblin_caves(out.rng, w, h); break;
        // ASHEN_SHRINES has no case of its own and lands here too.
        default:
            Log::warn("ClassicTerrainGen: unsupported type ", type, ", falling back to type 0");
            out.heights = _grassy_hills(out.rng, w, h);
            break;
    }
    return out;
}

std::vector<Heights> ClassicTerrainGen::generate_swamp_overlay(ClassicRNG& rng, int32_t w,
                                                               int32_t h) {
    std::vector<Heights> layers(6, Heights(7, 0));
    static constexpr int32_t LIFT[6] = {250, 200, 150, 100, 50, 0};
    for (int j = 0; j <= 6; ++j) {
        // Draws go point by point across all six layers; swapping the loops would give other
        // layers for the same seed.
        for (int k = 0; k < 6; ++k) layers[k][j] = h - rng.next_bounded_fast(h - LIFT[k]);
    }
    // Layers are refined one after another from the shared generator, with four times the usual
    // swing: 4 * (960 / 7) = 548 in the first pass.
    for (auto& layer : layers) layer = subdivide_elven(std::move(layer), w, h, rng, true, 4);
    return layers;
}

std::vector<Heights> ClassicTerrainGen::generate_goblin_overlay(ClassicRNG& rng, int32_t w,
                                                                int32_t h) {
    std::vector<Heights> layers(6, Heights(7, 0));
    static constexpr int32_t TOP[6] = {250, 200, 150, 100, 50, 0};
    for (int j = 0; j <= 5; ++j) {
        for (int k = 0; k < 6; ++k) {
            // The bound leaves a 50 px margin at the top. At h = 960 the first layer is 710 minus
            // a draw bounded by 660, so h must exceed 300.
            layers[k][j] = h - TOP[k] - rng.next_bounded_fast(h - TOP[k] - 50);
        }
    }
    for (auto& layer : layers) {
        // Closes the layer before refinement, so both ends have the same height and no draw is
        // spent on the last point.
        layer[6] = layer[0];
        layer = subdivide_goblin_layer(std::move(layer), w, h, rng);
    }
    return layers;
}

std::vector<Heights> ClassicTerrainGen::generate_graveyard_overlay(ClassicRNG& rng, int32_t w,
                                                                   int32_t h) {
    // Fixed pixel values, not scaled by the arena height.
    Heights bottom(7, 0), top(7, 0);
    for (int j = 1; j <= 5; ++j) {
        bottom[j] = (1400 - 2 * rng.next_bounded_fast(450)) / 3;
        // Both formulas give the same height for the same draw, 400 for 100, so the layers may
        // cross between their fixed ends.
        top[j] = 2 * (700 - rng.next_bounded_fast(450)) / 3;
    }
    bottom[0] = bottom[6] = 448;
    top[0] = top[6] = 576;
    std::vector<Heights> layers;
    layers.push_back(subdivide_cave(std::move(bottom), w, h, w, rng));
    layers.push_back(subdivide_cave(std::move(top), w, h, w, rng));
    return layers;
}

ClassicTerrainGen::Towers ClassicTerrainGen::generate_towers_full(int32_t width, int32_t height,
                                                                  int64_t seed) {
    Towers out{{}, {}, {}, ClassicRNG(seed, -1)};
    auto F = [&out](int32_t m) { return out.rng.next_bounded_fast(m); };
    const int32_t tower_w = 170;
    const int32_t half = width / 2;
    // The floor of 257 keeps the bound top - 256 at 1 or more in low arenas.
    const int32_t top = std::max(height - 384, 257);
    int32_t x[6];
    // The bound is positive only for widths above 1021.
    x[0] = 255 + F(half - 510);
    // Side towers sit 85 px or more from the centre one, half a tower width, so neighbours can
    // overlap.
    x[1] = x[0] - 85 - F(85);
    x[2] = x[0] + 85 + F(85);
    x[3] = 255 + half + F(half - 510);
    x[4] = x[3] - 85 - F(85);
    x[5] = x[3] + 85 + F(85);
    int32_t t[6];
    t[0] = t[3] = top;
    t[1] = 128 + F(top - 256);
    t[4] = F(top - 256) + 128;
    // The side towers of a group share the centre height: with top = 576, a left tower of 200
    // leaves 376 for the right one.
    t[2] = top - t[1];
    t[5] = top - t[4];
    for (int i = 0; i < 6; ++i) {
        // Clamping comes after the side positions are derived. The inner max keeps the bounds in
        // the order std::clamp requires; a width of 171 or less puts all towers at 85.
        x[i] = std::clamp(x[i], 85, std::max(85, width - 86));
        out.x_pos.push_back(x[i]);
        out.tower_h.push_back(t[i]);
        out.rects.push_back(Rect{x[i] - 85, height - t[i], tower_w, t[i]});
    }
    return out;
}

std::vector<ClassicTerrainGen::Rect> ClassicTerrainGen::generate_platforms(int32_t width,
                                                                           int32_t height,
                                                                           int64_t seed) {
    // Starts a fresh generator from the seed instead of continuing a profile's.
    ClassicRNG rng(seed, -1);
    std::vector<Rect> rects;
    const int32_t base = height - 384;
    for (int group = 0; group < 2; ++group) {
        // One draw per group, before its platforms. At width 1920 the left centre moves right from
        // 480 and the right one moves left from 1440.
        const int32_t centre = group == 0 ? width / 4 + rng.next_bounded_fast(width / 8)
                                          : 3 * width / 4 - rng.next_bounded_fast(width / 8);
        for (int i = 0; i < 3; ++i) {
            // Shift, y and height are drawn in that order for each platform; separate statements
            // keep it fixed.
            const int32_t shift = (i - 1) * 85 + rng.next_bounded_fast(40) - 20;
            const int32_t y = base + rng.next_bounded_fast(128) - 64;
            const int32_t ph = 48 + rng.next_bounded_fast(32);
            rects.push_back(Rect{centre + shift - 85, y, 170, ph});
        }
    }
    return rects;
}

std::vector<int32_t> ClassicTerrainGen::to_tile_heightmap(const Heights& profile,
                                                          int32_t tile_columns,
                                                          int32_t tile_size) {
    std::vector<int32_t> out;
    if (profile.empty() || tile_columns <= 0 || tile_size <= 0) return out;
    const int64_t count = static_cast<int64_t>(profile.size());
    out.reserve(tile_columns);
    for (int32_t c = 0; c < tile_columns; ++c) {
        // Picks an existing point without blending. With 73 points and 60 columns, column 30 reads
        // point 36.
        const int64_t i = std::clamp<int64_t>(c * count / tile_columns, 0, count - 1);
        // Points below the arena give rows past its end: 1024 / 32 = 32, though a 960 px arena has
        // 30 rows.
        out.push_back(profile[i] / tile_size);
    }
    return out;
}

}  // namespace qel
