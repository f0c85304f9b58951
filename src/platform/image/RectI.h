#pragma once
// An integer rectangle: top-left corner (x, y) and size (w, h) in pixels. A
// rectangle with w <= 0 or h <= 0 is empty; it covers x .. x + w - 1.

#include <algorithm>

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
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }

    // The overlap of two rectangles; {0, 0, 0, 0} when they do not overlap.
    RectI intersection(const RectI& o) const {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
        if (x1 <= x0 || y1 <= y0 || empty() || o.empty()) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace qel
