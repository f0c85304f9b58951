/*
 * Decides whether a picture's size is acceptable, logging the reason for a refusal.
 */
#include "platform/image/ImageLimits.h"

#include "platform/log/Log.h"

namespace qel {

bool ImageLimits::allows(int64_t width, int64_t height, std::string_view source) const {
    if (width <= 0 || height <= 0) {
        Log::warn(source, ": picture has no pixels (", width, "x", height, ")");
        return false;
    }
    // The sides are tested first, so the 64-bit product multiplies two values within int range and
    // cannot overflow.
    if (width > max_width || height > max_height || width * height > max_pixels) {
        Log::warn(source, ": picture of ", width, "x", height, " refused (limit ", max_width, "x", max_height, ", ",
                  max_pixels, " pixels)");
        return false;
    }
    return true;
}

}  // namespace qel
