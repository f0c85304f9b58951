/*
 * Bakes a blurred-alpha glow and a half-tinted copy of a picture, pixel by pixel in integer
 * arithmetic, into new images of the same size.
 */
#include "presentation/TowerPreviewPictures.h"

namespace qel {

Image TowerPreviewPictures::glow(const Image& picture, Color8 glow) {
    Image out(picture.width(), picture.height());
    const int r = GLOW_SIDE / 2;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // The window reaches past the picture near its borders, so the sum relies on
            // get_pixel() answering outside coordinates.
            int sum = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) sum += picture.get_pixel(x + dx, y + dy).a;
            // A fully opaque window with glow.a 128 sums to 49 * 255 = 12495 and gives 128; a
            // single opaque texel gives 2.
            const int a = sum * glow.a / (GLOW_SIDE * GLOW_SIDE * 255);
            if (a > 0) out.set_pixel(x, y, {glow.r, glow.g, glow.b, static_cast<uint8_t>(a)});
        }
    return out;
}

Image TowerPreviewPictures::tinted(const Image& picture, Color8 tint) {
    Image out(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Color8 c = picture.get_pixel(x, y);
            auto half = [](int a, int b) { return static_cast<uint8_t>((a + b) / 2); };
            out.set_pixel(
                x, y,
                {half(c.r, tint.r), half(c.g, tint.g), half(c.b, tint.b), static_cast<uint8_t>(c.a * tint.a / 255)});
        }
    return out;
}

Color8 TowerPreviewPictures::tint_for(bool valid) { return valid ? Color8{0, 255, 0, 128} : Color8{255, 0, 0, 128}; }

}  // namespace qel
