#pragma once
// Two-component vectors of the simulation. Real vectors keep binary32
// components so every peer rounds positions the same way; integer vectors are
// whole pixels.
//
// Vec2 has no arithmetic of its own: every operation on it is a DetMath rule
// (binary64 inside, each component rounded to binary32 by DetMath::make), so
// simulation code cannot reach for an operator that rounds differently. The
// engine's drawing side has its own Vector2 (platform/gfx) with plain float
// arithmetic for cameras, transforms, input and widgets; the engine layer
// knows no game type, and the two meet where a position is drawn (Vector2's
// converting constructor).

#include <compare>
#include <cstdint>

namespace qel {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec2i {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Vec2i() = default;
    constexpr Vec2i(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    friend constexpr bool operator==(const Vec2i&, const Vec2i&) = default;
    friend constexpr auto operator<=>(const Vec2i&, const Vec2i&) = default;
};

}  // namespace qel
