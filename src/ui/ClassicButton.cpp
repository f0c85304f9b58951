/*
 * Paints the bar pixel by pixel into an Image, keeps it as a texture in the shared ClassicBarCache
 * under its width and state, and draws it scaled with the label on top. _draw derives the zoom,
 * then the width in bar pixels, then the key, and turns to the cache only when the key has changed
 * or the texture it holds is no longer valid. The zoom follows the control's height unless
 * set_zoom has fixed one.
 */
#include "ui/ClassicButton.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/FontRegistry.h"
#include "platform/gfx/ShaderMaterial.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/text/FontLibrary.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "platform/ui/StyleBoxEmpty.h"
#include "ui/ClassicBarCache.h"
#include "ui/UiPictures.h"

namespace qel {
namespace {

// An unknown state gets the first look, "on", so the reference returned is always one into the
// static table.
const ClassicButton::StateLook& look(std::string_view state) {
    for (const auto& l : ClassicButton::LOOKS)
        if (l.state == state) return l;
    return ClassicButton::LOOKS[0];
}

// A t of 0 gives a and 1 gives b. The difference is taken as int, so a channel can fall as well as
// rise; the result is opaque whatever alpha came in.
Color8 mix(Color8 a, Color8 b, double t) {
    const auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

void outline(Image& img, int x, int y, int w, int h, int r, Color8 colour) {
    for (int py = y; py < y + h; ++py) {
        for (int px = x; px < x + w; ++px) {
            if (!ClassicButton::inside_rounded(px, py, x, y, w, h, r)) continue;
            // An inside pixel with at least one of its four neighbours outside is edge, which
            // makes the line one pixel thick.
            const bool edge = !ClassicButton::inside_rounded(px - 1, py, x, y, w, h, r) ||
                              !ClassicButton::inside_rounded(px + 1, py, x, y, w, h, r) ||
                              !ClassicButton::inside_rounded(px, py - 1, x, y, w, h, r) ||
                              !ClassicButton::inside_rounded(px, py + 1, x, y, w, h, r);
            if (edge) img.set_pixel(px, py, colour);
        }
    }
}

void gloss(Image& img, int x, int y, int w, int h, int r) {
    for (int py = y; py < y + h; ++py) {
        for (int px = x; px < x + w; ++px) {
            if (!ClassicButton::inside_rounded(px, py, x, y, w, h, r) || !img.in_bounds(px, py)) continue;
            // Mixes in a quarter of white: a channel of 100 becomes 139.
            img.set_pixel(px, py, mix(img.get_pixel(px, py), {255, 255, 255, 255}, 64.0 / 256.0));
        }
    }
}

const Image& star_picture() {
    static const Image stars = UiPictures::image(ClassicButton::STARS);
    return stars;
}

}  // namespace

ClassicButton::ClassicButton(std::string label, int width) : Button(std::move(label), "ClassicButton") {
    set_focus_mode(FocusMode::NONE);
    set_cursor_shape(CursorShape::POINTING_HAND);
    set_flat(true);
    set_custom_minimum_size({static_cast<float>(std::clamp(width, 1, MAX_BAR_W)), static_cast<float>(H)});
    // The label stays in the base Button, where _draw reads it, but the base's own text and boxes
    // are made invisible in every state so they don't show with the painted bar.
    for (const char* c : {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color",
                          "font_focus_color", "font_disabled_color"})
        add_theme_color_override(c, Color::transparent());
    for (const char* b : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
        add_theme_stylebox_override(b, std::make_shared<StyleBoxEmpty>());
    // Hovering and pressing change state() and with it the key, so each needs a redraw.
    button_down.connect(this, [this] { queue_redraw(); });
    button_up.connect(this, [this] { queue_redraw(); });
    mouse_entered.connect(this, [this] { queue_redraw(); });
    mouse_exited.connect(this, [this] { queue_redraw(); });
}

bool ClassicButton::inside_rounded(int px, int py, int x, int y, int w, int h, int r) {
    if (px < x || py < y || px >= x + w || py >= y + h) return false;
    // Finds the nearest point of the rectangle shrunk by r on each side; only near the corners do
    // both distances count. For r = 6 at the origin, pixel (0, 0) gives 72, over the limit of 42,
    // and is outside, while (2, 2) gives 32 and is inside.
    const int nx = std::clamp(px, x + r, x + w - 1 - r);
    const int ny = std::clamp(py, y + r, y + h - 1 - r);
    const int dx = px - nx, dy = py - ny;
    return dx * dx + dy * dy <= r * r + r;
}

FontHandle ClassicButton::font() {
    // Runs once, and a failure is kept too, so a missing font is logged a single time and every
    // later call gets the same invalid handle.
    static const FontHandle f = [] {
        const auto path = UserPaths::resolve(FONT);
        if (path.empty()) {
            Log::warn("UI ", "classic bitmap font ", FONT, " is missing");
            return FontHandle{};
        }
        return FontRegistry::shared().add({FontKind::BITMAP, path.string()});
    }();
    return f;
}

Image ClassicButton::bar(int w, std::string_view state) {
    if (w < 8 || w > MAX_BAR_W) {
        Log::warn("UI ", "no classic bar of width ", w);
        return {};
    }
    const StateLook& l = look(state);
    Image img(w, BAR_H);
    // The gradient fills rows 2 to 29 and leaves the outer two pixels to the outlines. Its last
    // step is 27/28, so the bottom colour is approached but not quite reached.
    for (int r = 0; r < 28; ++r) {
        const Color8 c = mix(l.top, l.bottom, r / 28.0);
        for (int x = 2; x <= w - 3; ++x) img.set_pixel(x, 2 + r, c);
    }
    outline(img, 1, 1, w - 2, 30, 5, {0, 0, 0, 255});
    outline(img, 0, 0, w, 32, 6, {255, 255, 255, 255});
    const Image& stars = star_picture();
    if (!stars.empty()) {
        for (int y = 2; y <= 29; ++y) {
            // Bar rows 2 to 29 take rows 17 to 44 of the star picture, which repeats sideways;
            // rows beyond a shorter picture get no stars.
            const int sy = y + 15;
            if (sy >= stars.height()) continue;
            for (int x = 2; x <= w - 3; ++x) {
                const Color8 s = stars.get_pixel((x - 2) % stars.width(), sy);
                if (s.a == 0) continue;
                Color8 p = img.get_pixel(x, y);
                const auto add = [](uint8_t c, uint8_t a) {
                    // Stars only add light, at an eighth of their strength: a channel of 255 adds
                    // 32, capped at 255.
                    return static_cast<uint8_t>(std::min(255L, c + std::lround(a * 32.0 / 256.0)));
                };
                p = {add(p.r, s.r), add(p.g, s.g), add(p.b, s.b), 255};
                img.set_pixel(x, y, p);
            }
        }
    }
    // The second band lies within the first, so its pixels are lightened twice and the rim once.
    // Coming after the stars, the gloss lightens them as well.
    gloss(img, 4, 3, w - 8, 9, 4);
    gloss(img, 5, 4, w - 10, 7, 3);
    return img;
}

void ClassicButton::set_zoom(float z) {
    // Zero, negative, infinite and NaN zooms all become 0, which means automatic.
    zoom = std::isfinite(z) && z > 0.0f ? z : 0.0f;
    update_minimum_size();
    queue_redraw();
}

float ClassicButton::zoom_in_force() const {
    if (zoom > 0.0f && std::isfinite(zoom)) return zoom;
    // A height of 100 gives 3; anything under 64 gives 1.
    return std::max(1.0f, std::floor(size().y / BAR_H));
}

std::string_view ClassicButton::state() const {
    // Disabled is tested first, so hovering over a disabled button doesn't light it.
    if (is_disabled()) return "off";
    if (is_hovered() || is_held() || is_pressed()) return "lit";
    return "on";
}

int ClassicButton::bar_width() const {
    // Counted in bar pixels: 220 units at zoom 2 make a bar of 110.
    return std::clamp(static_cast<int>(size().x / zoom_in_force()), 0, MAX_BAR_W);
}

Vector2 ClassicButton::bar_offset() const {
    const float z = zoom_in_force();
    // Only the vertical offset is cut to a whole number: height 75 at zoom 2 leaves 11, so the bar
    // starts at 5.
    return {(size().x - bar_width() * z) / 2.0f, std::trunc((size().y - BAR_H * z) / 2.0f)};
}

Vector2 ClassicButton::_minimum_size() const {
    // Uses zoom rather than zoom_in_force, which depends on the very size this minimum helps to
    // decide; automatic counts as 1. The width comes from the custom minimum size.
    return {0.0f, static_cast<float>(BAR_H) * std::max(zoom, 1.0f)};
}

TextureHandle ClassicButton::_texture_for(const std::string& key, int w, std::string_view st) {
    auto& cache = ClassicBarCache::shared();
    TextureHandle t = cache.find(key);
    if (!t.valid()) t = cache.store(key, bar(w, st));
    // "on" and "lit" come together, so the first hover never paints.
    const std::string_view twin = st == "on" ? "lit" : st == "lit" ? "on" : "";
    if (!twin.empty()) {
        const std::string twin_key = std::to_string(w) + ":" + std::string(twin);
        // contains leaves the order of age alone, so an undrawn twin doesn't count as used. The
        // texture in t is among the newest, so storing the twin can't push it out.
        if (!cache.contains(twin_key)) cache.store(twin_key, bar(w, twin));
    }
    return t;
}

void ClassicButton::_draw(CanvasCommandList& canvas) {
    const float z = zoom_in_force();
    const int w = bar_width();
    if (w < 8) return;
    const std::string_view st = state();
    const std::string key = std::to_string(w) + ":" + std::string(st);
    // While the key stays the same the cache isn't asked and the entry grows old, so it can be
    // evicted under a visible button; the validity check then fetches it again.
    if (key != _last_key || !TextureRegistry::shared().is_valid(_last_texture)) {
        _last_texture = _texture_for(key, w, st);
        _last_key = key;
    }
    const bool fractional = z != std::floor(z);
    // _sharp is never cleared, so after one fractional zoom the linear filter stays even at whole
    // zooms.
    if (fractional && !_sharp) {
        _sharp = true;
        ShaderMaterial m;
        m.shader = UiPictures::shader(SHARP_BILINEAR);
        if (m.shader.valid()) set_material(m);
    }
    const Vector2 off = bar_offset();
    // From here to the reset at the end, coordinates are bar pixels, not control units.
    canvas.set_transform(Transform2D::translation(off) * Transform2D::scaling({z, z}));
    TextureDrawOptions opts;
    opts.filter = _sharp ? TextureFilter::LINEAR : TextureFilter::NEAREST;
    canvas.draw_texture_rect(_last_texture, {{0, 0}, {static_cast<float>(w), static_cast<float>(BAR_H)}}, opts);
    const FontHandle f = font();
    if (f.valid() && !text().empty()) {
        const float tw = FontLibrary::shared().line_width(f, FONT_SIZE, text());
        // Whole pixels keep the bitmap font on the bar's grid; a label wider than the bar gives a
        // negative x and overhangs both sides.
        const float x = std::floor((w - tw) / 2.0f);
        TextStyle black;
        black.size = FONT_SIZE;
        black.color = Color::black();
        // Three black copies, shifted right and down, up, and left, go first so that the coloured
        // text covers their middle and leaves a dark rim.
        canvas.draw_text(f, {x + 1, 26}, text(), black);
        canvas.draw_text(f, {x, 24}, text(), black);
        canvas.draw_text(f, {x - 1, 25}, text(), black);
        TextStyle front = black;
        const Color8 lc = look(st).label;
        front.color = Color::from_rgba8(lc.r, lc.g, lc.b);
        canvas.draw_text(f, {x, 25}, text(), front);
    }
    canvas.set_transform(Transform2D{});
}

}  // namespace qel
