#pragma once
// Breaking text into lines and cutting lines to a width, for every widget
// that shows text. Widths come from the measurer in force.

#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/GfxHandles.h"
#include "platform/ui/TextMeasurer.h"

namespace qel {

// WORD breaks at spaces (a word wider than the line breaks between
// characters); ARBITRARY breaks anywhere.
enum class AutowrapMode { OFF = 0, WORD = 1, ARBITRARY = 2 };
// CLIP keeps the characters that fit whole; ELLIPSIS ends the cut with "…".
enum class OverrunBehavior { NONE = 0, CLIP = 1, ELLIPSIS = 2 };

struct TextFont {
    FontHandle font;
    int size = 16;
    float width(std::string_view text) const { return TextMeasurer::current().width(font, size, text); }
    FontMetrics metrics() const { return TextMeasurer::current().metrics(font, size); }
};

class TextLayout {
public:
    static constexpr const char* ELLIPSIS = "\xE2\x80\xA6";  // U+2026

    // Lines split at '\n', then wrapped to `width` (when above 0 and the mode
    // is not OFF). Spaces at a wrap point are dropped.
    static std::vector<std::string> break_lines(const TextFont& font, std::string_view text, float width,
                                                AutowrapMode mode);
    // The line as it fits in `width` with the given behaviour.
    static std::string fit_line(const TextFont& font, std::string_view line, float width, OverrunBehavior mode);
};

}  // namespace qel
