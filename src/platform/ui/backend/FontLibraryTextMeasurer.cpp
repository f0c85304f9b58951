/*
 * Answers layout's questions about text size by forwarding them to a FontLibrary, and can install
 * one such adapter over the shared library.
 */
#include "platform/ui/backend/FontLibraryTextMeasurer.h"

#include <memory>

#include "platform/gfx/text/FontLibrary.h"

namespace qel {

FontLibraryTextMeasurer::FontLibraryTextMeasurer(FontLibrary& fonts) : _fonts(fonts) {}

float FontLibraryTextMeasurer::width(FontHandle font, int size, std::string_view text) const {
    return _fonts.line_width(font, size, text);
}

FontMetrics FontLibraryTextMeasurer::metrics(FontHandle font, int size) const {
    const float ascent = _fonts.ascent(font, size);
    // The second value is what the line height leaves below the ascent: 20 with an ascent of 16
    // gives 4.
    return {ascent, _fonts.line_height(font, size) - ascent};
}

void FontLibraryTextMeasurer::install_shared() {
    TextMeasurer::install(std::make_shared<FontLibraryTextMeasurer>(FontLibrary::shared()));
}

}  // namespace qel
