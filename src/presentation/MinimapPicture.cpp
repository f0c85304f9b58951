/*
 * Turns arena, terrain and camera values into minimap sizes, pixels and rectangles, through static
 * functions that share no state. The thumbnail scales the terrain first and then passes its pixels
 * through recolour, where the neutral step runs before the fire step, so a palette with both mixes
 * the neutral result. A non-finite fire amount counts as 0 and an unusable zoom as 1.
 */
#include "presentation/MinimapPicture.h"

#include <algorithm>
#include <cmath>

namespace qel {

Vector2 MinimapPicture::size_for(Vector2 arena) {
    // The negated comparisons are also true for NaN, so the division below gets two positive
    // sides.
    if (!(arena.x > 0.0f) || !(arena.y > 0.0f)) return {MAX_WIDTH, MAX_HEIGHT};
    const float aspect = arena.x / arena.y;
    // An arena of 4000 x 1000 gives 300 x 75; 1920 x 960 is exactly 2:1, takes the last line and
    // gives 300 x 150.
    if (aspect > MAX_WIDTH / MAX_HEIGHT) return {MAX_WIDTH, MAX_WIDTH / aspect};
    return {MAX_HEIGHT * aspect, MAX_HEIGHT};
}

Color8 MinimapPicture::recolour(Color8 in, const Palette& p) {
    if (!p.on) return in;
    int r = in.r, g = in.g, b = in.b;
    if (!p.fire || p.over_neutral) {
        const int nr = (r + g) / 2, ng = (r + b) / 2, nb = (g + b) / 2;
        r = nr;
        g = ng;
        b = nb;
    }
    if (p.fire) {
        const double a = std::isfinite(p.amount) ? std::clamp(p.amount, 0.0, 1.0) : 0.0;
        // All three mixes read the old channels, so the results wait in fr, fg and fb. At amount
        // 1, (100, 80, 60) becomes (67, 14, 5).
        const int fr = r + static_cast<int>(((r + g) * 3 / 8 - r) * a);
        const int fg = g + static_cast<int>(((g + b) / 10 - g) * a);
        const int fb = b + static_cast<int>((b / 12 - b) * a);
        r = fr;
        g = fg;
        b = fb;
    }
    const auto u8 = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    return Color8{u8(r), u8(g), u8(b), in.a};
}

Image MinimapPicture::thumbnail(const Image& terrain, Vector2 minimap, const Palette& palette) {
    if (terrain.empty()) return {};
    // The cap comes before the cast, since casting a float beyond int's range is undefined.
    const int w = std::max(1, static_cast<int>(std::isfinite(minimap.x) ? std::min(minimap.x, 16384.0f) : 1.0f));
    const int h = std::max(1, static_cast<int>(std::isfinite(minimap.y) ? std::min(minimap.y, 16384.0f) : 1.0f));
    Image out = terrain.resized(w, h, Interpolation::BILINEAR);
    if (!palette.on) return out;
    uint8_t* px = out.data();
    for (std::size_t i = 0; i + 3 < out.byte_size(); i += 4) {
        const Color8 c = recolour(Color8{px[i], px[i + 1], px[i + 2], px[i + 3]}, palette);
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
    }
    return out;
}

Color MinimapPicture::fire_sky(Color c, double amount) {
    const float a = std::isfinite(amount) ? static_cast<float>(std::clamp(amount, 0.0, 1.0)) : 0.0f;
    const Color mix{(c.r + c.g) * 3.0f / 8.0f, (c.g + c.b) / 10.0f, c.b / 12.0f, c.a};
    return c.lerp(mix, a);
}

Color MinimapPicture::dim(Color c) {
    // This is a mask, not a halving: 200 becomes 72 while 100 stays 100. Alpha is kept.
    uint8_t b[4];
    c.to_rgba8(b);
    return Color::from_rgba8(b[0] & 127, b[1] & 127, b[2] & 127, b[3]);
}

Rect2 MinimapPicture::camera_rect(Vector2 camera, float zoom, Vector2 screen, Vector2 scale, Vector2 minimap) {
    const float z = zoom > 0.0f && std::isfinite(zoom) ? zoom : 1.0f;
    const Vector2 view{screen.x / z, screen.y / z};
    const Vector2 top_left{camera.x - view.x / 2.0f, camera.y - view.y / 2.0f};
    // The lower bound wins when the bounds cross, so a minimap under 4 pixels still gets a 4 pixel
    // view.
    const auto clamp = [](float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); };
    const Vector2 size{clamp(view.x * scale.x, 4.0f, minimap.x), clamp(view.y * scale.y, 4.0f, minimap.y)};
    const Vector2 corner{clamp(top_left.x * scale.x, 0.0f, minimap.x), clamp(top_left.y * scale.y, 0.0f, minimap.y)};
    return Rect2{corner.x, corner.y, size.x, size.y};
}

bool MinimapPicture::on_map(Vector2 at, Vector2 arena, bool sinking, bool sunk) {
    // There is no lower limit on y, so a unit above the arena's top edge still counts.
    return !sinking && !sunk && at.x >= 0.0f && at.x <= arena.x && at.y <= arena.y;
}

}  // namespace qel
