/*
 * Turns a font handle, a size and UTF-8 text into measures, broken lines or positioned quads. Each
 * layout call first asks _run for an opened face and a scale; _width then adds up advances and
 * kerning in the face's own units and applies the scale once at the end. Opened faces, resolved
 * paths and failures are all cached by handle, so a font that failed is not tried again. TrueType
 * faces at every size share the one atlas.
 */
#include "platform/gfx/text/FontLibrary.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/FontRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/text/BmFont.h"
#include "platform/gfx/text/FontLocator.h"
#include "platform/gfx/text/TtfFace.h"
#include "platform/gfx/text/Utf8.h"
#include "platform/log/Log.h"

namespace qel {

FontLibrary& FontLibrary::shared() {
    static FontLibrary library(TextureRegistry::shared(), FontRegistry::shared());
    return library;
}

FontLibrary::FontLibrary(TextureRegistry& textures, FontRegistry& fonts)
    : _textures(textures), _fonts(fonts), _atlas(textures) {}

FontLibrary::~FontLibrary() = default;

FontHandle FontLibrary::default_font() {
    if (!_default.valid()) _default = _fonts.add({FontKind::SYSTEM, FontLocator::DEFAULT_FAMILY});
    return _default;
}

// Bitmap fonts have one face per handle and reach the size by scaling: a 32 pixel font asked for
// at 24 gets 0.75. Other fonts have one face per handle and pixel size, at scale 1. A null entry
// in either cache marks a failed open. The result has a null face only when the default font fails
// too, so callers must test it.
FontLibrary::Run FontLibrary::_run(FontHandle font, int size) {
    const FontSource* src = _fonts.source(font);
    if (!src) {
        font = default_font();
        src = _fonts.source(font);
    }
    if (!src) return {};
    if (src->kind == FontKind::BITMAP) {
        auto it = _bitmaps.find(font.id);
        if (it == _bitmaps.end()) it = _bitmaps.emplace(font.id, BmFont::load(src->location, _textures)).first;
        if (auto* bm = static_cast<BmFont*>(it->second.get())) {
            const float scale = size > 0 && bm->size() > 0 ? static_cast<float>(size) / bm->size() : 1.0f;
            return {bm, scale};
        }
    } else {
        auto path = _paths.find(font.id);
        if (path == _paths.end()) {
            std::string file = src->location;
            if (src->kind == FontKind::SYSTEM) {
                int weight = 400;
                file = FontLocator::find(FontLocator::parse_family_list(src->location, weight), weight);
            }
            path = _paths.emplace(font.id, file).first;
        }
        // Zero, negative or huge sizes are drawn at the nearest allowed size, and sizes that clamp
        // to the same value share a face.
        const int px = std::clamp(size, TtfFace::MIN_SIZE, TtfFace::MAX_SIZE);
        auto key = std::make_pair(font.id, px);
        auto it = _faces.find(key);
        if (it == _faces.end())
            it = _faces.emplace(key, path->second.empty() ? nullptr : TtfFace::open(path->second, px, _atlas)).first;
        if (it->second) return {it->second.get(), 1.0f};
    }
    if (!_logged[font.id]) Log::warn("TEXT ", "font '", src->location, "' is unusable, using the default font");
    _logged[font.id] = true;
    // Ends the recursion: a failing default font would otherwise fall back to itself forever.
    if (font == default_font()) return {};
    return _run(default_font(), size);
}

const GlyphInfo* FontLibrary::_glyph(FontFace* face, char32_t cp, int outline) {
    if (const GlyphInfo* g = face->glyph(cp, outline)) return g;
    if (const GlyphInfo* g = face->glyph(0xFFFD, outline)) return g;
    return face->glyph('?', outline);
}

// Covers [from, to) and kerns only pairs that lie wholly inside it. Advances 10 and 12 with
// kerning -1 at scale 0.5 give 10.5. Asking a TrueType face for a glyph also renders it, so
// measuring already fills the atlas with the plain pictures.
float FontLibrary::_width(const Run& run, const std::vector<char32_t>& cps, size_t from, size_t to) {
    float w = 0;
    for (size_t i = from; i < to; ++i) {
        if (const GlyphInfo* g = _glyph(run.face, cps[i], 0)) w += g->advance;
        if (i + 1 < to) w += run.face->kerning(cps[i], cps[i + 1]);
    }
    return w * run.scale;
}

float FontLibrary::line_height(FontHandle font, int size) {
    Run r = _run(font, size);
    return r.face ? r.face->line_height() * r.scale : 0.0f;
}

float FontLibrary::ascent(FontHandle font, int size) {
    Run r = _run(font, size);
    return r.face ? r.face->ascent() * r.scale : 0.0f;
}

float FontLibrary::line_width(FontHandle font, int size, std::string_view line) {
    Run r = _run(font, size);
    if (!r.face) return 0.0f;
    // The cut comes before decoding, so the limit counts bytes of UTF-8.
    const auto cps = utf8_decode(line.substr(0, MAX_LAYOUT_CHARS));
    return _width(r, cps, 0, cps.size());
}

Vector2 FontLibrary::measure(FontHandle font, int size, std::string_view text) {
    Run r = _run(font, size);
    if (!r.face) return {};
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        widest = std::max(widest, line_width(font, size, text.substr(start, nl == std::string_view::npos ? nl : nl - start)));
        // Counted before the end test, so empty text is one line high and a trailing newline adds
        // another.
        ++lines;
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return {widest, lines * r.face->line_height() * r.scale};
}

std::vector<std::string> FontLibrary::wrap(FontHandle font, int size, std::string_view text, float max_width) {
    std::vector<std::string> out;
    Run r = _run(font, size);
    const auto cps = utf8_decode(text.substr(0, MAX_LAYOUT_CHARS));
    auto emit = [&](size_t a, size_t b) {
        while (b > a && cps[b - 1] == ' ') --b;
        std::string s;
        for (size_t i = a; i < b; ++i) utf8_append(s, cps[i]);
        out.push_back(std::move(s));
    };
    size_t line_start = 0;
    while (line_start <= cps.size()) {
        size_t end = line_start;
        while (end < cps.size() && cps[end] != '\n') ++end;
        // One paragraph [line_start, end).
        size_t a = line_start;
        // Written as a negation so that NaN, like zero or a negative width, means no wrapping;
        // newlines still split.
        if (!r.face || !(max_width > 0)) {
            emit(a, end);
        } else {
            while (true) {
                while (a < end && cps[a] == ' ' && a != line_start) ++a;
                // Only blanks were left after a break, so no empty line is added. An empty
                // paragraph has a == line_start and still yields its line.
                if (a >= end && a != line_start) break;
                if (_width(r, cps, a, end) <= max_width) {
                    emit(a, end);
                    break;
                }
                // Grows the line one character at a time and remembers the last blank it could end
                // at. With characters 10 wide and a box of 45, "ab cd" stops at fit 4, goes back
                // to the blank at 2 and emits "ab"; the next round skips the blank and emits "cd".
                size_t fit = a, last_break = 0;
                bool has_break = false;
                while (fit < end && _width(r, cps, a, fit + 1) <= max_width) {
                    ++fit;
                    if (fit < end && cps[fit] == ' ') {
                        last_break = fit;
                        has_break = true;
                    }
                }
                // When even one character is wider than the box, fit equals a; without the minimum
                // the loop would never advance.
                size_t cut = has_break ? last_break : std::max(fit, a + 1);  // one character at least
                emit(a, cut);
                a = cut;
            }
        }
        if (end >= cps.size()) break;
        line_start = end + 1;
    }
    return out;
}

std::string FontLibrary::ellipsize(FontHandle font, int size, std::string_view text, float max_width) {
    if (line_width(font, size, text) <= max_width) return std::string(text);
    Run r = _run(font, size);
    if (!r.face) return std::string(text);
    const auto cps = utf8_decode(text.substr(0, MAX_LAYOUT_CHARS));
    const float dots = line_width(font, size, ELLIPSIS);
    // Drops characters from the end until the rest and the dots fit: five characters of 10 with
    // dots of 10 in a box of 45 keep three. At zero the ellipsis is returned even if it is wider
    // than the box.
    size_t keep = cps.size();
    while (keep > 0 && _width(r, cps, 0, keep) + dots > max_width) --keep;
    while (keep > 0 && cps[keep - 1] == ' ') --keep;
    std::string out;
    for (size_t i = 0; i < keep; ++i) utf8_append(out, cps[i]);
    return out + ELLIPSIS;
}

// Appends to out without clearing it.
void FontLibrary::layout_quads(FontHandle font, int size, std::string_view text, TextAlign align, float max_width,
                               int outline, std::vector<GlyphQuad>& out) {
    Run r = _run(font, size);
    if (!r.face) return;
    const auto cps = utf8_decode(text.substr(0, MAX_LAYOUT_CHARS));
    float y = 0;
    size_t start = 0;
    while (start <= cps.size()) {
        size_t end = start;
        while (end < cps.size() && cps[end] != '\n') ++end;
        const float w = _width(r, cps, start, end);
        float x = 0;
        const float box = max_width > 0 ? max_width : 0.0f;
        if (align == TextAlign::CENTER) x = (box - w) * 0.5f;
        if (align == TextAlign::RIGHT) x = box - w;
        for (size_t i = start; i < end; ++i) {
            const GlyphInfo* g = _glyph(r.face, cps[i], outline);
            if (!g) continue;
            if (g->has_picture) {
                // Copied because g points at the face's cached glyph, which must stay relative to
                // the pen for its next use.
                GlyphQuad q = g->quad;
                q.dest = Rect2{x + q.dest.position.x * r.scale, y + q.dest.position.y * r.scale,
                               q.dest.size.x * r.scale, q.dest.size.y * r.scale};
                out.push_back(q);
            }
            x += g->advance * r.scale;
            if (i + 1 < end) x += r.face->kerning(cps[i], cps[i + 1]) * r.scale;
        }
        y += r.face->line_height() * r.scale;
        if (end >= cps.size()) break;
        start = end + 1;
    }
}

}  // namespace qel
