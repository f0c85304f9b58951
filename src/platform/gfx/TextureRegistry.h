#pragma once
// Keeps the pixels of every texture that drawing code refers to by handle,
// and which parts changed since a backend last uploaded them. Headless runs
// keep the pixels and nobody uploads; a GL backend takes the dirty regions
// each frame and copies only those (the terrain changes one 128 x 128 tile
// at a time, never the whole picture).
//
// Everything is checked: sizes are bounded, buffers must match their size,
// regions must lie inside the texture; a refused call logs one line and
// changes nothing.

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/gfx/GfxHandles.h"
#include "platform/image/Image.h"
#include "platform/image/RectI.h"

namespace qel {

class TextureRegistry {
public:
    static constexpr int MAX_SIDE = 16384;
    // More separate dirty regions than this collapse into their bounding box.
    static constexpr std::size_t MAX_DIRTY_REGIONS = 256;

    // The registry of the process, shared by drawing code and the backend.
    static TextureRegistry& shared();

    TextureRegistry() = default;
    TextureRegistry(const TextureRegistry&) = delete;
    TextureRegistry& operator=(const TextureRegistry&) = delete;

    // From a tightly packed RGBA8 buffer of width * height * 4 bytes.
    TextureHandle create(int width, int height, const std::uint8_t* rgba, std::size_t byte_count);
    TextureHandle create(const Image& image);
    // Transparent black.
    TextureHandle create_blank(int width, int height);

    // Replaces the pixels of `region` with a packed RGBA8 buffer of
    // region.w * region.h * 4 bytes.
    bool update_region(TextureHandle texture, RectI region, const std::uint8_t* rgba, std::size_t byte_count);
    // The same from rows `stride` bytes apart (a part of a larger picture,
    // copied without packing it first); byte_count is what can be read from
    // `rgba` on and must hold (region.h - 1) * stride + region.w * 4 bytes.
    bool update_region(TextureHandle texture, RectI region, const std::uint8_t* rgba, std::size_t byte_count,
                       std::size_t stride);
    // Copies `source` whole to (x, y).
    bool update_region(TextureHandle texture, int x, int y, const Image& source);
    // Replaces the whole picture (the size may change).
    bool replace(TextureHandle texture, const Image& image);

    bool release(TextureHandle texture);
    bool is_valid(TextureHandle texture) const;
    int width(TextureHandle texture) const;
    int height(TextureHandle texture) const;
    // The current pixels, or null for an invalid handle.
    const Image* pixels(TextureHandle texture) const;
    std::size_t count() const { return _textures.size(); }
    // Different for every registry the process makes, even one made where a
    // freed one stood: caches keyed by registry use it, not the address.
    std::uint64_t identity() const { return _identity; }

    // Textures with regions not yet taken, in creation order.
    std::vector<TextureHandle> dirty_textures() const;
    // The changed regions since the last call, and forgets them.
    std::vector<RectI> take_dirty(TextureHandle texture);
    // Handles released since the last call, for the backend to delete.
    std::vector<TextureHandle> take_released();

private:
    struct Entry {
        Image image;
        std::vector<RectI> dirty;
    };
    Entry* _find(TextureHandle texture);
    const Entry* _find(TextureHandle texture) const;
    static bool _size_ok(int width, int height);
    // The entry when the region lies inside it; else logs and null.
    Entry* _region_entry(TextureHandle texture, RectI region);
    void _copy_rows(Entry& e, RectI region, const std::uint8_t* rgba, std::size_t stride);
    static void _mark(Entry& e, RectI region);

    std::map<std::uint32_t, Entry> _textures;
    std::vector<TextureHandle> _released;
    std::uint32_t _next_id = 0;
    static inline std::atomic<std::uint64_t> _registries{0};
    std::uint64_t _identity = ++_registries;
};

}  // namespace qel
