/*
 * Measures text by arithmetic alone, from the code point count, the size and two ratios, without
 * looking at the font handle.
 */
#include "platform/ui/MonospaceTextMeasurer.h"

#include <cmath>

#include "platform/ui/Utf8.h"

namespace qel {

namespace {

// Whole 1/64 px, as font engines give advances: 0.6 × 10 is exactly 6.
float snapped(float v) { return std::round(v * 64.0f) / 64.0f; }

}  // namespace

float MonospaceTextMeasurer::width(FontHandle, int size, std::string_view text) const {
    return static_cast<float>(Utf8::length(text)) * snapped(static_cast<float>(size) * _advance);
}

FontMetrics MonospaceTextMeasurer::metrics(FontHandle, int size) const {
    const float s = static_cast<float>(size);
    const float ascent = snapped(s * _ascent);
    // Taking the rest after snapping keeps the sum equal to the size: 12 at ratio 0.8 gives
    // 9.59375 and 2.40625.
    return {ascent, s - ascent};
}

}  // namespace qel
