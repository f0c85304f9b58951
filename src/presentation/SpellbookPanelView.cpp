/*
 * Lays out, draws and handles input for the row of spell buttons, while the panel keeps the
 * spells, the selection and the charges. Drawing and hit testing both take their rectangles from
 * _button(), so what is clicked matches what is seen. Keys reach the panel through handle_key(),
 * which passes on a slot index.
 */
#include "presentation/SpellbookPanelView.h"

#include <algorithm>
#include <cstdio>

#include "core/Spell.h"
#include "match/SpellbookPanel.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/input/Key.h"
#include "platform/ui/StyleBoxFlat.h"
#include "ui/UiKit.h"
#include "ui/UiPictures.h"

namespace qel {

// Slots follow the keyboard's digit row: 1 to 9 give slots 0 to 8, and 0 gives slot 9. Other keys
// give -1.
int SpellbookPanelView::slot_for_key(const KeyInput& key) {
    for (int d = 0; d <= 9; ++d)
        if (key.key == Key::layout_char(static_cast<char32_t>(U'0' + d))) return d == 0 ? 9 : d - 1;
    return -1;
}

bool SpellbookPanelView::handle_key(SpellbookPanel& panel, bool visible, InputEvent& event) {
    const KeyInput* k = event.as_key();
    // Echoes are ignored so that holding a key down presses the button once.
    if (!visible || !k || !k->pressed || k->echo || event.is_consumed()) return false;
    const int slot = slot_for_key(*k);
    // A digit without a spell, such as 7 with five spells, leaves the event unconsumed for other
    // handlers.
    if (slot < 0 || slot >= static_cast<int>(panel.spells.size())) return false;
    panel._on_button_pressed(slot);
    event.consume();
    return true;
}

std::string SpellbookPanelView::tooltip(const Spell& spell, int charges) {
    // A negative count adds no line at all, while zero is spelled out.
    std::string line;
    if (charges > 0) line = "\nCharges: " + std::to_string(charges);
    else if (charges == 0) line = "\nNo charges remaining";
    return spell.spell_name + " (" + std::string(spell.get_type_name()) + " " + std::string(spell.get_category_name()) +
           ")\n" + spell.description + line;
}

Rect2 SpellbookPanelView::_button(const SpellbookPanel& panel, Rect2 area, int slot) {
    const float n = static_cast<float>(panel.spells.size());
    // Three spells take three buttons and two gaps; the max keeps an empty row from counting a
    // negative gap. The row is centred in the area and ends 6 above its bottom edge.
    const float row = n * BUTTON + std::max(0.0f, n - 1) * GAP;
    const float x0 = area.position.x + (area.size.x - row) / 2.0f;
    return Rect2{x0 + static_cast<float>(slot) * (BUTTON + GAP), area.position.y + area.size.y - 6 - BUTTON, BUTTON,
                 BUTTON};
}

// Gaps between buttons belong to no slot and give -1.
int SpellbookPanelView::hit(const SpellbookPanel& panel, Rect2 area, Vector2 at) {
    for (int i = 0; i < static_cast<int>(panel.spells.size()); ++i)
        if (_button(panel, area, i).contains(at)) return i;
    return -1;
}

namespace {

void rounded(CanvasCommandList& c, Rect2 r, Color fill, Color border, float width, float radius) {
    StyleBoxFlat box;
    box.bg_color = fill;
    box.border_color = border;
    box.set_border_width_all(width);
    box.set_corner_radius_all(radius);
    box.draw(c, r);
}

}  // namespace

void SpellbookPanelView::_draw_picture(CanvasCommandList& c, const Spell& spell, Rect2 button) {
    // The icon; without one the shot's picture, cut to its sheet region when it has one.
    const bool icon = !spell.icon.empty();
    const std::string& path = icon ? spell.icon.path : spell.projectile_texture.path;
    if (path.empty()) return;
    const TextureRegistry& textures = TextureRegistry::shared();
    const TextureHandle t = UiPictures::texture(path);
    if (!textures.is_valid(t)) return;
    // The region describes the shot's sheet, so it is not applied to an icon.
    const bool region = !icon && spell.use_sprite_sheet_region;
    const SpellRect& cut = spell.sprite_sheet_region;
    const Rect2 source =
        region ? Rect2{cut.x, cut.y, cut.w, cut.h}
               : Rect2{0, 0, static_cast<float>(textures.width(t)), static_cast<float>(textures.height(t))};
    // Stops zero, negative and NaN sizes before the divisions below.
    if (!(source.size.x > 0) || !(source.size.y > 0)) return;
    // Centred and scaled to the button, keeping its shape.
    const float k = std::min(button.size.x / source.size.x, button.size.y / source.size.y);
    // The smaller ratio wins, so the picture fits both ways: an 80 by 20 source in a 40 by 40
    // button gets k = 0.5, is drawn 40 by 10 and starts 15 below the button's top.
    const Vector2 size{source.size.x * k, source.size.y * k};
    const Rect2 at{button.position + (button.size - size) / 2.0f, size};
    c.draw_texture_rect_region(t, at, source);
}

void SpellbookPanelView::draw(CanvasCommandList& c, const SpellbookPanel& panel, Rect2 area, int hover) {
    if (panel.spells.empty()) return;
    const Rect2 first = _button(panel, area, 0);
    const Rect2 last = _button(panel, area, static_cast<int>(panel.spells.size()) - 1);
    // The backing reaches 8 past the row on the left and right and 6 above and below, hence the 16
    // and 12 in its size.
    rounded(c,
            Rect2{first.position.x - 8, first.position.y - 6, last.position.x + last.size.x - first.position.x + 16,
                  BUTTON + 12},
            Color(0.08f, 0.08f, 0.12f, 0.85f), Color(0, 0, 0, 0), 0.0f, 6.0f);
    for (int i = 0; i < static_cast<int>(panel.spells.size()); ++i) {
        const Spell* sp = panel.spells[static_cast<size_t>(i)].get();
        // A null spell leaves its place blank; the others don't shift, because positions go by
        // index.
        if (!sp) continue;
        const Rect2 r = _button(panel, area, i);
        const SpellColour tc = sp->get_type_color();
        const Color type(tc.r, tc.g, tc.b);
        const bool picked = i == panel.selected_index;
        const bool hovered = i == hover;
        Color fill = hovered ? Color(0.25f, 0.25f, 0.3f, 0.95f) : Color(0.15f, 0.15f, 0.2f, 0.9f);
        Color border = hovered ? type : UiKit::darken(type, 0.3f);
        float width = 2.0f;
        // Selection is applied after hover and replaces its colours, so a picked button looks the
        // same under the pointer.
        if (picked) {
            fill = UiKit::darken(type, 0.4f);
            border = UiKit::lighten(type, 0.3f);
            width = 3.0f;
        }
        rounded(c, r, fill, border, width, 4.0f);
        _draw_picture(c, *sp, r);
        // A slot beyond the charges list reads as -1, which draws no veil. Only an exact 0 does,
        // and it comes after the picture so that it greys the icon too.
        const int left =
            i < static_cast<int>(panel.charges_remaining.size()) ? panel.charges_remaining[static_cast<size_t>(i)] : -1;
        if (left == 0) rounded(c, r, Color(0.4f, 0.4f, 0.4f, 0.7f), Color(0, 0, 0, 0), 0.0f, 4.0f);
    }
}

}  // namespace qel
