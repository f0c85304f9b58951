/*
 * Draws a framed square icon or a taller labelled cell, and passes a left press on to on_press.
 * Whoever owns the tab decides what is open: a press changes nothing here until set_open is
 * called. The setters queue a redraw, and _draw works from the stored state.
 */
#include "progression/WardrobeTab.h"

#include "platform/ui/StyleBoxFlat.h"
#include "platform/ui/UiEvent.h"
#include "ui/UiKit.h"

namespace qel {

WardrobeTab::WardrobeTab(TextureHandle texture, Rect2 region, std::string tooltip)
    : Control("WardrobeTab"), _texture(texture), _region(region) {
    set_custom_minimum_size({SIDE, SIDE});
    set_tooltip_text(std::move(tooltip));
    set_cursor_shape(CursorShape::POINTING_HAND);
}

void WardrobeTab::set_open(bool on) {
    _open = on;
    queue_redraw();
}

// The cell size is also what _minimum_size reports, so the layout has to be told that it changed.
void WardrobeTab::set_labelled(Vector2 cell, float icon, std::string label, Color colour) {
    _cell = cell;
    _icon = icon;
    _label = std::move(label);
    _label_colour = colour;
    set_custom_minimum_size(cell);
    update_minimum_size();
    queue_redraw();
}

bool WardrobeTab::_gui_input(const UiEvent& event) {
    if (event.kind != UiEvent::Kind::POINTER_BUTTON || event.button != PointerButton::LEFT || !event.pressed)
        return false;
    if (on_press) on_press();
    return true;
}

void WardrobeTab::_draw(CanvasCommandList& canvas) {
    StyleBoxFlat box;
    box.set_corner_radius_all(8);
    box.bg_color = _open ? Color(UiKit::GOLD.r, UiKit::GOLD.g, UiKit::GOLD.b, 0.16f) : Color(0, 0, 0, 0.25f);
    box.border_color = _open ? UiKit::GOLD : Color(1, 1, 1, is_hovered() ? 0.3f : 0.08f);
    box.set_border_width_all(_open ? 2 : 1);
    box.draw(canvas, {{0, 0}, size()});
    if (!_label.empty()) {
        TextStyle style;
        style.size = UiKit::fs(13);
        style.color = _label_colour;
        style.align = TextAlign::CENTER;
        style.max_width = size().x;
        canvas.draw_text(UiKit::body_font(), {0.0f, size().y - 14.0f}, _label, style);
    }
    if (!_texture.valid()) return;
    // A 44 pixel icon in a 124 wide cell starts at x = 40; without an icon size, a 48 pixel tab
    // gets a 36 pixel picture.
    const Rect2 at =
        _icon > 0 ? Rect2{{(size().x - _icon) / 2.0f, 10.0f}, {_icon, _icon}} : Rect2{{6, 6}, size() - Vector2{12, 12}};
    TextureDrawOptions opts;
    // An empty region means the whole picture.
    if (_region.size.x > 0 && _region.size.y > 0) canvas.draw_texture_rect_region(_texture, at, _region, opts);
    else canvas.draw_texture_rect(_texture, at, opts);
}

}  // namespace qel
