#pragma once
// One sprite of a QELMAPRES art file: a palette-indexed block placed inside a
// frame. Index 0 is transparent where raw indices are read; where colours are
// read a colour of 0 (black) is transparent.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qel {

struct Pic {
    int32_t width = 0, height = 0;    // the full frame
    int32_t drawn_w = 0, drawn_h = 0; // the stored block
    int32_t off_x = 0, off_y = 0;     // the block's top-left within the frame
    std::vector<uint32_t> palette;    // 0xRRGGBB
    std::vector<uint8_t> idx;         // drawn_w * drawn_h indices, row-major

    bool empty() const { return drawn_w <= 0 || drawn_h <= 0 || idx.empty(); }
    // Index at block pixel (x, y); 0 outside the block or the stored bytes.
    uint8_t at(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= drawn_w || y >= drawn_h) return 0;
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(drawn_w) + static_cast<size_t>(x);
        return i < idx.size() ? idx[i] : 0;
    }
    // Palette colour of index v; 0 beyond the palette.
    uint32_t colour(uint8_t v) const { return v < palette.size() ? palette[v] : 0; }
    bool operator==(const Pic&) const = default;
};

}  // namespace qel
