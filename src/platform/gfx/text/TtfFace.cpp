/*
 * Opens a font file through SDL_ttf at one fixed pixel size and renders glyphs on demand into the
 * shared atlas. Each glyph is cached by code point and outline, so rendering happens once.
 * Metrics, advances and kerning come from the plain font, which keeps layout the same at any
 * outline; only the picture comes from an outlined copy.
 */
#include "platform/gfx/text/TtfFace.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/gfx/text/GlyphAtlas.h"
#include "platform/log/Log.h"

namespace qel {

std::unique_ptr<TtfFace> TtfFace::open(const std::string& path, int size, GlyphAtlas& atlas) {
    if (size < MIN_SIZE || size > MAX_SIZE) {
        Log::warn("TEXT ", "refused font size ", size);
        return nullptr;
    }
    // SDL_ttf is started by the first face that needs it.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::warn("TEXT ", "SDL_ttf does not start: ", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        Log::warn("TEXT ", "cannot open font ", path, ": ", TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return std::unique_ptr<TtfFace>(new TtfFace(path, size, atlas, font));
}

TtfFace::TtfFace(std::string path, int size, GlyphAtlas& atlas, TTF_Font* font)
    : _path(std::move(path)), _size(size), _atlas(atlas), _font(font) {
    _ascent = static_cast<float>(TTF_FontAscent(font));
    // SDL_ttf reports the descent as a negative number, while FontFace wants it positive.
    _descent = static_cast<float>(-TTF_FontDescent(font));
    _line = static_cast<float>(TTF_FontLineSkip(font));
}

TtfFace::~TtfFace() {
    for (auto& [n, f] : _outline_fonts) TTF_CloseFont(f);
    TTF_CloseFont(_font);
}

// The outline is a setting of the whole TTF_Font, so each width gets its own copy opened from the
// same path. A failed open is stored as null and not retried.
TTF_Font* TtfFace::_outlined(int outline) {
    auto it = _outline_fonts.find(outline);
    if (it != _outline_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(_path.c_str(), _size);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontOutline(f, outline);
    }
    _outline_fonts[outline] = f;
    return f;
}

const GlyphInfo* TtfFace::glyph(char32_t cp, int outline) {
    outline = std::clamp(outline, 0, MAX_OUTLINE);
    auto key = std::make_pair(cp, outline);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return &it->second;
    if (!TTF_GlyphIsProvided32(_font, static_cast<Uint32>(cp))) return nullptr;
    GlyphInfo info;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(_font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance);
    info.advance = static_cast<float>(advance);
    TTF_Font* f = outline ? _outlined(outline) : _font;
    SDL_Surface* s = f ? TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255}) : nullptr;
    if (s) {
        // On a little-endian machine this format lies in memory as R, G, B, A, which is why the
        // ink test reads byte 3 of each pixel.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(s);
        bool ink = false;  // blanks render an empty picture: keep none
        if (rgba)
            for (int y = 0; y < rgba->h && !ink; ++y)
                for (int x = 0; x < rgba->w && !ink; ++x)
                    ink = static_cast<const uint8_t*>(rgba->pixels)[static_cast<size_t>(y) * rgba->pitch + x * 4 + 3] != 0;
        if (rgba && ink) {
            Image pic(rgba->w, rgba->h);
            // Copied row by row because the surface's pitch may be larger than four bytes times
            // its width.
            for (int y = 0; y < rgba->h; ++y)
                std::memcpy(pic.data() + static_cast<size_t>(y) * rgba->w * 4,
                            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                            static_cast<size_t>(rgba->w) * 4);
            TextureHandle tex;
            Rect2 src;
            // If the atlas refuses the picture, the glyph is still cached with its advance, so
            // text keeps its spacing and the glyph is not rendered again.
            if (_atlas.add(pic, tex, src)) {
                info.has_picture = true;
                info.quad.texture = tex;
                info.quad.source = src;
                // The rendered picture is one line high with the ascent line at its top.
                info.quad.dest = Rect2{static_cast<float>(-outline), -_ascent - static_cast<float>(outline),
                                       static_cast<float>(rgba->w), static_cast<float>(rgba->h)};
            }
        }
        if (rgba) SDL_FreeSurface(rgba);
    }
    return &_glyphs.emplace(key, info).first->second;
}

float TtfFace::kerning(char32_t a, char32_t b) {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_font, static_cast<Uint32>(a), static_cast<Uint32>(b)));
}

}  // namespace qel
