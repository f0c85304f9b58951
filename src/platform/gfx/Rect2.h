#pragma once
// An axis-aligned rectangle of reals: top-left corner and size. A rectangle
// with a negative size is taken as it stands by the queries (no abs):
// callers build them from a corner and a positive size.

#include <algorithm>

#include "platform/gfx/Vector2.h"

namespace qel {

struct Rect2 {
    Vector2 position;
    Vector2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vector2 pos, Vector2 sz) : position(pos), size(sz) {}
    constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}
    constexpr bool operator==(const Rect2&) const = default;

    constexpr Vector2 end() const { return position + size; }
    constexpr Vector2 center() const { return position + size * 0.5f; }
    constexpr bool has_area() const { return size.x > 0.0f && size.y > 0.0f; }
    // Left and top edges inside, right and bottom outside.
    constexpr bool contains(Vector2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    // The overlap; an empty rectangle at the origin when none.
    Rect2 intersection(const Rect2& o) const {
        const float x0 = std::max(position.x, o.position.x), y0 = std::max(position.y, o.position.y);
        const float x1 = std::min(end().x, o.end().x), y1 = std::min(end().y, o.end().y);
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The smallest rectangle holding both.
    Rect2 merge(const Rect2& o) const {
        const float x0 = std::min(position.x, o.position.x), y0 = std::min(position.y, o.position.y);
        const float x1 = std::max(end().x, o.end().x), y1 = std::max(end().y, o.end().y);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    Rect2 expand(Vector2 p) const { return merge({p, {}}); }
    constexpr Rect2 grow(float by) const { return {position.x - by, position.y - by, size.x + 2 * by, size.y + 2 * by}; }
};

}  // namespace qel
