#pragma once
// The colour palettes of the classic arenas and the two snaps that use them:
// the nearest-colour snap of the finished terrain picture and the 512-bucket
// table that recolours doodad layers and spell-made terrain art.
//
// Colours are 24-bit 0xRRGGBB. The snaps run on the raw bytes of a picture,
// and each nearest-colour search runs once per distinct source colour.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "world/RgbaView.h"

namespace qel {

class MapPalette {
public:
    using Palette = std::vector<uint32_t>;
    using BucketTable = std::array<int32_t, 512>;

    // Palette folder of a classic type ("" for 6, 10 and unknown types, which
    // are never snapped).
    static std::string_view folder_for_type(int type);

    // The palette dump text: "PALETTE name" ... colours in hex ... "END".
    // Black (low 24 bits 0) and repeats are skipped; a later palette of the
    // same name replaces an earlier one.
    static std::map<std::string, Palette> parse_dump(std::string_view text);

    // "palette.bin": a little-endian u32 count, then that many u32 colours.
    static std::optional<Palette> parse_palette_bin(std::span<const uint8_t> bytes);
    static std::vector<uint8_t> encode_palette_bin(const Palette& palette);

    // Adds the colours of pixels with alpha >= 201, unseen ones only, in row
    // and column order (the scan of pre-rendered pictures).
    static void scan_colours(const RgbaView& picture, Palette& palette);

    // Nearest palette colour (black never a target; the earlier wins a tie)
    // for every pixel with alpha above 0; alpha unchanged. Returns the number
    // of distinct source colours, or -1 when there was nothing to snap to.
    static int snap_nearest(const RgbaView& picture, const Palette& palette);

    // bucket = (r >> 5) * 64 + (g >> 5) * 8 + (b >> 5). Each bucket keeps its
    // darkest palette colour (2r + 4g + b; the first palette entry never
    // enters), then empty buckets are flooded breadth-first.
    static BucketTable build_bucket_table(const Palette& palette);
    static int bucket_of(uint8_t r, uint8_t g, uint8_t b) { return (r >> 5) * 64 + (g >> 5) * 8 + (b >> 5); }
    // Pixels with alpha above 0 whose bucket holds a colour take it; returns
    // the number of pixels written.
    static int64_t snap_buckets(const RgbaView& picture, const BucketTable& table);
};

}  // namespace qel
