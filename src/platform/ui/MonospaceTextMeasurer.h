#pragma once
// A font metric without a font: every code point advances by
// `advance_ratio` times the size, the ascent is `ascent_ratio` times the size
// and the descent the rest of the size. Headless layout uses it, and tests
// rely on its numbers (at the defaults, size 10 gives 6 px per character and
// 10 px lines: 8 above the baseline, 2 below).

#include "platform/ui/TextMeasurer.h"

namespace qel {

class MonospaceTextMeasurer : public TextMeasurer {
public:
    explicit MonospaceTextMeasurer(float advance_ratio = 0.6f, float ascent_ratio = 0.8f)
        : _advance(advance_ratio), _ascent(ascent_ratio) {}

    float width(FontHandle font, int size, std::string_view text) const override;
    FontMetrics metrics(FontHandle font, int size) const override;

private:
    float _advance;
    float _ascent;
};

}  // namespace qel
