#pragma once
// A palette-index picture of the art-file builder: one byte per pixel,
// row-major. 0 is air, 251 (LAND) unpainted land, other values map colours.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qel {

struct IndexPicture {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> px;

    IndexPicture() = default;
    IndexPicture(int32_t width, int32_t height)
        : w(width), h(height), px(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}
    bool inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uint8_t& at(int64_t x, int64_t y) { return px[static_cast<size_t>(y) * size_t(w) + size_t(x)]; }
    uint8_t at(int64_t x, int64_t y) const { return px[static_cast<size_t>(y) * size_t(w) + size_t(x)]; }
    bool operator==(const IndexPicture&) const = default;
};

}  // namespace qel
