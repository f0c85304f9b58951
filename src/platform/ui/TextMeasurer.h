#pragma once
// Text measurement for layout. The recording side never opens a font: it asks
// the measurer in force how wide a run is and how tall a line is. The window
// backend installs one that reads real font files; headless runs and tests use
// MonospaceTextMeasurer, whose numbers are fixed and exact.

#include <memory>
#include <string_view>

#include "platform/gfx/GfxHandles.h"

namespace qel {

struct FontMetrics {
    float ascent = 0.0f;       // baseline below the line's top
    float descent = 0.0f;      // below the baseline
    float line_height() const { return ascent + descent; }
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Advance width of a UTF-8 run on one line.
    virtual float width(FontHandle font, int size, std::string_view text) const = 0;
    virtual FontMetrics metrics(FontHandle font, int size) const = 0;

    // The measurer in force (a monospace one until another is installed).
    static const TextMeasurer& current();
    // Installs a measurer for the process; null goes back to the default.
    static void install(std::shared_ptr<const TextMeasurer> measurer);
};

}  // namespace qel
