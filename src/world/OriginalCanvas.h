#pragma once
// Drawing helpers that every art-file builder routine shares: the integer
// disc fill, the picture copy, the colour quantiser and sprite drawing. All
// integer; the last row and column of a picture are left to the later passes
// by design (the copy and the sprite drawing never touch them).

#include <array>
#include <cstdint>
#include <vector>

#include "world/IndexPicture.h"
#include "world/Pic.h"

namespace qel {

class OriginalCanvas {
public:
    using Quantiser = std::array<uint8_t, 512>;

    static int bucket(uint32_t rgb) {
        return int(((rgb >> 21) & 7) * 64 + ((rgb >> 13) & 7) * 8 + ((rgb >> 5) & 7));
    }

    // overwrite off: only pixels holding 0 or LAND are written.
    static void fill_disc(IndexPicture& pic, int64_t cx, int64_t cy, int64_t r, uint8_t colour, bool overwrite);
    // Nonzero pixels of src over rows 0..h-2 and columns 0..w-2.
    static void blit_all(const IndexPicture& src, IndexPicture& dst);
    // Palette index per colour bucket, by a weighted flood from the occupied
    // buckets; cached per key and palette for the life of the process.
    static const Quantiser& quantiser(const std::vector<uint32_t>& palette, int key);
    static Quantiser build_quantiser(const std::vector<uint32_t>& palette);
    // Block pixels through the colour view and the quantiser; front writes
    // over anything, behind only into air.
    static void draw_sprite_into(IndexPicture& pic, int64_t x, int64_t y, const Pic& sprite,
                                 const std::vector<uint32_t>& rgb, bool front, const Quantiser& quant);
};

}  // namespace qel
