/*
 * Builds a transform from position, rotation and scale, inverts it, and reads rotation and scale
 * back from its axes.
 */
#include "platform/gfx/Transform2D.h"

#include <cmath>

namespace qel {

Transform2D Transform2D::from_parts(Vector2 position, float rotation, Vector2 scale) {
    const float c = std::cos(rotation), s = std::sin(rotation);
    // Scale applies before rotation: a quarter turn with scale (2, 3) gives the axes (0, 2) and
    // (-3, 0).
    return {{c * scale.x, s * scale.x}, {-s * scale.y, c * scale.y}, position};
}

Transform2D Transform2D::affine_inverse() const {
    const float det = determinant();
    if (det == 0.0f) return {};
    const float inv = 1.0f / det;
    const Vector2 ix{y.y * inv, -x.y * inv};
    const Vector2 iy{-y.x * inv, x.x * inv};
    Transform2D out{ix, iy, {}};
    // The inverse must send the old origin to zero, so its own origin is the negated image of the
    // old one under the inverted axes.
    out.origin = -out.basis_xform(origin);
    return out;
}

float Transform2D::get_rotation() const { return std::atan2(x.y, x.x); }

Vector2 Transform2D::get_scale() const {
    // A mirror is always reported on y: scale (-1, 1) without rotation reads back as (1, -1) with
    // a half turn.
    const float sign = determinant() < 0.0f ? -1.0f : 1.0f;
    return {x.length(), sign * y.length()};
}

}  // namespace qel
