#pragma once
// A 2D affine transform: the images of the x and y axes and the origin.
// Applying it to p gives x * p.x + y * p.y + origin. Composition a * b
// applies b first, then a (a parent's transform times a child's local one).
//
// Building one from a rotation uses the platform's sin and cos: transforms
// place drawings, never simulation state.

#include "platform/gfx/Vector2.h"

namespace qel {

struct Transform2D {
    Vector2 x{1.0f, 0.0f};
    Vector2 y{0.0f, 1.0f};
    Vector2 origin{};

    constexpr Transform2D() = default;
    constexpr Transform2D(Vector2 x_axis, Vector2 y_axis, Vector2 origin_) : x(x_axis), y(y_axis), origin(origin_) {}
    static Transform2D from_parts(Vector2 position, float rotation, Vector2 scale);
    static constexpr Transform2D translation(Vector2 offset) { return {{1, 0}, {0, 1}, offset}; }
    static constexpr Transform2D scaling(Vector2 s) { return {{s.x, 0}, {0, s.y}, {}}; }
    static Transform2D rotation(float radians) { return from_parts({}, radians, {1, 1}); }

    constexpr bool operator==(const Transform2D&) const = default;

    constexpr Vector2 xform(Vector2 p) const { return x * p.x + y * p.y + origin; }
    // Direction only: no translation.
    constexpr Vector2 basis_xform(Vector2 v) const { return x * v.x + y * v.y; }
    Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }
    constexpr float determinant() const { return x.x * y.y - x.y * y.x; }
    // The inverse; a transform that flattens everything (determinant 0)
    // gives the identity.
    Transform2D affine_inverse() const;
    float get_rotation() const;
    Vector2 get_scale() const;
};

}  // namespace qel
