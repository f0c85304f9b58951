#pragma once
// The two-component vector of the engine's drawing side (cameras, transforms,
// canvas commands, input positions, widgets): binary32 components, rounded
// per component, so every machine rounds positions the same way. The
// simulation keeps its own Vec2 (core/Vec2.h), which has no operators at all
// so that each of its operations is a DetMath rule; the engine layer cannot
// name a game type, so this one converts from any vector with x and y.
// Only the plain arithmetic lives here (+, -, *, /, dot, cross, exact square
// roots): all of it is IEEE-exact and deterministic. Angles, rotations and
// normalising for the simulation go through DetMath, which accepts any type
// with x and y (this one included); nothing here uses the platform's trig.

#include <cmath>

namespace qel {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // From any other two-component vector (the simulation's own type).
    template <typename V>
        requires requires(const V& v) {
            v.x;
            v.y;
        }
    constexpr explicit Vector2(const V& v) : x(static_cast<float>(v.x)), y(static_cast<float>(v.y)) {}
    template <typename V>
    constexpr V to() const {
        return V{x, y};
    }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator/(Vector2 o) const { return {x / o.x, y / o.y}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return {s * v.x, s * v.y}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector2&) const = default;

    constexpr float dot(Vector2 o) const { return x * o.x + y * o.y; }
    constexpr float cross(Vector2 o) const { return x * o.y - y * o.x; }
    constexpr float length_squared() const { return x * x + y * y; }
    float length() const { return std::sqrt(length_squared()); }
    float distance_to(Vector2 o) const { return (o - *this).length(); }
    constexpr float distance_squared_to(Vector2 o) const { return (o - *this).length_squared(); }
    // Zero stays zero.
    Vector2 normalized() const {
        const float l = length();
        return l == 0.0f ? Vector2{} : Vector2{x / l, y / l};
    }
    Vector2 floor() const { return {std::floor(x), std::floor(y)}; }
    Vector2 round() const { return {std::round(x), std::round(y)}; }
    Vector2 abs() const { return {std::fabs(x), std::fabs(y)}; }
    constexpr Vector2 lerp(Vector2 to, float t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }
    bool is_finite() const { return std::isfinite(x) && std::isfinite(y); }
};

}  // namespace qel
