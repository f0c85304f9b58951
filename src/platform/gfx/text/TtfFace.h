#pragma once
// A TrueType font at one pixel size through SDL2_ttf. Glyphs are rendered
// the first time they are asked for (plain or outlined) into the atlas.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/gfx/text/FontFace.h"

typedef struct _TTF_Font TTF_Font;

namespace qel {

class GlyphAtlas;

class TtfFace : public FontFace {
public:
    static constexpr int MIN_SIZE = 1;
    static constexpr int MAX_SIZE = 512;
    static constexpr int MAX_OUTLINE = 16;

    // Null (logged) for a file that is not a font or a size out of range.
    static std::unique_ptr<TtfFace> open(const std::string& path, int size, GlyphAtlas& atlas);
    ~TtfFace() override;

    float ascent() const override { return _ascent; }
    float descent() const override { return _descent; }
    float line_height() const override { return _line; }
    const GlyphInfo* glyph(char32_t cp, int outline) override;
    float kerning(char32_t a, char32_t b) override;

private:
    TtfFace(std::string path, int size, GlyphAtlas& atlas, TTF_Font* font);
    TTF_Font* _outlined(int outline);

    std::string _path;
    int _size;
    GlyphAtlas& _atlas;
    TTF_Font* _font;
    std::map<int, TTF_Font*> _outline_fonts;
    std::map<std::pair<char32_t, int>, GlyphInfo> _glyphs;
    float _ascent = 0, _descent = 0, _line = 0;
};

}  // namespace qel
