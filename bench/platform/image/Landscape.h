#pragma once
// A generated arena-like picture for the image benchmarks: transparent sky,
// a rolling ground line, a grass band and earth drawn from noisy 64 px
// texture tiles (as arenas are drawn from tiles), stones and a few caves.
// Flat colours would flatter the codecs; this compresses like tiled art.

#include "platform/det/Pcg32.h"
#include "platform/image/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qel::bench {

inline Image landscape(int w, int h, uint64_t seed = 7) {
    Pcg32 rng(seed);
    // Ground line: a few octaves of smoothed value noise.
    std::vector<double> ground(static_cast<size_t>(w), h * 0.55);
    for (int octave = 0; octave < 5; ++octave) {
        const int step = 256 >> octave;
        const double amp = h * 0.18 / (1 << octave);
        std::vector<double> knots(static_cast<size_t>(w / step + 2));
        for (double& k : knots) k = rng.range_real(-amp, amp);
        for (int x = 0; x < w; ++x) {
            const double t = static_cast<double>(x % step) / step, s = t * t * (3 - 2 * t);
            const size_t i = static_cast<size_t>(x / step);
            ground[static_cast<size_t>(x)] += knots[i] * (1 - s) + knots[i + 1] * s;
        }
    }
    struct Blob {
        int x, y, r;
    };
    std::vector<Blob> stones, caves;
    for (int i = 0; i < 400; ++i) {
        stones.push_back({static_cast<int>(rng.range_int(0, w - 1)), static_cast<int>(rng.range_int(h / 3, h - 1)),
                          static_cast<int>(rng.range_int(3, 14))});
    }
    for (int i = 0; i < 12; ++i) {
        caves.push_back({static_cast<int>(rng.range_int(0, w - 1)), static_cast<int>(rng.range_int(h / 2, h - 40)),
                         static_cast<int>(rng.range_int(20, 60))});
    }
    constexpr int TILE = 64;
    std::vector<int> grain(TILE * TILE * 2);
    for (int& n : grain) n = static_cast<int>(rng.next_u32() % 25) - 12;
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double g = ground[static_cast<size_t>(x)];
            if (y < g) continue;  // sky stays transparent
            const int depth = static_cast<int>(y - g);
            const bool grass = depth < 14;
            const int n = grain[static_cast<size_t>((grass ? TILE * TILE : 0) + (y % TILE) * TILE + x % TILE)];
            Color8 c = grass ? Color8{static_cast<uint8_t>(60 + n), static_cast<uint8_t>(150 + n), 40, 255}
                             : Color8{static_cast<uint8_t>(120 + n), static_cast<uint8_t>(80 + n / 2),
                                      static_cast<uint8_t>(45 + n / 3), 255};
            img.set_pixel(x, y, c);
        }
    }
    for (const Blob& s : stones) {
        for (int dy = -s.r; dy <= s.r; ++dy) {
            for (int dx = -s.r; dx <= s.r; ++dx) {
                if (dx * dx + dy * dy > s.r * s.r || img.get_pixel(s.x + dx, s.y + dy).a == 0) continue;
                const uint8_t v = static_cast<uint8_t>(110 + (dx * 3 + dy * 5) % 20);
                img.set_pixel(s.x + dx, s.y + dy, {v, v, static_cast<uint8_t>(v + 8), 255});
            }
        }
    }
    for (const Blob& c : caves) img.fill_rect({c.x - c.r, c.y - c.r / 2, 2 * c.r, c.r}, {0, 0, 0, 0});
    return img;
}

}  // namespace qel::bench
