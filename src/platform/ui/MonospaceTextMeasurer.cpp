#include "platform/ui/MonospaceTextMeasurer.h"

#include "platform/ui/Utf8.h"

namespace qel {

float MonospaceTextMeasurer::width(FontHandle, int size, std::string_view text) const {
    return static_cast<float>(Utf8::length(text)) * static_cast<float>(size) * _advance;
}

FontMetrics MonospaceTextMeasurer::metrics(FontHandle, int size) const {
    const float s = static_cast<float>(size);
    return {s * _ascent, s - s * _ascent};
}

}  // namespace qel
