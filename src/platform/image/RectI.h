#pragma once
// An integer rectangle: top-left corner (x, y) and size (w, h) in pixels. A
// rectangle with w <= 0 or h <= 0 is empty; it covers x .. x + w - 1.

#include <algorithm>
#include <cstdint>

namespace qel {

struct RectI {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const RectI&) const = default;

    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }   // one past the last column
    int bottom() const { return y + h; }  // one past the last row
    // Far edges are computed in 64 bits, so rectangles reaching past the int
    // range (a stamp at a hostile position) clip instead of wrapping.
    bool contains(int px, int py) const {
        return px >= x && py >= y && int64_t{px} < int64_t{x} + w && int64_t{py} < int64_t{y} + h;
    }

    // The overlap of two rectangles; {0, 0, 0, 0} when they do not overlap.
    RectI intersection(const RectI& o) const {
        if (empty() || o.empty()) return {};
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int64_t x1 = std::min(int64_t{x} + w, int64_t{o.x} + o.w);
        const int64_t y1 = std::min(int64_t{y} + h, int64_t{o.y} + o.h);
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    }
};

}  // namespace qel
