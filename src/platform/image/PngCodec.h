#pragma once
// PNG reading and writing through libpng. Every PNG colour type and depth is
// decoded to RGBA8 (palettes and grey expanded, 16-bit channels reduced to
// their high byte, missing alpha opaque, tRNS honoured, interlacing undone).
//
// decode checks the header's size against the caller's limits before it
// allocates; a malformed, truncated or oversized file gives an empty Image
// and one logged line. libpng reports errors by longjmp, which is confined to
// one function of the implementation that owns no C++ objects.

#include "platform/image/Image.h"
#include "platform/image/ImageLimits.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qel {

class PngCodec {
public:
    static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

    static bool is_png(std::span<const uint8_t> bytes);

    // name (a path, for example) is added to the logged line.
    static Image decode(std::span<const uint8_t> bytes, const ImageLimits& limits = {},
                        std::string_view name = {});
    // compression_level 0 (none, fastest) .. 9 (smallest); empty on failure.
    static std::vector<uint8_t> encode(const Image& image, int compression_level = 6);
};

}  // namespace qel
