#pragma once
// The drawing tool's shared strokes, all in whole pixels: colours, the key
// colours the classic recolour reads, filled ellipses and boxes, and saving
// a picture under the content root.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"

namespace qel::looks_art {

inline Color8 c8(int r, int g, int b, int a = 255) {
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
}
// Key colours: red primary, green secondary, blue hair, greys skin.
inline Color8 red(int v) { return c8(v, 0, 0); }
inline Color8 green(int v) { return c8(0, v, 0); }
inline Color8 blue(int v) { return c8(0, 0, v); }
inline Color8 grey(int v) { return c8(v, v, v); }

// Filled ellipse centred on (cx, cy) with half axes rx, ry.
inline void ellipse(Image& img, int cx, int cy, int rx, int ry, Color8 c) {
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x)
            if (x * x * ry * ry + y * y * rx * rx <= rx * rx * ry * ry) img.set_pixel(cx + x, cy + y, c);
}
inline void rect(Image& img, int x0, int y0, int w, int h, Color8 c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) img.set_pixel(x, y, c);
}

// Writes `img` at `rel` under `root`, making its folders; says so when it cannot.
inline bool save(const std::filesystem::path& root, const std::string& rel, const Image& img) {
    const std::filesystem::path p = root / rel;
    std::filesystem::create_directories(p.parent_path());
    if (!ImageIO::save_png(p.string(), img)) {
        std::fprintf(stderr, "cannot write %s\n", p.string().c_str());
        return false;
    }
    return true;
}

}  // namespace qel::looks_art
