/*
 * Paints two small pictures pixel by pixel, keeping no state between calls. The oval takes each
 * pixel's float colour from oval_pixel, and the plaque lays down its shaded bands first and then
 * draws the outlines over their edges. Float colours pass through to8 before they are stored.
 */
#include "presentation/StagePictures.h"

#include <algorithm>
#include <array>

#include "ui/ClassicButton.h"

namespace qel {

namespace {

Color8 to8(Color c) {
    uint8_t b[4];
    c.to_rgba8(b);
    return {b[0], b[1], b[2], b[3]};
}

struct Outline {
    int x, y, w, h, r;
    Color8 colour;
};

}  // namespace

Color StagePictures::oval_pixel(Color colour, int x, int y) {
    // The half pixel samples at pixel centres, so columns 239 and 240 lie equally far from the
    // middle and the oval is symmetric.
    const double u = (x + 0.5 - 240.0) / 240.0;
    const double v = (y + 0.5 - 160.0) / 160.0;
    const double d2 = u * u + v * v;
    if (d2 > 1.0) return Color::transparent();
    const double g = OVAL_GLOW * (1.0 - d2);
    // Dividing by the alpha makes up for a later blend that multiplies by it: the centre gains
    // about 0.52 here, which is 100/256 after weighting by 0.75.
    const auto ch = [&](float c) { return static_cast<float>(std::min(1.0, c + g / OVAL_ALPHA)); };
    return {ch(colour.r), ch(colour.g), ch(colour.b), static_cast<float>(OVAL_ALPHA)};
}

Image StagePictures::oval(Color colour) {
    Image img(OVAL_W, OVAL_H);
    for (int y = 0; y < OVAL_H; ++y)
        for (int x = 0; x < OVAL_W; ++x) {
            const Color c = oval_pixel(colour, x, y);
            if (c.a > 0.0f) img.set_pixel(x, y, to8(c));
        }
    return img;
}

Image StagePictures::plaque(Color colour, const Image& stars) {
    Image img(PLAQUE_W, PLAQUE_H);
    for (int band = 0; band < 15; ++band) {
        const float t = band / 15.0f;
        // The last band has t = 14/15, so the colour fades to about 0.53 of itself, never quite to
        // half.
        const Color base = colour.lerp(Color(colour.r * 0.5f, colour.g * 0.5f, colour.b * 0.5f), t);
        for (int col = 3; col <= 146; ++col) {
            Color c = base;
            if (!stars.empty()) {
                // The modulo tiles a star picture of any size across the bands.
                const Color8 s = stars.get_pixel((col - 3) % stars.width(), (band + 3) % stars.height());
                if (s.a != 0) {
                    const auto add = [](float v, uint8_t star) {
                        return std::min(1.0f, v + static_cast<float>(STAR_ADD) * (star / 255.0f));
                    };
                    c = {add(c.r, s.r), add(c.g, s.g), add(c.b, s.b), 1.0f};
                }
            }
            c.a = 1.0f;
            img.set_pixel(col, band + 3, to8(c));
        }
    }
    const Color8 black{0, 0, 0, 255}, white{255, 255, 255, 255};
    // Order matters: where outlines share pixels, the later one wins.
    const std::array<Outline, 4> outlines = {
        {{0, 0, 150, 21, 6, black}, {2, 2, 146, 17, 4, black}, {1, 1, 148, 19, 6, white}, {2, 2, 146, 17, 6, black}}};
    for (const Outline& o : outlines) {
        // An outline pixel is one inside the shape with at least one of its four neighbours
        // outside.
        const auto in = [&](int px, int py) { return ClassicButton::inside_rounded(px, py, o.x, o.y, o.w, o.h, o.r); };
        for (int py = 0; py < PLAQUE_H; ++py)
            for (int px = 0; px < PLAQUE_W; ++px)
                if (in(px, py) && (!in(px - 1, py) || !in(px + 1, py) || !in(px, py - 1) || !in(px, py + 1)))
                    img.set_pixel(px, py, o.colour);
    }
    return img;
}

}  // namespace qel
