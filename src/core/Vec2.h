#pragma once
// Two-component vectors of the simulation. Real vectors keep binary32
// components so every peer rounds positions the same way; integer vectors are
// whole pixels.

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
