/*
 * Renders a line of text with SDL_ttf and blends it pixel by pixel into a picture in memory. The
 * constructor opens the library, if nobody has, and then the font; a failure in either leaves the
 * font null, and draw() then does nothing. The destructor undoes these steps in reverse order.
 */
#include "SheetText.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/log/Log.h"
#include "platform/ui/DefaultTheme.h"

namespace qel {

namespace {

constexpr const char* FACE = "DejaVuSans.ttf";

TTF_Font* font_of(void* f) { return static_cast<TTF_Font*>(f); }

}  // namespace

// The line height is an estimate until the font opens: size 15 gives 20. Callers can thus lay out
// rows even without a font.
SheetText::SheetText(int pixel_size) : _height(pixel_size + pixel_size / 3) {
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            Log::warn("GALLERY ", "no text rendering: captions are left out (", TTF_GetError(), ")");
            return;
        }
        // Only an object that started the library shuts it down, so a library already in use by
        // others stays up.
        _opened_library = true;
    }
    const std::string path = std::string(DefaultTheme::FONT_DIR) + FACE;
    _font = TTF_OpenFont(path.c_str(), pixel_size);
    if (!_font) Log::warn("GALLERY ", "no caption font at ", path, ": captions are left out");
    else _height = TTF_FontLineSkip(font_of(_font));
}

SheetText::~SheetText() {
    if (_font) TTF_CloseFont(font_of(_font));
    if (_opened_library) TTF_Quit();
}

void SheetText::draw(Image& into, int x, int y, const std::string& line, Color8 colour, int max_width) const {
    if (!_font || line.empty()) return;
    SDL_Surface* text =
        TTF_RenderUTF8_Blended(font_of(_font), line.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
    if (!text) return;
    // On a little-endian machine this format lies in memory as red, green, blue, alpha, the order
    // in which p[0] to p[3] are read below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(text);
    if (!rgba) return;
    const int w = std::min(rgba->w, max_width);
    for (int row = 0; row < rgba->h; ++row) {
        // Rows are pitch bytes apart, which can be more than four times the width.
        const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch;
        for (int col = 0; col < w; ++col) {
            const uint8_t* p = src + col * 4;
            const int a = p[3];
            if (a == 0 || !into.in_bounds(x + col, y + row)) continue;
            const Color8 under = into.get_pixel(x + col, y + row);
            // Weighs the text by its alpha over the picture: with a = 51, 200 over 100 gives
            // (10200 + 20400) / 255 = 120.
            const auto mix = [a](int top, int bottom) {
                return static_cast<uint8_t>((top * a + bottom * (255 - a)) / 255);
            };
            into.set_pixel(x + col, y + row, Color8{mix(p[0], under.r), mix(p[1], under.g), mix(p[2], under.b), 255});
        }
    }
    SDL_FreeSurface(rgba);
}

}  // namespace qel
