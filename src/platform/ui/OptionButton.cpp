/*
 * Shows one item of a list that lives in the child PopupMenu; the button itself holds just the
 * selected index. A press opens the menu through show_popup(), and the choice returns by
 * index_pressed to _chosen(). Item indexes are the menu's own, so separators count among them.
 */
#include "platform/ui/OptionButton.h"

#include <algorithm>
#include <cmath>

namespace qel {

OptionButton::OptionButton(std::string name) : Button({}, std::move(name)) {
    set_text_alignment(HAlign::LEFT);
    _popup = make_child<PopupMenu>("Popup");
    _popup->index_pressed.connect(this, &OptionButton::_chosen);
}

int OptionButton::add_item(std::string text, int id) {
    const int index = _popup->add_item(std::move(text), id);
    // While nothing is selected, a newly added item becomes the selection. A full menu returns -1,
    // which must not reach select().
    if (_selected < 0 && index >= 0) select(index);
    update_minimum_size();
    return index;
}

void OptionButton::add_separator() { _popup->add_separator(); }

void OptionButton::clear() {
    _popup->clear();
    _selected = -1;
    set_text({});
    update_minimum_size();
}

void OptionButton::select(int index) {
    if (index < -1 || index >= item_count() || (index >= 0 && _popup->is_item_separator(index))) return;
    _selected = index;
    set_text(index >= 0 ? item_text(index) : std::string());
    queue_redraw();
}

void OptionButton::_chosen(int index) {
    // Selecting comes first, so handlers of item_selected already see the new index and text.
    select(index);
    item_selected.emit(index);
}

void OptionButton::show_popup() {
    if (item_count() == 0) return;
    _popup->set_focused_item(_selected);
    const Vector2 at = global_position() + Vector2{0.0f, size().y};
    // The zero height lets the popup fall back to its minimum height, while the width is at least
    // the button's.
    _popup->popup(at, {size().x, 0.0f});
}

float OptionButton::_extra_right() const {
    // Must match the arrow width in _draw(): a line height of 15 gives 8 px here and there.
    const float arrow = std::ceil(_font().metrics().line_height() * 0.5f);
    return arrow + static_cast<float>(get_theme_constant("arrow_margin"));
}

Vector2 OptionButton::_minimum_size() const {
    Vector2 m = Button::_minimum_size();
    const TextFont font = _font();
    float widest = 0.0f;
    for (int i = 0; i < item_count(); ++i) widest = std::max(widest, font.width(item_text(i)));
    const float own_text = font.width(text());
    // Adds just what the longest item needs beyond the shown text: 80 px against 50 px adds 30.
    m.x += std::ceil(std::max(0.0f, widest - own_text));
    return m;
}

void OptionButton::_draw(CanvasCommandList& canvas) {
    Button::_draw(canvas);
    const Rect2 area = _state_box()->content_rect({{}, size()});
    const float w = std::ceil(_font().metrics().line_height() * 0.5f);
    const float h = std::ceil(w * 0.5f);
    const float x = area.end().x - w;
    const float y = std::floor((size().y - h) * 0.5f);
    canvas.draw_colored_polygon({{x, y}, {x + w, y}, {x + w * 0.5f, y + h}}, get_theme_color("arrow_color"));
}

}  // namespace qel
