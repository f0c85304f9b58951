/*
 * Decides land or hole for a pixel by comparing its row with the layer lines of its column, and
 * writes white or transparent straight into the caller's picture. The two tunnel shapes count the
 * lines above the pixel and go by whether the count is even; the platform shape fills the rows
 * between two lines. A layer need not be as long as the picture is wide, so a column is first
 * scaled to a layer position. Missing or empty input is logged and leaves the picture untouched.
 * The disc raster uses no layers.
 */
#include "world/CaveShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace qel {

namespace {

template <typename T>
T clampv(T v, T lo, T hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The layer must not be empty: the upper bound would be -1 and the read out of range, so callers
// check first. Past its end a short layer repeats its last value.
int32_t layer_at(const CaveShapes::Layer& l, int64_t j) {
    return l[static_cast<size_t>(clampv<int64_t>(j, 0, static_cast<int64_t>(l.size()) - 1))];
}

// Land wants white, a hole wants transparent black; pixels already right stay.
inline void settle(const RgbaView& img, int64_t x, int64_t y, bool land) {
    const uint8_t a = img.alpha(x, y);
    if (land && a < ALPHA_LAND_01) {
        img.set_white(x, y);
    } else if (!land && a >= ALPHA_LAND_01) {
        img.clear(x, y);
    }
}

// The gated pairs (L0, L1), (L2, L3), (L4, L5): each counts only where its
// first line lies below its second.
inline int pair_count(int64_t y, const int32_t L[6]) {
    // An odd result means the row lies inside an odd number of bands. With L[0] = 100 and L[1] =
    // 60, row 50 counts 0, row 80 counts 1 and row 120 counts 2; with the two swapped the pair
    // counts nothing.
    int c2 = 0;
    for (int k = 0; k < 6; k += 2) {
        if (L[k] > L[k + 1]) c2 += (y > L[k]) + (y > L[k + 1]);
    }
    return c2;
}

}  // namespace

void CaveShapes::apply_swamp(const RgbaView& img, const std::vector<Layer>& layers,
                             const Layer& profile) {
    if (layers.size() < 6 || profile.empty() || img.empty()) {
        Log::info("Swamp shape: missing layers/base, skipped");
        return;
    }
    for (int k = 0; k < 6; ++k) {
        if (layers[k].empty()) {
            Log::info("Swamp shape: missing layers/base, skipped");
            return;
        }
    }
    const int64_t m = static_cast<int64_t>(layers[0].size());
    const int64_t c = static_cast<int64_t>(profile.size());
    for (int64_t x = 0; x < img.width; ++x) {
        const int64_t j = clampv<int64_t>(m * x / img.width, 0, m - 1);
        int32_t L[6];
        for (int k = 0; k < 6; ++k) L[k] = layer_at(layers[k], j);
        // The profile is read at the layer position, not at the column, so it is taken to be
        // sampled like layer 0.
        const int64_t full = profile[clampv<int64_t>(j, 0, c - 1)];
        // The coarse base reads the same profile at j / 32: its first 32nd.
        const int64_t coarse = profile[clampv<int64_t>(j / 32, 0, c - 1)];
        for (int64_t y = 0; y < img.height; ++y) {
            int c1 = (y > coarse) + (y > L[5]);
            // With coarse at 90, L[5] at 200 and this pair idle, row 150 counts one and is hollow,
            // while row 250 counts two and can be land.
            if (L[4] < L[3]) c1 += (y > L[3]) + (y > L[4]);
            const int c2 = pair_count(y, L);
            settle(img, x, y, y > full && c1 % 2 == 0 && c2 % 2 == 0);
        }
    }
    Log::info("Applied swamp layers shape to terrain");
}

void CaveShapes::apply_graveyard(const RgbaView& img, const std::vector<Layer>& layers) {
    if (layers.size() < 2) {
        Log::info("Graveyard overlay: missing layers, skipped");
        return;
    }
    if (layers[0].empty() || layers[1].empty() || img.empty()) {
        Log::info("Graveyard overlay: empty layers, skipped");
        return;
    }
    const int64_t N = static_cast<int64_t>(layers[0].size());
    for (int64_t x = 0; x < img.width; ++x) {
        const int64_t i = N * x / img.width;
        const int64_t a = static_cast<int64_t>(layer_at(layers[0], i)) - 1;
        const int64_t b = static_cast<int64_t>(layer_at(layers[1], i)) - 1;
        if (a <= b) continue;
        const int64_t y1 = std::min<int64_t>(img.height - 1, a);
        // Fills from layer 1 down to the row above layer 0: values 100 and 120 give rows 100 to
        // 119.
        for (int64_t y = std::max<int64_t>(0, b + 1); y <= y1; ++y) {
            if (img.alpha(x, y) < ALPHA_LAND_01) img.set_white(x, y);
        }
    }
    Log::info("Applied graveyard overlay shape (floating platforms)");
}

void CaveShapes::apply_goblin(const RgbaView& img, const std::vector<Layer>& layers,
                              const Layer& profile) {
    if (layers.size() < 6) {
        Log::info("Goblin shape: missing layers, skipped");
        return;
    }
    bool short_layer = profile.empty() || img.empty();
    // Interpolation reads points j and j + 1, so a layer needs at least two.
    for (int k = 0; k < 6; ++k) short_layer = short_layer || layers[k].size() < 2;
    if (short_layer) {
        Log::info("Goblin shape: empty layers/base, skipped");
        return;
    }
    const int64_t W = img.width;
    // Spread each layer over the columns by linear interpolation, once.
    std::vector<int32_t> spread(static_cast<size_t>(6 * W));
    for (int k = 0; k < 6; ++k) {
        const Layer& l = layers[k];
        const int64_t seg = static_cast<int64_t>(l.size()) - 1;
        for (int64_t x = 0; x < W; ++x) {
            const double pos = static_cast<double>(x * seg) / static_cast<double>(W);
            // Five points over 1024 columns put column 128 at 0.5, halfway between the first two
            // points. The cap keeps j + 1 inside the layer.
            const int64_t j = std::min<int64_t>(static_cast<int64_t>(pos), seg - 1);
            const double f = pos - static_cast<double>(j);
            const double v = static_cast<double>(l[j]) * (1.0 - f) + static_cast<double>(l[j + 1]) * f;
            spread[static_cast<size_t>(k * W + x)] = static_cast<int32_t>(std::round(v));
        }
    }
    const int64_t c = static_cast<int64_t>(profile.size());
    for (int64_t x = 0; x < W; ++x) {
        int32_t L[6];
        for (int k = 0; k < 6; ++k) L[k] = spread[static_cast<size_t>(k * W + x)];
        const int64_t base = profile[clampv<int64_t>(c * x / W, 0, c - 1)];
        for (int64_t y = 0; y < img.height; ++y) {
            int c1 = 0;
            for (int k = 0; k < 6; ++k) c1 += (y > L[k]);
            // An even count from two up adds land even above the base: with lines at 100 and 140,
            // land starts at row 141 and lasts until the next line.
            const bool solid1 = c1 % 2 == 0 && c1 >= 1;
            const int c2 = pair_count(y, L);
            // The pair bands cut last, through the base and the added pockets alike.
            settle(img, x, y, (y >= base || solid1) && c2 % 2 == 0);
        }
    }
    Log::info("Applied goblin layers shape to terrain");
}

void CaveShapes::stamp_disk(const RgbaView& img, int64_t cx, int64_t cy, int64_t r) {
    if (r < 1 || img.empty()) return;
    const int64_t y0 = std::max<int64_t>(0, cy - r);
    const int64_t y1 = std::min<int64_t>(cy + r, static_cast<int64_t>(img.height) - 2);
    const int64_t rr = r * r;
    int64_t k = r;  // half-width, shrinking as |v| grows
    // Walk rows outward from the centre so the half-width only ever shrinks.
    auto half_width = [&](int64_t v) {
        // Radius 2 gives half-widths 2, 2 and 1 for v = 0, 1 and 2: at v = 2, u = 2 makes 4 + 4 -
        // 2 = 6, above 4, while u = 1 makes 3.
        int64_t u = std::min(k, r);
        while (u > 0 && u * u + v * v - std::max(u, v) > rr) --u;
        return u;
    };
    std::vector<int64_t> widths(static_cast<size_t>(r + 1));
    for (int64_t v = 0; v <= r; ++v) {
        k = half_width(v);
        widths[static_cast<size_t>(v)] = k;
    }
    for (int64_t y = y0; y <= y1; ++y) {
        // Clipping only shortens the row range, so v stays within 0 to r and the table lookup is
        // in range.
        const int64_t v = y > cy ? y - cy : cy - y;
        const int64_t w = widths[static_cast<size_t>(v)];
        const int64_t xa = std::max<int64_t>(0, cx - w);
        const int64_t xb = std::min<int64_t>(static_cast<int64_t>(img.width) - 1, cx + w);
        for (int64_t x = xa; x <= xb; ++x) {
            if (img.alpha(x, y) < ALPHA_LAND_01) img.set_white(x, y);
        }
    }
}

}  // namespace qel
