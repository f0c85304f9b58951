#pragma once
// A point or velocity of a shot or a blast in binary64: shots and blasts keep
// their positions wider than the binary32 vectors of units, so a long flight
// rounds the same on every peer and loses nothing to float steps. A field that
// holds no point holds both components infinite.

#include <cmath>
#include <limits>

#include "core/Vec2.h"

namespace qel {

struct Point2 {
    double x = 0.0;
    double y = 0.0;

    static constexpr Point2 none() {
        return Point2{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    }
    bool is_none() const { return std::isinf(x) && std::isinf(y); }
    bool is_finite() const { return std::isfinite(x) && std::isfinite(y); }
    static Point2 of(Vec2 v) { return Point2{static_cast<double>(v.x), static_cast<double>(v.y)}; }
    Vec2 narrow() const { return Vec2{static_cast<float>(x), static_cast<float>(y)}; }

    friend bool operator==(const Point2&, const Point2&) = default;
};

}  // namespace qel
