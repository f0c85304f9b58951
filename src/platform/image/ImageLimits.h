#pragma once
// Bounds on a picture that a decoder accepts, checked against the file's
// header before any pixel memory is allocated.

#include <cstdint>
#include <string_view>

namespace qel {

struct ImageLimits {
    int max_width = 16384;
    int max_height = 16384;
    int64_t max_pixels = int64_t{1} << 26;  // 64 Mi pixels, 256 MiB of RGBA

    // True when a width x height picture fits; logs one line naming the
    // source (for example "PNG") otherwise.
    bool allows(int64_t width, int64_t height, std::string_view source) const;
};

}  // namespace qel
