/*
 * Supplies the spellbook's text sizes, its shared glow texture and a cache of rounded boxes. Sizes
 * and glow are static and need no object, while the boxes belong to each SpellbookArt.
 */
#include "progression/SpellbookArt.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gfx/TextureRegistry.h"
#include "platform/ui/StyleBoxFlat.h"

namespace qel {

namespace {

uint32_t packed(Color c) {
    uint8_t b[4];
    c.to_rgba8(b);
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

}  // namespace

double SpellbookArt::scaled_size(double size, double text_scale, bool display) {
    if (display) return size;
    return size * std::min(std::max(text_scale, 0.0), TEXT_SCALE_CAP);
}

// With size 16 and scale 1.3 the start is 20.8, and steps of 0.5 end at 16.3 at the latest, since
// 15.8 would fall below the design size. Text may still be too wide then.
double SpellbookArt::fitted_size(double size, double text_scale, bool display, double max_width,
                                 const std::function<double(double)>& width) {
    double s = scaled_size(size, text_scale, display);
    if (max_width <= 0 || !width) return s;
    while (s - SHRINK_STEP >= size && width(s) > max_width) s -= SHRINK_STEP;
    return s;
}

Image SpellbookArt::glow_image() {
    Image out(GLOW_SIDE, GLOW_SIDE);
    const double half = GLOW_SIDE / 2.0;
    for (int y = 0; y < GLOW_SIDE; ++y)
        for (int x = 0; x < GLOW_SIDE; ++x) {
            // Measured from pixel centres, so the glow is symmetric; corners lie beyond distance 1
            // and clamp to clear.
            const double d = std::hypot(x + 0.5 - half, y + 0.5 - half) / half;
            const double a = GLOW_CENTRE_ALPHA * std::clamp(1.0 - d, 0.0, 1.0);
            out.set_pixel(x, y, Color8{255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
        }
    return out;
}

TextureHandle SpellbookArt::glow() {
    static TextureHandle made;
    // Checked on every call, so the picture is made again if the registry no longer knows the
    // handle.
    if (!TextureRegistry::shared().is_valid(made)) made = TextureRegistry::shared().create(glow_image());
    return made;
}

StyleBoxRef SpellbookArt::box(Color fill, int radius, Color edge, float edge_width) {
    // Edge widths are keyed in quarter pixels: 1.5 and 1.6 both give 6 and share whichever box was
    // made first.
    const Key key{packed(fill), radius, packed(edge), static_cast<int>(std::lround(edge_width * 4))};
    auto it = _boxes.find(key);
    if (it != _boxes.end()) return it->second;
    // Fading looks come in many alphas; a look never seen again is dropped.
    if (_boxes.size() >= MAX_BOXES) _boxes.clear();
    auto b = std::make_shared<StyleBoxFlat>();
    b->bg_color = fill;
    b->set_corner_radius_all(static_cast<float>(radius));
    b->border_color = edge;
    b->set_border_width_all(edge_width);
    b->corner_detail = std::clamp(radius / 2, 3, 8);
    StyleBoxRef ref = b;
    _boxes.emplace(key, ref);
    return ref;
}

}  // namespace qel
