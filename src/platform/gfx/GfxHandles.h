#pragma once
// Handles of drawing resources. Drawing code records handles; the registries
// keep what they stand for, and a backend turns them into GPU objects.
// Ids are never reused, so a stale handle stays invalid.

#include <cstdint>

namespace qel {

struct TextureHandle {
    std::uint32_t id = 0;
    constexpr bool valid() const { return id != 0; }
    constexpr bool operator==(const TextureHandle&) const = default;
};

struct FontHandle {
    std::uint32_t id = 0;
    constexpr bool valid() const { return id != 0; }
    constexpr bool operator==(const FontHandle&) const = default;
};

struct ShaderHandle {
    std::uint32_t id = 0;
    constexpr bool valid() const { return id != 0; }
    constexpr bool operator==(const ShaderHandle&) const = default;
};

}  // namespace qel
