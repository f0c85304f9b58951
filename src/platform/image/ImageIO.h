#pragma once
// Pictures from and to files. The format is sniffed from the content, never
// from the file name: "RIFF" in the first four of at least 12 bytes means
// WebP, anything else is read as PNG.

#include "platform/image/Image.h"
#include "platform/image/ImageLimits.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qel {

class ImageIO {
public:
    // Files larger than this are refused before they are read.
    static constexpr int64_t MAX_FILE_BYTES = int64_t{1} << 29;

    static Image decode(std::span<const uint8_t> bytes, const ImageLimits& limits = {});
    // Empty Image and one logged line when the file is missing, unreadable,
    // too large or not a picture within the limits.
    static Image load(const std::string& path, const ImageLimits& limits = {});

    // Written to "<path>.tmp" first and renamed over path, so an old file is
    // never left half-written. False (and logged) on failure.
    static bool save_png(const std::string& path, const Image& image);
    static bool save_webp(const std::string& path, const Image& image);

private:
    static bool _write_atomic(const std::string& path, const std::vector<uint8_t>& bytes);
};

}  // namespace qel
