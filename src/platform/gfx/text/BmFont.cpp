/*
 * Turns a .fnt text into per-character records and serves them as glyphs. Parsing fills the tables
 * and refuses the whole font on a bad required field; loading parses first, then adds one texture
 * for each page name in the same order, so a page number indexes both lists. Glyphs are built from
 * the records on first request and kept. Measures stay in the font's own pixels, and a caller that
 * wants another size scales the results.
 */
#include "platform/gfx/text/BmFont.h"

#include <charconv>
#include <filesystem>

#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string, std::less<>> fields_of(std::string_view line) {
    std::map<std::string, std::string, std::less<>> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t eq = line.find('=', i);
        if (eq == std::string_view::npos) break;
        std::string key(line.substr(i, eq - i));
        // A bare word before the key is dropped: "foo id=5" yields the key "id".
        if (const size_t sp = key.rfind(' '); sp != std::string::npos) key = key.substr(sp + 1);
        i = eq + 1;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            // Without a closing quote the value runs to the end of the line.
            const size_t end = line.find('"', i + 1);
            value = std::string(line.substr(i + 1, (end == std::string_view::npos ? line.size() : end) - i - 1));
            i = end == std::string_view::npos ? line.size() : end + 1;
        } else {
            const size_t end = line.find(' ', i);
            value = std::string(line.substr(i, (end == std::string_view::npos ? line.size() : end) - i));
            i = end == std::string_view::npos ? line.size() : end;
        }
        out[key] = value;
    }
    return out;
}

// Stores a number only when the whole value parses and lies in lo..hi; otherwise out keeps what it
// held, so callers can preset a default. "12px" fails because parsing stops before the end.
bool int_of(const std::map<std::string, std::string, std::less<>>& f, std::string_view key, int& out, int lo,
            int hi) {
    auto it = f.find(key);
    if (it == f.end()) return false;
    int v = 0;
    const auto* end = it->second.data() + it->second.size();
    auto [p, ec] = std::from_chars(it->second.data(), end, v);
    if (ec != std::errc() || p != end || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

std::unique_ptr<BmFont> BmFont::parse(std::string_view text, const std::string& name) {
    auto font = std::make_unique<BmFont>();
    bool have_common = false;
    int pages = 0;
    size_t pos = 0;
    int line_no = 0;
    auto fail = [&](const char* why) {
        Log::warn("TEXT ", "bitmap font ", name, " line ", line_no, ": ", why);
        return nullptr;
    };
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;
        // CRLF files leave a carriage return here, which would stick to the last value and make
        // int_of refuse it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t sp = line.find(' ');
        const std::string_view tag = line.substr(0, sp);
        const auto f = fields_of(sp == std::string_view::npos ? std::string_view{} : line.substr(sp));
        if (tag == "info") {
            int size = 0;
            if (int_of(f, "size", size, -4096, 4096)) font->_size = size < 0 ? -size : size;
        } else if (tag == "common") {
            if (!int_of(f, "lineHeight", font->_line_height, 1, 4096) || !int_of(f, "base", font->_base, 0, 4096))
                return fail("bad common line");
            if (!int_of(f, "pages", pages, 0, MAX_PAGES)) pages = 1;
            have_common = true;
        } else if (tag == "page") {
            int id = 0;
            auto file = f.find("file");
            if (!int_of(f, "id", id, 0, MAX_PAGES - 1) || file == f.end() || file->second.empty())
                return fail("bad page line");
            const std::filesystem::path p(file->second);
            if (p.is_absolute() || p.has_parent_path() || file->second.find("..") != std::string::npos)
                return fail("page file outside the font's folder");
            // Page lines may come in any order: id 2 first gives three entries, the first two
            // empty until their own lines fill them.
            if (font->_page_files.size() <= static_cast<size_t>(id)) font->_page_files.resize(id + 1);
            font->_page_files[id] = file->second;
        } else if (tag == "char") {
            Char c;
            int id = 0;
            if (!int_of(f, "id", id, 0, 0x10FFFF) || !int_of(f, "x", c.x, 0, 16384) ||
                !int_of(f, "y", c.y, 0, 16384) || !int_of(f, "width", c.width, 0, 4096) ||
                !int_of(f, "height", c.height, 0, 4096) || !int_of(f, "xadvance", c.xadvance, -4096, 4096))
                return fail("bad char line");
            // Optional fields: when missing or out of range they stay 0 and the char is still
            // kept.
            int_of(f, "xoffset", c.xoffset, -4096, 4096);
            int_of(f, "yoffset", c.yoffset, -4096, 4096);
            int_of(f, "page", c.page, 0, MAX_PAGES - 1);
            // Checked before the insert, so once the table is full even a repeated id fails; below
            // the limit a repeated id replaces the earlier record.
            if (font->_chars.size() >= MAX_CHARS) return fail("too many chars");
            font->_chars[static_cast<char32_t>(id)] = c;
        } else if (tag == "kerning") {
            // Bad or surplus kerning lines are skipped rather than fatal, unlike char lines.
            int a = 0, b = 0, amount = 0;
            if (int_of(f, "first", a, 0, 0x10FFFF) && int_of(f, "second", b, 0, 0x10FFFF) &&
                int_of(f, "amount", amount, -4096, 4096) && font->_kerning.size() < MAX_CHARS)
                font->_kerning[{static_cast<char32_t>(a), static_cast<char32_t>(b)}] = amount;
        }
    }
    if (!have_common) return fail("no common line");
    if (font->_chars.empty()) return fail("no chars");
    // Has to wait until all lines are read, because a page line may follow the chars that use it.
    for (const auto& [id, c] : font->_chars)
        if (c.page >= static_cast<int>(font->_page_files.size())) return fail("a char names a missing page");
    // With size 0 FontLibrary would leave the font unscaled at every requested size, so the line
    // height, at least 1 here, stands in.
    if (font->_size == 0) font->_size = font->_line_height;
    return font;
}

std::unique_ptr<BmFont> BmFont::load(const std::string& path, TextureRegistry& registry) {
    auto text = Files::read(path, MAX_FILE_BYTES);
    if (!text) return nullptr;
    auto font = parse(*text, path);
    if (!font) return nullptr;
    const auto folder = std::filesystem::path(path).parent_path();
    for (const std::string& file : font->_page_files) {
        Image page = ImageIO::load((folder / file).string());
        if (page.empty()) {
            Log::warn("TEXT ", "bitmap font ", path, " misses its page ", file);
            return nullptr;
        }
        font->_pages.push_back(registry.create(page));
    }
    return font;
}

const BmFont::Char* BmFont::find(char32_t cp) const {
    auto it = _chars.find(cp);
    return it == _chars.end() ? nullptr : &it->second;
}

// The returned pointer leads into a std::map, whose nodes do not move when others are added, so it
// holds for the font's lifetime.
const GlyphInfo* BmFont::glyph(char32_t cp, int) {
    auto it = _glyphs.find(cp);
    if (it != _glyphs.end()) return &it->second;
    const Char* c = find(cp);
    if (!c) return nullptr;
    GlyphInfo g;
    g.advance = static_cast<float>(c->xadvance);
    // A font from parse alone has no textures, so its glyphs have an advance but no picture;
    // zero-sized characters end up the same way.
    if (c->width > 0 && c->height > 0 && c->page < static_cast<int>(_pages.size())) {
        g.has_picture = true;
        g.quad.texture = _pages[c->page];
        g.quad.source = Rect2{static_cast<float>(c->x), static_cast<float>(c->y), static_cast<float>(c->width),
                              static_cast<float>(c->height)};
        // yoffset counts down from the top of the line while dest counts from the baseline: with
        // base 26 and yoffset 6 the picture starts at -20, above the baseline.
        g.quad.dest = Rect2{static_cast<float>(c->xoffset), static_cast<float>(c->yoffset - _base),
                            static_cast<float>(c->width), static_cast<float>(c->height)};
    }
    return &_glyphs.emplace(cp, g).first->second;
}

float BmFont::kerning(char32_t a, char32_t b) {
    auto it = _kerning.find({a, b});
    return it == _kerning.end() ? 0.0f : static_cast<float>(it->second);
}

}  // namespace qel
