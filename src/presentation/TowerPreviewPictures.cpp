#include "presentation/TowerPreviewPictures.h"

#include <algorithm>

namespace qel {

namespace {
uint8_t byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Image TowerPreviewPictures::glow(const Image& picture, Color colour) {
    const int r = GLOW_REACH, w = picture.width(), h = picture.height();
    Image out(w + 2 * r, h + 2 * r);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            int sum = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x - r + dx, sy = y - r + dy;
                    if (sx >= 0 && sy >= 0 && sx < w && sy < h) sum += picture.get_pixel(sx, sy).a;
                }
            const float alpha = static_cast<float>(sum) / (49.0f * 255.0f) * colour.a;
            out.set_pixel(x, y, Color8{byte(colour.r), byte(colour.g), byte(colour.b), byte(alpha)});
        }
    return out;
}

Image TowerPreviewPictures::tinted(const Image& picture, Color tint) {
    Image out(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Color8 c = picture.get_pixel(x, y);
            auto mix = [](uint8_t v, float t) { return byte((static_cast<float>(v) / 255.0f + t) / 2.0f); };
            out.set_pixel(x, y,
                          Color8{mix(c.r, tint.r), mix(c.g, tint.g), mix(c.b, tint.b),
                                 byte(static_cast<float>(c.a) / 255.0f * tint.a)});
        }
    return out;
}

}  // namespace qel
