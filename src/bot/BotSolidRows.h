#pragma once
// The terrain's solid pixels as bits, a row of 64-bit words per row of the
// picture, so that a footprint is read a row at a time instead of a pixel at
// a time. Made once per terrain; when the rock changes, only the words under
// the box it changed in are read again. The rule is the terrain's own: alpha
// neither 0 nor hollow. Main thread only, as the bot.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/PixelTerrain.h"

namespace qel {

class BotSolidRows {
public:
    // The rows of the terrain's rock as it now stands; null for a picture
    // that is not the terrain's size or was never set up through the terrain
    // (revision 0), which are read pixel by pixel.
    static const BotSolidRows* of(const PixelTerrain& terrain);

    // The words of row y, on the picture, and the distance between rows.
    const uint64_t* row(int y) const { return _bits.data() + static_cast<size_t>(y) * _words; }
    size_t stride() const { return _words; }
    // 64 pixels of a row from x on, x on the picture: bit i is pixel x + i;
    // pixels past the row's end read as clear.
    static uint64_t window(const uint64_t* row, int x) {
        const int w = x >> 6, s = x & 63;
        // Shifted in two steps, so that s = 0 takes nothing from the next word.
        return (row[w] >> s) | ((row[w + 1] << 1) << (63 - s));
    }

private:
    void _follow(const PixelTerrain& terrain);
    // Reads the pixels of words [w0, w1] of rows [y0, y1) from the picture.
    void _read(int y0, int y1, int w0, int w1);

    const PixelTerrain* _terrain = nullptr;
    uint64_t _revision = 0;
    int _width = 0, _height = 0;
    // Words per row: the row's pixels and one clear word past them, so a
    // window starting in the last word reads clear beyond the row.
    size_t _words = 0;
    std::vector<uint64_t> _bits;
};

}  // namespace qel
