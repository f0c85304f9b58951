#pragma once
// Opens the fonts that text runs name by handle, at the sizes asked, and
// lays text out: measuring, wrapping at word boundaries, ellipsis, and the
// glyph quads the renderer draws. A TrueType font works at any size; a
// bitmap font is scaled from its own size. A handle that cannot be opened
// falls back to the default font (DejaVu Sans, found through fontconfig),
// logged once.
//
// System fonts are named by a family list with an optional weight:
// "Segoe UI, Noto Sans, sans-serif:700".
//
// Needs no window: measuring works in headless runs too.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/CanvasCommand.h"
#include "platform/gfx/text/FontFace.h"
#include "platform/gfx/text/GlyphAtlas.h"

namespace qel {

class TextureRegistry;
class FontRegistry;

class FontLibrary {
public:
    static constexpr const char* ELLIPSIS = "\xE2\x80\xA6";  // U+2026
    static constexpr std::size_t MAX_LAYOUT_CHARS = 65536;

    static FontLibrary& shared();
    FontLibrary(TextureRegistry& textures, FontRegistry& fonts);
    ~FontLibrary();

    // The handle of the default font (registered on first use).
    FontHandle default_font();

    // Line height and ascent at a size; 0 when no font at all can be opened.
    float line_height(FontHandle font, int size);
    float ascent(FontHandle font, int size);
    // The advance width of one line (newlines are not special here).
    float line_width(FontHandle font, int size, std::string_view line);
    // The widest line and the height of all lines.
    Vector2 measure(FontHandle font, int size, std::string_view text);
    // Lines no wider than max_width, broken at blanks; a word wider than
    // the box is broken between characters. Newlines always break.
    std::vector<std::string> wrap(FontHandle font, int size, std::string_view text, float max_width);
    // The text when it fits, else as much as fits followed by an ellipsis.
    std::string ellipsize(FontHandle font, int size, std::string_view text, float max_width);

    // Quads of every visible glyph, relative to the left end of the first
    // baseline; lines aligned in max_width (or about the start point when
    // max_width < 0).
    void layout_quads(FontHandle font, int size, std::string_view text, TextAlign align, float max_width,
                      int outline, std::vector<GlyphQuad>& out);

private:
    struct Run {
        FontFace* face = nullptr;
        float scale = 1.0f;
    };
    Run _run(FontHandle font, int size);
    const GlyphInfo* _glyph(FontFace* face, char32_t cp, int outline);
    float _width(const Run& run, const std::vector<char32_t>& cps, size_t from, size_t to);

    TextureRegistry& _textures;
    FontRegistry& _fonts;
    GlyphAtlas _atlas;
    FontHandle _default;
    std::map<std::pair<std::uint32_t, int>, std::unique_ptr<FontFace>> _faces;  // ttf by (handle, size)
    std::map<std::uint32_t, std::unique_ptr<FontFace>> _bitmaps;
    std::map<std::uint32_t, std::string> _paths;  // resolved file of a handle; "" when unusable
    std::map<std::uint32_t, bool> _logged;
};

}  // namespace qel
