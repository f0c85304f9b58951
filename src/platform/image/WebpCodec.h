#pragma once
// WebP reading and writing through libwebp (still pictures; animations are
// refused). decode reads the header's size and checks it against the caller's
// limits before it allocates; bad input gives an empty Image and one logged
// line.
//
// Lossless encoding keeps every byte, including the colour of fully
// transparent pixels: a terrain picture sent as WebP must hash the same after
// decoding as before encoding.

#include "platform/image/Image.h"
#include "platform/image/ImageLimits.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qel {

class WebpCodec {
public:
    // "RIFF" at 0 and "WEBP" at 8.
    static bool is_webp(std::span<const uint8_t> bytes);

    // name (a path, for example) is added to the logged line.
    static Image decode(std::span<const uint8_t> bytes, const ImageLimits& limits = {},
                        std::string_view name = {});
    // The default form: lossless and exact.
    static std::vector<uint8_t> encode(const Image& image) { return encode_lossless(image); }
    // Lossless, exact. effort 0 (fastest) .. 100 (smallest).
    static std::vector<uint8_t> encode_lossless(const Image& image, int effort = 50);
    // Lossy with quality 0 .. 100; alpha is kept (compressed losslessly).
    static std::vector<uint8_t> encode_lossy(const Image& image, float quality = 90.0f);
};

}  // namespace qel
