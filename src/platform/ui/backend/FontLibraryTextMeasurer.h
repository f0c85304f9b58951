#pragma once
// Text measurement from the real fonts: what the window backend installs so
// layout matches what the renderer draws.

#include "platform/ui/TextMeasurer.h"

namespace qel {

class FontLibrary;

class FontLibraryTextMeasurer : public TextMeasurer {
public:
    explicit FontLibraryTextMeasurer(FontLibrary& fonts);

    float width(FontHandle font, int size, std::string_view text) const override;
    FontMetrics metrics(FontHandle font, int size) const override;

    // Installs one over the shared font library for the process.
    static void install_shared();

private:
    FontLibrary& _fonts;
};

}  // namespace qel
