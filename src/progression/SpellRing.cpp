/*
 * Draws a round spell slot as layered circles and fades out its landing flash. set_spell finds the
 * icon path once and keeps it, so drawing needs no catalogue search; land sets the flash to 1 and
 * on_process runs it down to 0, asking for a redraw at each step. _draw copies the fields into a
 * Look for the static paint, which works from that Look alone and so can draw a ring without a
 * control.
 */
#include "progression/SpellRing.h"

#include <algorithm>

#include "core/Loadout.h"
#include "platform/gfx/CanvasCommandList.h"
#include "ui/UiKit.h"
#include "ui/UiPictures.h"

namespace qel {

void SpellRing::set_spell(int id) {
    spell_id = id;
    unknown = false;
    // A negative id means an empty slot. An id the catalogue lacks leaves the icon path empty, and
    // the ring is then a plain white disc in its rim. held is not touched, so a held ring stays a
    // faint outline until land().
    const SpellPtr s = id >= 0 ? Loadout::by_id(id) : nullptr;
    icon = s ? s->icon.path : std::string();
    queue_redraw();
}

void SpellRing::on_process(double delta) {
    if (flash <= 0.0) return;
    // A step of 0.07 s takes a fifth off, 1.0 to 0.8; the clamp stops a long frame going below
    // zero.
    flash = std::max(0.0, flash - delta / FLASH_SECONDS);
    queue_redraw();
}

void SpellRing::_draw(CanvasCommandList& canvas) {
    paint(canvas, Rect2{{0, 0}, size()}, Look{spell_id, icon, unknown, held, flash});
}

void SpellRing::paint(CanvasCommandList& canvas, Rect2 box, const Look& look, float alpha) {
    // A 44-pixel box gives r = 20, leaving two pixels for the antialiased edge. Boxes of four
    // pixels or less draw nothing.
    const float r = std::min(box.size.x, box.size.y) / 2 - 2;
    if (r <= 0) return;
    const Vector2 c{box.position.x + box.size.x / 2, box.position.y + box.size.y / 2};
    if (look.held || (look.spell_id < 0 && !look.unknown)) {
        canvas.draw_arc(c, r, 0, 6.2832f, 48, Color{1, 1, 1, 0.14f * alpha}, 2, true);
        return;
    }
    if (look.unknown) {
        canvas.draw_circle(c, r, Color{0.2f, 0.14f, 0.3f, 0.9f * alpha}, true, -1, true);
        canvas.draw_arc(c, r, 0, 6.2832f, 48, Color{1, 1, 1, 0.35f * alpha}, 2, true);
        TextStyle style;
        style.size = std::max(8, static_cast<int>(r));
        style.color = Color{1, 1, 1, alpha};
        style.align = TextAlign::CENTER;
        style.max_width = 2 * r;
        canvas.draw_text(UiKit::bold_font(), {c.x - r, c.y + r * 0.35f}, "?", style);
        return;
    }
    // As the flash falls from 1 to 0 the halo widens from r + 2 to r + 8 and fades, so it can
    // reach outside the box.
    if (look.flash > 0.0)
        canvas.draw_circle(c, r + 2 + static_cast<float>(6 * (1 - look.flash)),
                           Color{1.0f, 0.8f, 0.4f, static_cast<float>(0.6 * look.flash) * alpha}, true, -1, true);
    canvas.draw_circle({c.x + 1, c.y + 2}, r + 1, Color{0, 0, 0, 0.3f * alpha}, true, -1, true);
    canvas.draw_circle(c, r, Color{0, 0, 0, alpha}, true, -1, true);
    Color rim = UiKit::element_colour(look.spell_id);
    rim.a = alpha;
    canvas.draw_circle(c, r - 1.2f, rim, true, -1, true);
    const float inner = r - 3.4f;
    canvas.draw_circle(c, inner, Color{1, 1, 1, alpha}, true, -1, true);
    if (!look.icon.empty()) {
        const TextureHandle t = UiPictures::texture(look.icon);
        if (t.valid()) {
            // The square icon's corners reach just past the white disc: r = 20 gives inner 16.6
            // and a side of 24.9.
            const float side = 1.5f * inner;
            TextureDrawOptions o;
            o.modulate = Color{1, 1, 1, alpha};
            canvas.draw_texture_rect(t, Rect2{c.x - side / 2, c.y - side / 2, side, side}, o);
        }
    }
}

}  // namespace qel
