/*
 * Paints menu frames and wraps them as nine-slice boxes. A box method builds a key from its
 * parameters and asks cached for the texture, which runs the matching paint method on a miss. The
 * rounded painters pass a shade callback to paint_rounded, which calls it with a sample's position
 * and signed distance to the outline, negative inside; the classic frame is assembled from picture
 * pieces and the rings are set pixel by pixel. Slice margins are worked out separately in the box
 * methods and the painters, so a change to one must be made in the other.
 */
#include "ui/UiFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageResampler.h"
#include "platform/log/Log.h"
#include "ui/UiColour.h"
#include "ui/UiKit.h"
#include "ui/UiPictures.h"

namespace qel {
namespace {

using Shade = std::function<Color(double px, double py, double d)>;

// Textures hold only for the interface colour named in painted_for. Pieces depend on path and tint
// alone, so they outlive a colour change, and map nodes do not move, so references to them survive
// later insertions.
struct PictureCache {
    std::string painted_for;
    std::map<std::string, TextureHandle, std::less<>> textures;
    std::map<std::string, Image, std::less<>> pieces;  // by piece and tint name; never cleared
};

PictureCache& cache() {
    static PictureCache c;
    return c;
}

Color8 to8(Color c) {
    uint8_t b[4];
    c.to_rgba8(b);
    return {b[0], b[1], b[2], b[3]};
}

Color from8(Color8 c) { return Color::from_rgba8(c.r, c.g, c.b, c.a); }

// Keys use the 8-bit colour, so fills that differ by less than one step share a picture.
std::string colour_key(Color c) {
    const Color8 b = to8(c);
    char out[16];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x", b.r, b.g, b.b, b.a);
    return out;
}

Color gold(double t) {
    return UiColour::blend(UiFrames::GOLD_HI, UiFrames::GOLD_LO, static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

// 0.5 y / m above the margin, 0.5 + 0.5 (y - (h - m)) / m below the far
// margin, 0.5 between: the stretched middle band has one shade.
double ramp(double y, double h, double m) {
    // With h = 48 and m = 20, y = 10 gives 0.25 and y = 38 gives 0.75.
    if (y < m) return 0.5 * y / m;
    if (y > h - m) return 0.5 + 0.5 * (y - (h - m)) / m;
    return 0.5;
}

Image paint_rounded(int w, int h, double r, const Shade& shade) {
    const int ss = UiFrames::SS;
    const UiThemeEntry* theme = UiLookTables::theme(UiKit::ui_theme());
    Image big(w * ss, h * ss);
    for (int y = 0; y < h * ss; ++y) {
        for (int x = 0; x < w * ss; ++x) {
            // Sample centres in units of the final picture: with SS = 3 the first pixel is sampled
            // at 1/6, 1/2 and 5/6. Shade callbacks can therefore state widths in final pixels.
            const double px = (x + 0.5) / ss, py = (y + 0.5) / ss;
            const double d = UiFrames::rounded_distance(px, py, w, h, r);
            if (d > 0.5) continue;
            Color c = UiKit::tint_with(theme, shade(px, py, d));
            // Coverage falls over one pixel centred on the outline: d = -0.5 keeps full alpha, 0
            // keeps half and 0.5 none.
            if (d > -0.5) c.a *= static_cast<float>(std::clamp(0.5 - d, 0.0, 1.0));
            big.set_pixel(x, y, to8(c));
        }
    }
    return ImageResampler::resize(big, w, h, Interpolation::LANCZOS);
}

// The sign picks the direction: 0.12 moves the colour 12% toward white, -0.1 multiplies it by 0.9.
Color lift(Color c, float amount) {
    if (amount > 0.0f) return UiColour::lighten(c, amount);
    if (amount < 0.0f) return UiColour::darken(c, -amount);
    return c;
}

UiFrames::Box make_box(TextureHandle texture, float margin, float content_x, float content_y) {
    auto box = std::make_shared<StyleBoxTexture>();
    box->texture = texture;
    box->set_slice(margin, margin, margin, margin);
    box->set_content_margins(content_x, content_y, content_x, content_y);
    return box;
}

// The cached texture of a key, painted on first request under the colour in
// force; the table is emptied when that colour changes.
TextureHandle cached(const std::string& key, const std::function<Image()>& paint) {
    auto& c = cache();
    const std::string theme = UiKit::ui_theme();
    if (theme != c.painted_for) {
        c.textures.clear();
        c.painted_for = theme;
    }
    if (auto it = c.textures.find(key); it != c.textures.end()) return it->second;
    const Image img = paint();
    TextureHandle t;
    // An empty picture leaves the default handle, which is stored as well. A failed paint is thus
    // not repeated until the colour changes or the cache is cleared.
    if (!img.empty()) t = TextureRegistry::shared().create(img);
    c.textures.emplace(key, t);
    return t;
}

bool known_state(std::string_view s) {
    return s == "normal" || s == "hover" || s == "pressed" || s == "disabled";
}

}  // namespace

// Points into the constant table, so the result stays valid. "gold" and "rounded" are styles
// without a palette and give null.
const FrameTint* UiFrames::find_tint(std::string_view key) {
    for (const auto& t : TINTS)
        if (t.key == key) return &t;
    return nullptr;
}

// The environment variable wins if it names a known style; any other value is ignored. Next comes
// the frame tint of the current theme, then STYLE when there is no theme entry. Nothing is
// remembered, so a change shows on the next call.
std::string UiFrames::style() {
    if (const char* env = std::getenv(ENV)) {
        const std::string_view v = env;
        if (v == "gold" || v == "rounded" || find_tint(v)) return std::string(v);
    }
    const UiThemeEntry* t = UiLookTables::theme(UiKit::ui_theme());
    return t ? std::string(t->frame_tint) : std::string(STYLE);
}

bool UiFrames::squared() { return style() != "rounded"; }

// Squared styles cap the corner: radius(14) is 4 for them and 14 for "rounded".
int UiFrames::radius(int r) { return squared() ? std::min(r, 4) : r; }

// qx and qy are measured from the centre of the nearest corner circle. Where both are positive the
// hypot term follows the arc; elsewhere the larger one gives the distance to a straight side. For
// a 48 px square with r = 14, the centre has q = -10 twice and yields -10 - 14 = -24, while the
// corner point 0,0 yields 19.8 - 14 = 5.8, outside.
double UiFrames::rounded_distance(double px, double py, double w, double h, double r) {
    const double cx = w / 2.0, cy = h / 2.0;
    const double qx = std::abs(px - cx) - cx + r;
    const double qy = std::abs(py - cy) - cy + r;
    return std::min(std::max(qx, qy), 0.0) + std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) - r;
}

Image UiFrames::paint_panel(Color fill, int radius) {
    // Radius 14 gives m = 20 and side = 48, so 8 px remain between the margins to be stretched.
    // panel() repeats this formula for its slice.
    const int m = std::max(radius, 10) + 6;
    const int side = 2 * m + 8;
    // Nearly transparent fills take a thin white line instead of the gold band, and get no inner
    // shadow or corner diamonds.
    const bool tile = fill.a < 0.3f;
    const bool ornate = !tile && radius >= 12;
    // Radius 14 gives 5.48, close to where an arc set two pixels in from the outline crosses the
    // diagonal (5.51).
    const double k = (radius - 2) * 0.29 + 2.0;
    const double centres[4][2] = {{k, k}, {side - k, k}, {k, side - k}, {side - k, side - k}};
    return paint_rounded(side, side, radius, [&](double px, double py, double d) -> Color {
        const double t = ramp(py, side, m);
        // The tests run from the outline inward and the first match returns: edge colour to a
        // depth of 1.25, then gold to 3, or the white line to 2.25 on a tile. Their order matters,
        // since each tests only its inner limit.
        if (d > -1.25) return EDGE;
        if (!tile && d > -3.0) return gold(0.9 * t).with_alpha(1.0f);
        if (tile && d > -2.25) return UiColour::over(Color{1, 1, 1, 0.16f}, EDGE);
        // The top is lightened by 10% and the bottom darkened by 12%; the middle band gets half of
        // both.
        Color c = UiColour::darken(UiColour::lighten(fill, static_cast<float>(0.1 * (1.0 - t))), static_cast<float>(0.12 * t));
        c.a = fill.a;
        if (!tile) {
            // Depth below the gold band: the shadow starts at 0.28 there and is gone 3 px further
            // in.
            const double inner = -d - 3.0;
            if (inner < 3.0) c = UiColour::over(Color{0, 0, 0, static_cast<float>(0.28 * (1.0 - inner / 3.0))}, c);
            if (d > -6.5 && d < -5.5) c = UiColour::over(GOLD_HI.with_alpha(0.16f), c);
        }
        if (ornate) {
            for (const auto& ctr : centres) {
                const double manhattan = std::abs(px - ctr[0]) + std::abs(py - ctr[1]);
                // The diamonds are centred about 2 px deep, inside the gold band that has already
                // returned. Only their inward part is seen, bounded by an edge-coloured outline.
                if (manhattan < 3.6) return UiColour::over(gold(0.15 + 0.5 * ((py - ctr[1]) + 3.0) / 6.0), c);
                if (manhattan < 5.0) return UiColour::over(EDGE, c);
            }
        }
        return c;
    });
}

Image UiFrames::paint_button(bool is_gold, std::string_view state, int radius) {
    // button() uses the same margin for its slice; radius 12 gives m = 16 and side = 40.
    const int m = radius + 4;
    const int side = 2 * m + 8;
    const bool hover = state == "hover", pressed = state == "pressed", disabled = state == "disabled";
    const float dim = disabled ? 0.5f : 1.0f;
    return paint_rounded(side, side, radius, [&](double, double py, double d) -> Color {
        const double t = ramp(py, side, m);
        const float tf = static_cast<float>(t);
        if (d > -1.25) return EDGE.with_alpha(EDGE.a * dim);
        if (is_gold) {
            const float amount = hover ? 0.12f : pressed ? -0.1f : 0.0f;
            if (d > -2.5) return lift(UiColour::blend({1.0f, 0.95f, 0.78f}, {0.62f, 0.36f, 0.08f}, tf), amount);
            Color body = lift(UiColour::blend({1.0f, 0.86f, 0.47f}, {0.86f, 0.55f, 0.15f}, tf), amount);
            if (disabled) {
                // Disabled gold keeps 30% of its colour against 70% grey of equal luminance, is
                // then darkened, and turns translucent.
                const float g = static_cast<float>(UiColour::luminance(body));
                body = UiColour::darken(UiColour::blend({g, g, g, 1.0f}, body, 0.3f), 0.35f).with_alpha(0.55f);
            }
            // The gloss ends at t = 0.46, short of the middle band's 0.5, so it stays in the top
            // margin and does not stretch with the button. The darker foot from 0.82 likewise
            // stays in the bottom margin.
            if (!pressed && t < 0.46) body = UiColour::over(Color{1, 1, 1, static_cast<float>(0.22 * (1.0 - t / 0.46))}, body);
            if (t > 0.82) body = UiColour::darken(body, 0.12f);
            return body;
        }
        const float rim_alpha = hover ? 1.0f : pressed ? 0.9f : disabled ? 0.2f : 0.8f;
        if (d > -2.25) return UiColour::over(gold(t).with_alpha(rim_alpha), EDGE);
        Color body = UiColour::blend({0.36f, 0.2f, 0.52f}, {0.18f, 0.09f, 0.29f}, tf);
        if (hover) body = UiColour::lighten(body, 0.12f);
        if (disabled) body = {0.16f, 0.12f, 0.2f};
        // Gives 0.92 on hover, 1.0 when pressed and 0.86 otherwise. It has to follow the disabled
        // colour, which replaces the whole body, alpha included.
        body.a = 0.8f + (hover ? 0.12f : pressed ? 0.2f : 0.06f);
        if (pressed) body = UiColour::over(GOLD_HI.with_alpha(0.12f), body);
        if (!pressed && t < 0.45) body = UiColour::over(Color{1, 1, 1, static_cast<float>(0.07 * (1.0 - t / 0.45))}, body);
        return body;
    });
}

Image UiFrames::paint_field(bool focused, int radius) {
    const int m = radius + 4;
    const int side = 2 * m + 8;
    return paint_rounded(side, side, radius, [&](double, double py, double d) -> Color {
        if (d > -1.25) return EDGE;
        if (d > -2.25) return focused ? gold(0.6 * py / side) : Color{1, 1, 1, 0.14f};
        Color c{0.035f, 0.015f, 0.07f, 0.94f};
        // Measured from the top only, so the field looks sunken: the shadow runs from 0.45 at y =
        // 2.25 to nothing at 9.25, within the 12 px margin of radius 8.
        const double f = py - 2.25;
        if (f < 7.0) c = UiColour::over(Color{0, 0, 0, static_cast<float>(0.45 * (1.0 - f / 7.0))}, c);
        return c;
    });
}

// The reference points into the cache and lasts until clear_cache, which lets paint_framed hold
// three pieces at once. An unknown tint shares the "gold" entry, whose pixels are left as loaded.
// An empty picture is cached too.
const Image& UiFrames::piece(const char* content_path, std::string_view tint) {
    auto& c = cache();
    const FrameTint* palette = find_tint(tint);
    const std::string key = std::string(content_path) + "|" + (palette ? std::string(tint) : std::string("gold"));
    if (auto it = c.pieces.find(key); it != c.pieces.end()) return it->second;
    Image img = UiPictures::image(content_path);
    if (palette && !img.empty()) {
        const Color dark = from8(palette->dark), mid = from8(palette->mid), light = from8(palette->light);
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const Color8 p = img.get_pixel(x, y);
                if (p.a == 0) continue;
                // Brightness picks the place on a dark, mid, light scale. The factor 1.15 makes
                // luminance of about 0.87 and up reach full light; l = 0.25 lands halfway from
                // dark to mid.
                const double l = std::clamp(1.15 * UiColour::luminance(from8(p)), 0.0, 1.0);
                Color out = l < 0.5 ? UiColour::blend(dark, mid, static_cast<float>(2.0 * l))
                                    : UiColour::blend(mid, light, static_cast<float>(2.0 * (l - 0.5)));
                Color8 o = to8(out);
                // The original alpha goes back in, so recolouring leaves the outline of the piece
                // intact.
                o.a = p.a;
                img.set_pixel(x, y, o);
            }
        }
    }
    return c.pieces.emplace(key, std::move(img)).first->second;
}

Image UiFrames::paint_framed(Color fill, std::string_view tint) {
    const Image& corner = piece(PIECE_CORNER, tint);
    const Image& h = piece(PIECE_H, tint);
    const Image& v = piece(PIECE_V, tint);
    if (corner.empty() || h.empty() || v.empty()) {
        Log::warn("UI ", "classic frame pieces are missing");
        return {};
    }
    const int c = corner.width();
    const int thick = h.height();
    const int side = 2 * c + 4;
    // Guards the reads and writes below: the sampled column and row must exist, frame_v must be as
    // wide as frame_h is thick because one k loop bound serves both, and corners and edges must
    // fit the picture.
    if (h.width() <= PIECE_SAMPLE || v.height() <= PIECE_SAMPLE || v.width() < thick || corner.height() > side ||
        2 * thick > side) {
        Log::warn("UI ", "classic frame pieces are too small");
        return {};
    }
    Image out(side, side);
    out.fill_rect({2, 2, side - 4, side - 4}, to8(UiKit::tint(fill)));
    for (int x = 0; x < side; ++x) {
        for (int k = 0; k < thick; ++k) {
            const Color8 p = h.get_pixel(PIECE_SAMPLE, k);
            out.set_pixel(x, k, p);
            // The far edge is mirrored, so row 0 of the piece faces outward on both sides.
            out.set_pixel(x, side - 1 - k, p);
        }
    }
    for (int y = 0; y < side; ++y) {
        for (int k = 0; k < thick; ++k) {
            const Color8 p = v.get_pixel(k, PIECE_SAMPLE);
            out.set_pixel(k, y, p);
            out.set_pixel(side - 1 - k, y, p);
        }
    }
    // Corners come last because the edge strips run the full side and cross beneath them. One
    // picture serves all four by flipping, and the last flip_x acts on the already flipped
    // bottom-left copy.
    Image flipped = corner;
    out.blend_rect(flipped, flipped.rect(), 0, 0);
    flipped.flip_x();
    out.blend_rect(flipped, flipped.rect(), side - corner.width(), 0);
    flipped = corner;
    flipped.flip_y();
    out.blend_rect(flipped, flipped.rect(), 0, side - corner.height());
    flipped.flip_x();
    out.blend_rect(flipped, flipped.rect(), side - corner.width(), side - corner.height());
    return out;
}

Image UiFrames::paint_rings(Color fill) {
    const std::string s = style();
    // "rounded" has no palette, so it borrows the one of STYLE. "gold" finds none below and keeps
    // TIP_RINGS.
    const std::string name = s == "rounded" ? std::string(STYLE) : s;
    std::array<Color8, 4> ring = TIP_RINGS;
    if (const FrameTint* t = find_tint(name)) {
        const Color mid = from8(t->mid);
        ring = {t->dark, to8(UiColour::blend(mid, from8(t->light), 0.35f)), to8(UiColour::darken(mid, 0.2f)), t->dark};
    }
    Image out(12, 12, to8(UiKit::tint(fill)));
    for (int k = 0; k < 4; ++k) {
        // Rings go from the inside out: k = 0 spans 3 to 8 and k = 3 spans 0 to 11. That leaves a
        // 4 px square of fill, and four rings match the slice of 4 in rings().
        const int lo = 3 - k, hi = 8 + k;
        for (int i = lo; i <= hi; ++i) {
            out.set_pixel(i, lo, ring[static_cast<size_t>(k)]);
            out.set_pixel(i, hi, ring[static_cast<size_t>(k)]);
            out.set_pixel(lo, i, ring[static_cast<size_t>(k)]);
            out.set_pixel(hi, i, ring[static_cast<size_t>(k)]);
        }
    }
    return out;
}

UiFrames::Box UiFrames::panel(Color fill, int r) {
    // Bounds the picture size: the limit of 256 means a side of 532, painted at three times that.
    r = std::clamp(r, 0, 256);
    const int m = std::max(r, 10) + 6;
    const TextureHandle t = cached("panel:" + colour_key(fill) + ":" + std::to_string(r), [&] { return paint_panel(fill, r); });
    return make_box(t, static_cast<float>(m), 20, 16);
}

UiFrames::Box UiFrames::button(bool is_gold, std::string_view state, int r) {
    r = std::clamp(r, 0, 256);
    if (!known_state(state)) {
        Log::warn("UI ", "unknown button state; drawing it as normal");
        // Replaced before the key is built, so unknown names share the normal picture rather than
        // adding entries.
        state = "normal";
    }
    const int m = r + 4;
    const std::string key = std::string("button:") + (is_gold ? "gold:" : "ghost:") + std::string(state) + ":" + std::to_string(r);
    const TextureHandle t = cached(key, [&] { return paint_button(is_gold, state, r); });
    return make_box(t, static_cast<float>(m), 28, 8);
}

UiFrames::Box UiFrames::field(bool focused, int r) {
    r = std::clamp(r, 0, 256);
    const int m = r + 4;
    const TextureHandle t = cached(std::string("field:") + (focused ? "1:" : "0:") + std::to_string(r),
                                   [&] { return paint_field(focused, r); });
    return make_box(t, static_cast<float>(m), 12, 0);
}

UiFrames::Box UiFrames::framed(Color fill, std::string_view tint) {
    // Used for the key only. paint_framed tints the fill itself, so handing it this colour would
    // tint twice.
    const Color tinted = UiKit::tint(fill);
    const TextureHandle t = cached("framed:" + colour_key(tinted) + ":" + std::string(tint),
                                   [&] { return paint_framed(fill, tint); });
    // Falls back to a plain panel when the pieces could not be used.
    if (!t.valid()) return panel(fill, radius(14));
    const int c = piece(PIECE_CORNER, tint).width();
    return make_box(t, static_cast<float>(c), 22, 18);
}

UiFrames::Box UiFrames::rings(Color fill, int pad_x, int pad_y) {
    const Color tinted = UiKit::tint(fill);
    // The style is part of the key because the environment variable can change it while the
    // interface colour stays the same.
    const TextureHandle t = cached("rings:" + colour_key(tinted) + ":" + style(), [&] { return paint_rings(fill); });
    auto box = make_box(t, 4, static_cast<float>(4 + pad_x), static_cast<float>(4 + pad_y));
    // Keeps the one-pixel rings sharp. make_box returns a new box each time, so other boxes are
    // unaffected.
    box->filter = TextureFilter::NEAREST;
    return box;
}

// Failed paints are counted, since they hold an entry too; cached_pixels adds nothing for a handle
// without pixels.
std::size_t UiFrames::cached_pictures() { return cache().textures.size(); }

std::size_t UiFrames::cached_pixels() {
    std::size_t n = 0;
    for (const auto& [key, t] : cache().textures)
        if (const Image* img = TextureRegistry::shared().pixels(t)) n += static_cast<std::size_t>(img->width()) * img->height();
    return n;
}

// Ends the references handed out by piece(), so none may be in use across this call.
void UiFrames::clear_cache() {
    cache().textures.clear();
    cache().painted_for.clear();
    cache().pieces.clear();
}

}  // namespace qel
