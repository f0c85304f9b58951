#pragma once
// A bitmap font in the BMFont text format (.fnt with its page pictures
// beside it). Read by our own parser; everything in the file is bounded and
// page files must lie in the font's own folder.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/text/FontFace.h"

namespace qel {

class TextureRegistry;

class BmFont : public FontFace {
public:
    static constexpr int MAX_PAGES = 16;
    static constexpr int MAX_CHARS = 65536;
    static constexpr std::size_t MAX_FILE_BYTES = 4 << 20;

    struct Char {
        int x = 0, y = 0, width = 0, height = 0;
        int xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
    };

    // Reads the description only (no pictures): for tests and tools.
    // Null (logged) when it is malformed.
    static std::unique_ptr<BmFont> parse(std::string_view text, const std::string& name = "font");
    // Reads the .fnt and loads its pages into the registry.
    static std::unique_ptr<BmFont> load(const std::string& path, TextureRegistry& registry);

    float ascent() const override { return static_cast<float>(_base); }
    float descent() const override { return static_cast<float>(_line_height - _base); }
    float line_height() const override { return static_cast<float>(_line_height); }
    const GlyphInfo* glyph(char32_t cp, int outline) override;
    float kerning(char32_t a, char32_t b) override;

    int size() const { return _size; }
    const std::vector<std::string>& page_files() const { return _page_files; }
    const Char* find(char32_t cp) const;

private:
    int _size = 0;
    int _line_height = 0;
    int _base = 0;
    std::vector<std::string> _page_files;
    std::vector<TextureHandle> _pages;
    std::map<char32_t, Char> _chars;
    std::map<char32_t, GlyphInfo> _glyphs;
    std::map<std::pair<char32_t, char32_t>, int> _kerning;
};

}  // namespace qel
