/*
 * Recolours a picture one pixel at a time with integer arithmetic, so equal input gives equal
 * output. The apply step samples the picture, at full or half resolution, and passes each sample
 * to the pixel rule, which picks a palette entry by which channels are non-zero. No state is kept
 * between calls.
 */
#include "presentation/ClassicRecolour.h"

namespace qel {

namespace {

Color8 bytes(Color c) {
    uint8_t b[4];
    c.to_rgba8(b);
    return {b[0], b[1], b[2], b[3]};
}

// Each channel c of the colour becomes c * v / 256, rounded down.
Color8 shade(Color8 c, int v) {
    return {static_cast<uint8_t>(c.r * v / 256), static_cast<uint8_t>(c.g * v / 256),
            static_cast<uint8_t>(c.b * v / 256), 255};
}

}  // namespace

ClassicRecolour::Palette ClassicRecolour::Palette::of(Color primary, Color secondary, Color hair, Color skin) {
    return {bytes(primary), bytes(secondary), bytes(hair), bytes(skin)};
}

Color8 ClassicRecolour::pixel(Color8 in, const Palette& p) {
    // Alpha becomes all or nothing: below 128 the pixel is cleared, and a recoloured one comes out
    // with alpha 255.
    if (in.a < 128) return {0, 0, 0, 0};
    Color8 out;
    if (in.g == 0 && in.b == 0 && in.r > 0) out = shade(p.primary, in.r);
    else if (in.r == 0 && in.b == 0 && in.g > 0) out = shade(p.secondary, in.g);
    else if (in.r == 0 && in.g == 0 && in.b > 0) out = shade(p.hair, in.b);
    else if (in.r == in.g && in.g == in.b) {
        if (in.r < 127) out = shade(p.skin, 2 * in.r);
        else {
            // Greys from 127 up blend skin towards white. For a skin channel of 200, grey 127
            // gives 199 and grey 255 gives 254.
            const int k = 2 * (in.r - 127);
            auto up = [k](int c) { return static_cast<uint8_t>(((255 - c) * k + 255 * c) / 256); };
            out = {up(p.skin.r), up(p.skin.g), up(p.skin.b), 255};
        }
    } else return in;
    if (out.r == 0 && out.g == 0 && out.b == 0) return NEAR_BLACK;
    return out;
}

Image ClassicRecolour::apply(const Image& picture, const Palette& palette, bool halve) {
    const int step = halve ? 2 : 1;
    // Rounding up keeps an odd last column or row: width 5 halves to 3, sampling x = 0, 2 and 4.
    const int w = (picture.width() + step - 1) / step, h = (picture.height() + step - 1) / step;
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.set_pixel(x, y, pixel(picture.get_pixel(x * step, y * step), palette));
    return out;
}

}  // namespace qel
