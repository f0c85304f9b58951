/*
 * Draws circles into images with integer arithmetic and turns them into two nested sprites. The
 * fill makes the white disc; the glow starts from that disc and rewrites its alpha so it fades
 * towards the rim. The builder registers both pictures under keys holding the diameter, then tints
 * the sprites, which centre whatever picture they hold on their node.
 */
#include "presentation/BubbleUtil.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ui/UiPictures.h"

namespace qel {

BubbleSprite::BubbleSprite(std::string name, TextureHandle texture, int size)
    : Node2D(std::move(name)), _texture(texture), _size(size) {}

void BubbleSprite::on_draw(CanvasCommandList& canvas) {
    // A sprite built for a refused diameter has no valid texture and draws nothing, yet still
    // works as a node.
    if (!_texture.valid()) return;
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    const float h = _size / 2.0f;
    canvas.draw_texture_rect(_texture, Rect2{-h, -h, static_cast<float>(_size), static_cast<float>(_size)}, o);
}

void BubbleUtil::fill_circle_de_i(Image& img, int cx, int cy, int r, Color8 color) {
    // A negative radius counts as its absolute value, and radius 0 is a single pixel.
    r = std::abs(r);
    if (r == 0) {
        if (img.in_bounds(cx, cy)) img.set_pixel(cx, cy, color);
        return;
    }
    // Widened before multiplying, so the square of a large radius does not overflow int.
    const std::int64_t rr = static_cast<std::int64_t>(r) * r;
    const int top = std::max(0, cy - r), bottom = std::min(img.height() - 1, cy + r);
    // k only grows toward the centre row and only shrinks after it, so each
    // row starts from the previous row's k. k2 = k * k is kept by additions.
    std::int64_t k = 0, k2 = 0;
    bool started = false;
    for (int row = cy - r; row <= cy + r; ++row) {
        const std::int64_t v = std::abs(row - cy);
        const std::int64_t vv = v * v;
        // A half-width fits if either half-step test stays within r * r. With r = 2 the rows at
        // distance 2, 1, 0 get k = 1, 2, 2, so they are 3, 5 and 5 pixels wide.
        auto fits = [&](std::int64_t kk, std::int64_t kk2) { return vv - v + kk2 <= rr || vv + kk2 - kk <= rr; };
        if (!started) started = true;
        while (fits(k + 1, k2 + 2 * k + 1)) {
            k2 += 2 * k + 1;
            ++k;
        }
        while (k > 0 && !fits(k, k2)) {
            k2 -= 2 * k - 1;
            --k;
        }
        // Rows outside the picture are skipped only after k is updated, because the next row
        // continues from it.
        if (row < top || row > bottom) continue;
        const std::int64_t from = std::max<std::int64_t>(0, cx - k), to = std::min<std::int64_t>(img.width() - 1, cx + k);
        for (std::int64_t x = from; x <= to; ++x) img.set_pixel(static_cast<int>(x), row, color);
    }
}

Image BubbleUtil::disc_image(int d) {
    if (d <= 0 || d > MAX_DIAMETER) return {};
    Image img(d, d);
    // For an even diameter the circle reaches one pixel past the right and bottom edges and is
    // clipped: d = 4 spans 0 to 4 in a picture ending at 3.
    fill_circle_de_i(img, d / 2, d / 2, d / 2, Color8{255, 255, 255, 255});
    return img;
}

Image BubbleUtil::glow_image(int d) {
    Image img = disc_image(d);
    if (img.empty()) return img;
    const int c = d / 2;
    // Diameter 1 has c = 0; dividing by 1 instead avoids 0 / 0 and leaves its one pixel opaque.
    const double c2 = c == 0 ? 1.0 : static_cast<double>(c) * c;
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            if (img.get_pixel(x, y).a == 0) continue;
            // Alpha falls with the squared distance: for d = 4 it is 255 at the centre and 191 one
            // pixel away. Disc pixels can lie slightly beyond c, so negative results are raised to
            // 0.
            const double a = std::max(0.0, 1.0 - ((x - c) * (x - c) + (y - c) * (y - c)) / c2);
            img.set_pixel(x, y, Color8{255, 255, 255, static_cast<std::uint8_t>(a * 255.0 + 0.5)});
        }
    return img;
}

std::unique_ptr<BubbleSprite> BubbleUtil::build_bubble_sprites(int d) {
    TextureHandle disc, glow;
    if (d > 0 && d <= MAX_DIAMETER) {
        disc = UiPictures::keyed("disc|" + std::to_string(d), disc_image(d));
        glow = UiPictures::keyed("glow|" + std::to_string(d), glow_image(d));
    }
    auto sprite = std::make_unique<BubbleSprite>("Bubble", disc, std::max(d, 0));
    sprite->set_self_modulate(Color(1, 1, 1, DISC_ALPHA));
    // The parent takes ownership of the glow; g is a borrowed pointer used to finish setting it
    // up.
    auto* g = sprite->add(std::make_unique<BubbleSprite>("Glow", glow, std::max(d, 0)));
    g->set_self_modulate(Color(1, 1, 1, GLOW_PEAK));
    g->set_blend_mode(BlendMode::ADD);
    return sprite;
}

}  // namespace qel
