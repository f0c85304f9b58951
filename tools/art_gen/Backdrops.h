/*
 * Paints the pictures one after another, each in its own block with a fresh Painter, and moves the
 * finished images into one list. Ridges come from skyline and scattered items from pick; both
 * depend on nothing but their arguments, so a repeated call finds the same ridge row again and
 * things can be stood on it. Paint order decides what hides what, and the painter's alpha holds
 * for all later paints until it is changed.
 */
#pragma once
// The ten arena backdrops: layered silhouettes of each arena's far country
// over a clear sky (the match and the menus paint the sky gradient behind
// them). Whole numbers only: value noise in 16.16 fixed point, shapes by
// integer tests, so every machine writes the same bytes.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ArtCanvas.h"
#include "platform/image/Image.h"

namespace qel::art {

struct BackdropPicture {
    // Held as a bare pointer, so the text must outlive the picture; backdrops() passes string
    // literals.
    const char* file;  // in "Map Assets/Maps/Map Backgrounds/"
    Image image;
};

namespace backdrop {

constexpr int W = 960;
constexpr int H = 540;

// Rounds down for negative a too, for b above 0: -1 by 8 gives -1, where plain division gives 0
// and would merge the cells on both sides of zero.
inline int32_t floor_div(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Smooth 1-D value noise in 0..65535 with lattice cells of `cell` px.
inline int32_t noise(int32_t x, int32_t cell, uint32_t seed) {
    const int32_t i = floor_div(x, cell);
    // Place within the cell as a 16-bit fraction: x = 25 with cells of 10 is cell 2 and t = 32768,
    // one half. 64 bits are needed because t * t can come close to 2^32.
    const int64_t t = int64_t(x - i * cell) * 65536 / cell;
    // Smoothstep, 3t² - 2t³: one half stays 32768, and the slope is zero at the cell borders, so
    // neighbouring cells join without a kink.
    const int64_t s = ((t * t) >> 16) * (3 * 65536 - 2 * t) >> 16;
    const int64_t a = hash3(i, 0, seed) & 0xFFFF, b = hash3(i + 1, 0, seed) & 0xFFFF;
    return static_cast<int32_t>(a + (((b - a) * s) >> 16));
}

// A skyline: base row minus noise of three scales, amplitudes in px.
inline int skyline(int x, int base, int a1, int c1, int a2, int c2, int a3, int c3, uint32_t seed) {
    // Noise stays below 65536, so each scale lifts the line by less than its amplitude. With base
    // 300 and amplitudes 90, 30 and 8 the rows run from 173 to 300. The call uses seed and the two
    // numbers after it.
    return base - ((a1 * noise(x, c1, seed) + a2 * noise(x, c2, seed + 1) + a3 * noise(x, c3, seed + 2)) >> 16);
}

struct Rgb {
    int r, g, b;
};

// A picture being painted, far layers first; each paint replaces the pixel.
struct Painter {
    explicit Painter(int height = H) : h(height), img(W, height) {}
    int h;
    Image img;
    // Stored in the pixel as it is, without blending: a pixel painted at 200 lets the sky through
    // until a later paint replaces it.
    uint8_t alpha = 255;

    void put(int x, int y, Rgb c) {
        // Clipping happens here for every shape, so shapes may hang over the picture's edge.
        if (x < 0 || y < 0 || x >= W || y >= h) return;
        img.set_pixel(x, y,
                      Color8{uint8_t(std::clamp(c.r, 0, 255)), uint8_t(std::clamp(c.g, 0, 255)),
                             uint8_t(std::clamp(c.b, 0, 255)), alpha});
    }
    // Everything below the skyline, darkening by `fall` 256ths per 64 rows down.
    template <typename Sky>
    void land(Rgb c, int fall, Sky top) {
        for (int x = 0; x < W; ++x) {
            // A skyline above the picture starts at row 0, and one below it paints nothing.
            const int t = std::clamp(top(x), 0, h);
            for (int y = t; y < h; ++y) {
                // With fall 20 the colour is at 236/256 after 64 rows. The cap of 160 keeps at
                // least 96/256, so deep ground does not go black.
                const int k = 256 - std::min(160, (y - t) * fall / 64);
                put(x, y, {c.r * k >> 8, c.g * k >> 8, c.b * k >> 8});
            }
        }
    }
    // The parameter h hides the picture height here; put still clips against the member. Zero or
    // negative sizes paint nothing.
    void rect(int x0, int y0, int w, int h, Rgb c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) put(x, y, c);
    }
    void disc(int cx, int cy, int r, Rgb c) {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) put(cx + x, cy + y, c);
    }
    // A triangle pointing up (or down when `height` < 0) from its base row.
    void spike(int cx, int base, int half_width, int height, Rgb c) {
        // From here h is the spike's length, not the picture's height. A height of 0 skips the
        // loop, and with it the division by h.
        const int h = height < 0 ? -height : height;
        for (int d = 0; d < h; ++d) {
            // Narrows in proportion to the rows left: half width 10 and height 20 give 10 at the
            // base, 5 at d = 10 and 0 at the tip.
            const int half = half_width * (h - d) / h;
            const int y = height < 0 ? base + d : base - d;
            for (int x = cx - half; x <= cx + half; ++x) put(x, y, c);
        }
    }
    // Bresenham's line with dy kept negative; one pass may step in both x and y. From (0,0) to
    // (4,2) it visits (1,1), (2,1) and (3,2) on the way.
    void line(int x0, int y0, int x1, int y1, int thick, Rgb c) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            rect(x0 - thick / 2, y0 - thick / 2, thick, thick, c);
            // Tested after painting, so both end points are covered and a line of no length still
            // leaves one square.
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
};

// Both ends are included, so hi must not be below lo: hi = lo - 1 would divide by zero. It hashes
// row 7 while noise reads row 0, which keeps the two apart under an equal seed.
inline int pick(int i, uint32_t seed, int lo, int hi) { return lo + int(hash3(i, 7, seed) % uint32_t(hi - lo + 1)); }

// The crown rises above size: at size 20 the trunk is 20 rows high and 5 wide, and the top disc of
// radius 10 is centred on its upper end.
inline void tree(Painter& p, int x, int ground, int size, Rgb trunk, Rgb leaves) {
    p.rect(x - size / 8, ground - size, std::max(2, size / 4), size, trunk);
    p.disc(x, ground - size, size / 2, leaves);
    p.disc(x - size / 3, ground - size + size / 4, size / 3, leaves);
    p.disc(x + size / 3, ground - size + size / 4, size / 3, leaves);
}

inline void pine(Painter& p, int x, int ground, int size, Rgb c) {
    p.rect(x - 1, ground - size / 4, 3, size / 4, c);
    // Three overlapping tiers, narrower upwards: at size 40 the bases lie 8, 18 and 28 rows above
    // ground with half widths 13, 11 and 8, each 20 high.
    for (int k = 0; k < 3; ++k) p.spike(x, ground - size / 5 - k * size / 4, size / 3 - k * size / 14, size / 2, c);
}

inline void dead_tree(Painter& p, int x, int ground, int size, uint32_t seed, Rgb c) {
    p.line(x, ground, x, ground - size, 4, c);
    for (int k = 0; k < 4; ++k) {
        const int y = ground - size / 3 - k * size / 6;
        // One hash bit of x and branch number picks the side, so trees at different places differ
        // under one seed.
        const int dir = (hash3(x, k, seed) & 1) ? 1 : -1;
        p.line(x, y, x + dir * (size / 3 - k * size / 20), y - size / 5, 2, c);
    }
}

inline void tower(Painter& p, int x, int ground, int w, int h, Rgb wall, Rgb roof) {
    p.rect(x - w / 2, ground - h, w, h, wall);
    for (int k = 0; k < w; k += 6) p.rect(x - w / 2 + k, ground - h - 5, 3, 5, wall);
    // The roof starts one row below the tops of the battlements and is painted after them, so
    // their lower three rows stay visible under it.
    p.spike(x, ground - h - 4, w / 2 + 3, h / 2, roof);
}

}  // namespace backdrop

inline std::vector<BackdropPicture> backdrops() {
    using namespace backdrop;
    std::vector<BackdropPicture> out;
    // Moves the image out of the painter, so add has to be the last use of p in a block.
    auto add = [&](const char* file, Painter& p) { out.push_back({file, std::move(p.img)}); };

    {  // Grassy hills: three rolling ridges, copses on the nearer two.
        Painter p;
        p.alpha = 200;
        p.land({120, 170, 150}, 20, [](int x) { return skyline(x, 300, 90, 240, 30, 90, 8, 23, 11); });
        p.alpha = 255;
        p.land({70, 130, 70}, 30, [](int x) { return skyline(x, 380, 70, 200, 20, 70, 6, 19, 12); });
        for (int i = 0; i < 14; ++i) {
            // Place and size take different seeds; with one seed for both, the size would be tied
            // to the place.
            const int x = pick(i, 21, 0, W);
            // Repeats the arguments of the ridge painted just above. They must change together, or
            // the trees leave the ground; the 6 extra rows sink the trunk into it.
            tree(p, x, skyline(x, 380, 70, 200, 20, 70, 6, 19, 12) + 6, pick(i, 22, 18, 34), {60, 45, 30},
                 {50, 105, 50});
        }
        p.land({45, 95, 40}, 40, [](int x) { return skyline(x, 460, 60, 260, 16, 60, 4, 17, 13); });
        for (int i = 0; i < 8; ++i) {
            const int x = pick(i, 23, 0, W);
            tree(p, x, skyline(x, 460, 60, 260, 16, 60, 4, 17, 13) + 8, pick(i, 24, 30, 50), {50, 35, 22},
                 {35, 80, 32});
        }
        add("GrassyMapBackground.png", p);
    }
    {  // Giants' mountains: steep peaks with snow caps over foothills.
        Painter p;
        p.alpha = 190;
        auto peaks = [](int x) { return skyline(x, 330, 260, 180, 60, 55, 12, 13, 31); };
        p.land({150, 170, 185}, 24, peaks);
        for (int x = 0; x < W; ++x) {
            const int h = peaks(x);
            // Snow only on peaks above row 200, thicker the higher they are: a peak at row 100
            // gets 54 rows, one at row 199 gets 4.
            if (h < 200) p.rect(x, h, 1, (200 - h) / 2 + 4, {235, 240, 245});
        }
        p.alpha = 255;
        p.land({95, 110, 125}, 30, [](int x) { return skyline(x, 400, 160, 150, 40, 45, 10, 11, 32); });
        p.land({60, 72, 80}, 40, [](int x) { return skyline(x, 470, 60, 120, 20, 37, 6, 9, 33); });
        add("GiantsMountainMapBackground.png", p);
    }
    {  // Elven isles: islands on a still sea, slender spires and tall trees.
        Painter p;
        p.alpha = 255;
        p.rect(0, 440, W, H - 440, {70, 100, 120});
        for (int i = 0; i < 5; ++i) {
            const int cx = 100 + i * 190 + pick(i, 41, -30, 30), r = pick(i, 42, 60, 110);
            for (int x = cx - r; x <= cx + r; ++x) {
                const int d = x - cx;
                // A parabola standing on the waterline at row 440: r / 2 high in the middle, 0 at
                // both shores, plus up to 9 rows of roughness.
                const int h = 440 - (r * r - d * d) / (r * 2) - ((noise(x, 17, 43) * 10) >> 16);
                p.rect(x, h, 1, 440 - h, {60, 90, 70});
            }
            for (int k = 0; k < 3; ++k)
                pine(p, cx - r / 2 + k * r / 2, 440 - r / 2 + 10, pick(i * 3 + k, 44, 40, 80), {40, 70, 55});
            if (i % 2 == 0) tower(p, cx, 440 - r / 2, 14, pick(i, 45, 70, 120), {190, 200, 210}, {110, 150, 190});
        }
        add("ElvenIsesMapBackground.png", p);
    }
    {  // Goblin caves: a cave roof of stalactites, mounds and stalagmites below.
        Painter p;
        p.alpha = 255;
        for (int x = 0; x < W; ++x) {
            const int h = 60 + ((noise(x, 70, 51) * 50) >> 16);
            for (int y = 0; y < h; ++y) p.put(x, y, {50 - y / 8, 48 - y / 8, 40 - y / 8});
        }
        for (int i = 0; i < 30; ++i) {
            const int x = pick(i, 52, 0, W);
            // The same noise as the roof's lower edge, less 2 rows, so the stalactite overlaps the
            // rock it hangs from. The negative height turns it downwards.
            p.spike(x, 60 + ((noise(x, 70, 51) * 50) >> 16) - 2, pick(i, 53, 6, 16), -pick(i, 54, 30, 110),
                    {46, 44, 36});
        }
        p.land({85, 80, 62}, 30, [](int x) { return skyline(x, 420, 120, 110, 30, 33, 8, 7, 55); });
        for (int i = 0; i < 18; ++i) {
            const int x = pick(i, 56, 0, W);
            p.spike(x, skyline(x, 420, 120, 110, 30, 33, 8, 7, 55) + 4, pick(i, 57, 6, 14), pick(i, 58, 20, 70),
                    {75, 70, 55});
        }
        p.land({55, 52, 40}, 40, [](int x) { return skyline(x, 490, 40, 90, 12, 29, 4, 7, 59); });
        add("GoblinCavesMapBackground.png", p);
    }
    {  // Murky swamp: flat marsh, reeds and drowned trees.
        Painter p;
        p.alpha = 180;
        p.land({110, 125, 100}, 16, [](int x) { return skyline(x, 400, 40, 200, 10, 50, 3, 11, 61); });
        p.alpha = 255;
        for (int i = 0; i < 12; ++i) {
            const int x = pick(i, 62, 0, W);
            // Comes before the nearer marsh, which hides the foot wherever its skyline rises above
            // row 440.
            dead_tree(p, x, 440, pick(i, 63, 60, 140), 64, {55, 60, 45});
        }
        p.land({60, 75, 55}, 30, [](int x) { return skyline(x, 460, 16, 140, 6, 40, 3, 9, 65); });
        for (int i = 0; i < 120; ++i) {
            const int x = pick(i, 66, 0, W);
            p.line(x, 470, x + pick(i, 67, -4, 4), 470 - pick(i, 68, 10, 30), 1, {70, 90, 55});
        }
        p.rect(0, 480, W, H - 480, {50, 62, 48});
        add("MurkySwampMapBackground.png", p);
    }
    {  // Graveyard: a hill of headstones and crosses, bare trees, a chapel.
        Painter p;
        p.alpha = 200;
        p.land({80, 95, 80}, 20, [](int x) { return skyline(x, 360, 80, 260, 20, 70, 5, 13, 71); });
        // Painted while alpha is still 200, so the chapel is as faint as the far hill it stands
        // on.
        tower(p, 720, skyline(720, 360, 80, 260, 20, 70, 5, 13, 71) + 6, 26, 90, {70, 80, 70}, {50, 58, 50});
        p.alpha = 255;
        // Shared by the trees, the stones and the land call after them. Painting the hill last
        // buries their feet, which are set 6 and 4 rows below its line.
        auto hill = [](int x) { return skyline(x, 450, 60, 220, 14, 60, 4, 11, 72); };
        for (int i = 0; i < 5; ++i) {
            const int x = pick(i, 73, 0, W);
            dead_tree(p, x, hill(x) + 6, pick(i, 74, 70, 120), 75, {40, 45, 40});
        }
        for (int i = 0; i < 26; ++i) {
            const int x = pick(i, 76, 0, W), g = hill(x) + 4;
            if (i % 3 == 0) {
                p.rect(x - 2, g - 26, 5, 26, {55, 62, 55});
                p.rect(x - 8, g - 20, 17, 5, {55, 62, 55});
            } else {
                p.rect(x - 7, g - 16, 15, 16, {62, 68, 62});
                // Radius 7 spans 15 pixels, the width of the slab, and so rounds its top.
                p.disc(x, g - 16, 7, {62, 68, 62});
            }
        }
        p.land({45, 55, 45}, 30, hill);
        add("GraveyardMapBackground.png", p);
    }
    {  // Sky castles: floating islands with castles, rocks hanging beneath.
        Painter p;
        p.alpha = 255;
        for (int i = 0; i < 4; ++i) {
            const int cx = 130 + i * 240 + pick(i, 81, -40, 40), cy = pick(i, 82, 200, 380), r = pick(i, 83, 60, 100);
            p.rect(cx - r, cy - 10, 2 * r, 12, {80, 120, 70});
            for (int x = cx - r; x <= cx + r; ++x) {
                const int d = std::abs(x - cx);
                // The rock hangs deepest in the middle and tapers to the rims: with r = 80 it is
                // 120 rows at the centre, plus up to 11 of roughness.
                p.rect(x, cy, 1, (r - d) * 3 / 2 + ((noise(x, 9, 84) * 12) >> 16), {90, 80, 90});
            }
            tower(p, cx - r / 3, cy - 8, 18, pick(i, 85, 50, 90), {170, 165, 180}, {90, 60, 110});
            tower(p, cx + r / 3, cy - 8, 14, pick(i, 86, 40, 70), {170, 165, 180}, {90, 60, 110});
            p.rect(cx - r / 3, cy - 40, 2 * r / 3, 32, {160, 155, 170});
        }
        add("SkyCastlesMapBackground.png", p);
    }
    {  // Mostly harmless dunes: sand ridges and flat-topped mesas.
        Painter p;
        p.alpha = 210;
        auto mesa = [](int x) {
            const int n = noise(x, 160, 91);
            // The threshold makes the cliffs: above 36000 the top is nearly flat at rows 260 to
            // 267, otherwise the ground lies at rows 368 to 400.
            return n > 36000 ? 260 + ((noise(x, 13, 92) * 8) >> 16) : 400 - ((n * 60) >> 16);
        };
        p.land({175, 130, 100}, 24, mesa);
        p.alpha = 255;
        p.land({200, 160, 110}, 24, [](int x) { return skyline(x, 440, 50, 180, 20, 60, 3, 11, 93); });
        p.land({170, 130, 85}, 30, [](int x) { return skyline(x, 490, 30, 140, 10, 44, 2, 9, 94); });
        add("MosleHarmlessMapBackground.png", p);
    }
    {  // Arcane crystals: crystal spires rising 300 px above the view (drawn moved up by that).
        Painter p(H + 300);
        p.alpha = 190;
        for (int i = 0; i < 16; ++i) {
            // Heights count from the bottom of the 840-row picture. The tallest, 760, begins at
            // row 80, and a tip of 60 rows above it still fits.
            const int x = pick(i, 101, 0, W), h = pick(i, 102, 260, 760), w = pick(i, 103, 14, 30);
            p.rect(x - w / 2, p.h - h, w, h, {150, 110, 200});
            p.spike(x, p.h - h, w / 2, w * 2, {170, 130, 220});
        }
        p.alpha = 255;
        for (int i = 0; i < 12; ++i) {
            const int x = pick(i, 104, 0, W), h = pick(i, 105, 120, 480), w = pick(i, 106, 18, 40);
            p.rect(x - w / 2, p.h - h, w, h, {110, 60, 160});
            // A lighter strip over the left third gives the crystal a lit face; it has to follow
            // the body, which would cover it.
            p.rect(x - w / 2, p.h - h, w / 3, h, {150, 100, 200});
            p.spike(x, p.h - h, w / 2, w * 2, {130, 80, 180});
        }
        p.land({60, 40, 80}, 30, [](int x) { return skyline(x, 800, 30, 120, 10, 40, 3, 9, 107); });
        add("ArcaneCrystalsMapBackground.png", p);
    }
    {  // Ashen shrines: ash mountains with a glowing crater and shrines on the slopes.
        Painter p;
        p.alpha = 200;
        auto peak = [](int x) {
            const int d = std::abs(x - 520);
            return std::max(skyline(x, 360, 60, 200, 16, 50, 4, 11, 111), 120 + d * 3 / 4);
        };
        p.land({90, 60, 60}, 24, peak);
        p.rect(505, 118, 30, 6, {230, 120, 50});
        p.alpha = 255;
        auto slope = [](int x) { return skyline(x, 440, 70, 200, 20, 60, 5, 13, 112); };
        for (int i = 0; i < 5; ++i) {
            // Set 6 rows below the slope, which is painted after the shrines and covers their
            // feet.
            const int x = 80 + i * 200 + pick(i, 113, -30, 30), g = slope(x) + 6;
            for (int k = 0; k < 3; ++k) {
                // Three tiers, 16 rows apart and shrinking: bodies 40, 30 and 20 wide under roofs
                // of 56, 44 and 32, so the roofs overhang on both sides.
                p.rect(x - 20 + k * 5, g - 14 - k * 16, 40 - k * 10, 12, {40, 25, 25});
                p.rect(x - 28 + k * 6, g - 16 - k * 16, 56 - k * 12, 3, {70, 35, 30});
            }
        }
        p.land({55, 38, 38}, 30, slope);
        p.land({35, 25, 25}, 40, [](int x) { return skyline(x, 500, 30, 120, 10, 40, 3, 9, 114); });
        add("AshenShrinesMapBackground.png", p);
    }
    return out;
}

}  // namespace qel::art
