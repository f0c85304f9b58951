/*
 * Serves the installed measurer, or a monospace one while none is set.
 */
#include "platform/ui/TextMeasurer.h"

#include "platform/ui/MonospaceTextMeasurer.h"

namespace qel {

namespace {

std::shared_ptr<const TextMeasurer>& installed() {
    static std::shared_ptr<const TextMeasurer> measurer;
    return measurer;
}

}  // namespace

const TextMeasurer& TextMeasurer::current() {
    static const MonospaceTextMeasurer fallback;
    const auto& m = installed();
    return m ? *m : fallback;
}

// Do not keep a reference from current() across this call, which may release the measurer behind
// it.
void TextMeasurer::install(std::shared_ptr<const TextMeasurer> measurer) { installed() = std::move(measurer); }

}  // namespace qel
