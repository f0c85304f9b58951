#pragma once
// One font at one pixel size: metrics for layout and glyph pictures for
// drawing. TrueType faces render glyphs on demand into a shared atlas;
// bitmap fonts come with their pages.

#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Rect2.h"

namespace qel {

// Where one glyph is drawn: `dest` relative to the pen on the baseline,
// `source` in texture pixels.
struct GlyphQuad {
    TextureHandle texture;
    Rect2 dest;
    Rect2 source;
};

struct GlyphInfo {
    float advance = 0;
    bool has_picture = false;
    GlyphQuad quad;
};

class FontFace {
public:
    virtual ~FontFace() = default;
    virtual float ascent() const = 0;
    virtual float descent() const = 0;  // positive, below the baseline
    virtual float line_height() const = 0;
    // Null for a code point the font has no glyph for. `outline` thickens
    // the picture (TrueType only; bitmap fonts ignore it).
    virtual const GlyphInfo* glyph(char32_t cp, int outline) = 0;
    virtual float kerning(char32_t, char32_t) { return 0.0f; }
};

}  // namespace qel
