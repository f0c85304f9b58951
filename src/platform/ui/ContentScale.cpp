/*
 * Derives scale, logical size and offset from the window size, returning early where a division
 * would have no usable divisor.
 */
#include "platform/ui/ContentScale.h"

#include <algorithm>
#include <cmath>

namespace qel {

ContentScale::Mapping ContentScale::map(Vector2 win) const {
    Mapping m;
    m.logical_size = win;
    const bool usable = win.x > 0.0f && win.y > 0.0f && std::isfinite(win.x) && std::isfinite(win.y);
    const float f = (factor > 0.0f && std::isfinite(factor)) ? factor : 1.0f;
    if (!usable) return m;
    if (mode == StretchMode::DISABLED || base_size.x <= 0.0f || base_size.y <= 0.0f) {
        m.scale = f;
        m.logical_size = win / f;
        return m;
    }
    const float fit = std::min(win.x / base_size.x, win.y / base_size.y);
    m.scale = fit * f;
    if (aspect == StretchAspect::KEEP) {
        // A 1280 × 720 base in 1920 × 1200 at factor 1 scales by 1.5 to 1920 × 1080, so the offset
        // is (0, 60).
        m.logical_size = base_size / f;
        m.offset = (win - m.logical_size * m.scale) * 0.5f;
    } else {
        m.logical_size = win / m.scale;
    }
    return m;
}

}  // namespace qel
