/*
 * Works out three birds on a flat ellipse from one elapsed time and draws them with two
 * alternating pictures. Advancing only adds time; positions are derived afresh whenever they are
 * asked for, so nothing can drift.
 */
#include "presentation/StunBirds.h"

#include <cmath>

#include "ui/UiPictures.h"

namespace qel {

StunBirds::StunBirds() : FxNode("StunBirds") { set_z_index(Z); }

void StunBirds::advance(double delta) {
    if (!is_visible_in_tree() || !std::isfinite(delta) || delta <= 0) return;
    _elapsed += delta;
    queue_redraw();
}

std::array<StunBirds::Bird, 3> StunBirds::birds() const {
    std::array<Bird, 3> out;
    const double f = _elapsed * ORIGINAL_FPS;
    for (int i = 0; i < 3; ++i) {
        // The birds stand about 120 degrees apart, and 0.125 radians per frame at 50 frames a
        // second makes one round in about a second. At time 0 bird 0 has x = 0 and c = 8, so y is
        // -18 for a 32-pixel unit.
        const double a = 3.14 * i / 1.5 + 0.125 * f;
        const float x = static_cast<float>(std::sin(a) * 16);
        const int c = static_cast<int>(std::cos(a) * 8);
        const float y = -unit_size / 2 - 10 + static_cast<float>(c);
        Bird& b = out[static_cast<std::size_t>(i)];
        // The picture changes every 7 frames, and 3 * i puts the middle bird on the opposite one.
        b.picture = (static_cast<int>(f / 7) + 3 * i) & 1;
        // A bird with negative cosine moves left, so it is mirrored.
        b.mirrored = c <= 0;
        b.top_left = {x - 20, y - 20};
    }
    return out;
}

void StunBirds::on_draw(CanvasCommandList& canvas) {
    for (const Bird& b : birds()) {
        const auto pic = PICTURES[static_cast<std::size_t>(b.picture)];
        const TextureHandle t = UiPictures::texture(pic);
        if (!t.valid()) continue;
        const Image& img = UiPictures::image(pic);
        TextureDrawOptions o;
        o.filter = TextureFilter::NEAREST;
        o.flip_h = b.mirrored;
        // Mirrored about the vertical line through the bird's x.
        const float w = static_cast<float>(img.width());
        // Mirroring happens within a 40-pixel box: a 32-pixel picture at -20 starts at -12
        // instead.
        const float left = b.mirrored ? b.top_left.x + 40 - w : b.top_left.x;
        canvas.draw_texture_rect(t, Rect2{left, b.top_left.y, w, static_cast<float>(img.height())}, o);
    }
}

}  // namespace qel
