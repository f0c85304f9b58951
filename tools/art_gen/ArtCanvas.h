#pragma once
// Painting in palette-index space for the art generator: every pixel holds an
// index of one art type's palette (0 = empty), so the pictures it writes hold
// exactly the palette's colours and pack losslessly.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qel::art {

// A run of palette entries from dark to light.
struct Ramp {
    int base = 0;
    int n = 1;
    uint8_t at(double t) const {
        const int k = std::clamp(static_cast<int>(std::lround(t * (n - 1))), 0, n - 1);
        return static_cast<uint8_t>(base + k);
    }
    bool holds(uint8_t v) const { return v >= base && v < base + n; }
};

// Hash noise: the same picture for the same seed on every machine (no
// platform maths beyond +, *, and floor of finite values).
inline uint32_t hash3(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
inline double hash01(int32_t x, int32_t y, uint32_t seed) { return (hash3(x, y, seed) & 0xFFFFFF) / 16777215.0; }

// Smooth value noise in 0..1 with an optional period (tileable).
inline double vnoise(double x, double y, double cell, uint32_t seed, int period = 0) {
    const double fx = x / cell, fy = y / cell;
    const int32_t ix = static_cast<int32_t>(std::floor(fx)), iy = static_cast<int32_t>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    auto at = [&](int32_t a, int32_t b) {
        if (period > 0) {
            a = ((a % period) + period) % period;
            b = ((b % period) + period) % period;
        }
        return hash01(a, b, seed);
    };
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = at(ix, iy) * (1 - sx) + at(ix + 1, iy) * sx;
    const double bot = at(ix, iy + 1) * (1 - sx) + at(ix + 1, iy + 1) * sx;
    return top * (1 - sy) + bot * sy;
}

struct Canvas {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Canvas(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height), 0) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uint8_t get(int x, int y) const { return inside(x, y) ? px[size_t(y) * w + x] : 0; }
    void set(int x, int y, uint8_t v) {
        if (inside(x, y)) px[size_t(y) * w + x] = v;
    }
};

}  // namespace qel::art
