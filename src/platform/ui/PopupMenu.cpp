/*
 * Stores the rows of a menu, lays them out from top to bottom and turns pointer and key input into
 * a choice. item_rect() is the shared geometry: item_at() uses it for hit tests and _draw() for
 * painting, while _minimum_size() adds up the same row heights. Pointer motion and the arrow keys
 * both move _focused, which set_focused_item() keeps on a selectable row or at -1. A click and the
 * Enter or Space keys end in activate_item(), which closes the menu before it emits.
 */
#include "platform/ui/PopupMenu.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace qel {

PopupMenu::PopupMenu(std::string name) : Popup(std::move(name)) {}

int PopupMenu::add_item(std::string text, int id) {
    if (_items.size() >= MAX_ITEMS) {
        Log::warn("UI ", "popup menu full: item '", text, "' dropped");
        return -1;
    }
    const int index = item_count();
    _items.push_back({std::move(text), id < 0 ? index : id});
    update_minimum_size();
    queue_redraw();
    return index;
}

int PopupMenu::add_check_item(std::string text, int id) {
    const int index = add_item(std::move(text), id);
    if (index >= 0) _items[static_cast<std::size_t>(index)].checkable = true;
    return index;
}

void PopupMenu::add_separator(std::string label) {
    if (_items.size() >= MAX_ITEMS) return;
    Item item;
    item.text = std::move(label);
    item.separator = true;
    // Item ids are never negative once added, so -1 cannot be mistaken for one.
    item.id = -1;
    _items.push_back(item);
    update_minimum_size();
}

void PopupMenu::clear() {
    _items.clear();
    _focused = -1;
    update_minimum_size();
    queue_redraw();
}

const std::string& PopupMenu::item_text(int index) const {
    // The result is a reference, so a bad index needs a string that outlives the call.
    static const std::string none;
    return _valid(index) ? _items[static_cast<std::size_t>(index)].text : none;
}

int PopupMenu::item_id(int index) const { return _valid(index) ? _items[static_cast<std::size_t>(index)].id : -1; }

// Returns the first match when ids repeat.
int PopupMenu::index_of_id(int id) const {
    for (int i = 0; i < item_count(); ++i)
        if (!_items[static_cast<std::size_t>(i)].separator && _items[static_cast<std::size_t>(i)].id == id) return i;
    return -1;
}

void PopupMenu::set_item_text(int index, std::string text) {
    if (!_valid(index)) return;
    _items[static_cast<std::size_t>(index)].text = std::move(text);
    update_minimum_size();
    queue_redraw();
}

void PopupMenu::set_item_disabled(int index, bool disabled) {
    if (!_valid(index)) return;
    _items[static_cast<std::size_t>(index)].disabled = disabled;
    // The highlight must leave a row that can no longer be chosen.
    if (disabled && _focused == index) _focused = -1;
    queue_redraw();
}

bool PopupMenu::is_item_disabled(int index) const {
    return _valid(index) && _items[static_cast<std::size_t>(index)].disabled;
}
bool PopupMenu::is_item_separator(int index) const {
    return _valid(index) && _items[static_cast<std::size_t>(index)].separator;
}
void PopupMenu::set_item_checked(int index, bool checked) {
    if (!_valid(index)) return;
    // Stored for any valid row, but drawn just for checkable ones.
    _items[static_cast<std::size_t>(index)].checked = checked;
    queue_redraw();
}
bool PopupMenu::is_item_checked(int index) const {
    return _valid(index) && _items[static_cast<std::size_t>(index)].checked;
}

bool PopupMenu::_selectable(int index) const {
    return _valid(index) && !_items[static_cast<std::size_t>(index)].separator &&
           !_items[static_cast<std::size_t>(index)].disabled;
}

void PopupMenu::set_focused_item(int index) {
    // A separator, a disabled row or a bad index clears the highlight instead of leaving it where
    // it was.
    const int next = _selectable(index) ? index : -1;
    if (next == _focused) return;
    _focused = next;
    queue_redraw();
}

float PopupMenu::_row_height() const {
    return std::ceil(_font().metrics().line_height()) + static_cast<float>(get_theme_constant("v_separation"));
}

float PopupMenu::_separator_height() const {
    return std::max(get_theme_stylebox("separator")->minimum_size().y,
                    static_cast<float>(get_theme_constant("v_separation")));
}

// Adds up the heights of the rows above, in local coordinates. With the content starting at y = 4
// and rows of 20, index 2 begins at 44.
Rect2 PopupMenu::item_rect(int index) const {
    if (!_valid(index)) return {};
    const StyleBoxRef panel = get_theme_stylebox("panel");
    const Rect2 area = panel->content_rect({{}, size()});
    float y = area.position.y;
    // This choice of height must agree with _minimum_size(), or the last rows would not fit the
    // panel.
    const auto height_of = [&](const Item& it) {
        return it.separator && it.text.empty() ? _separator_height() : _row_height();
    };
    for (int i = 0; i < index; ++i) y += height_of(_items[static_cast<std::size_t>(i)]);
    const float h = height_of(_items[static_cast<std::size_t>(index)]);
    return {area.position.x, y, area.size.x, h};
}

int PopupMenu::item_at(float y) const {
    for (int i = 0; i < item_count(); ++i) {
        const Rect2 r = item_rect(i);
        // The lower edge belongs to the next row, so touching rows never both match: with rows 4
        // to 24 and 24 to 44, y = 24 is the second.
        if (y >= r.position.y && y < r.end().y) return _items[static_cast<std::size_t>(i)].separator ? -1 : i;
    }
    return -1;
}

Vector2 PopupMenu::_minimum_size() const {
    const TextFont font = _font();
    const bool any_check = std::any_of(_items.begin(), _items.end(), [](const Item& it) { return it.checkable; });
    float width = 0.0f, height = 0.0f;
    const TextFont separator_font{get_theme_font("font_separator"), font.size};
    for (const Item& item : _items) {
        if (item.separator && item.text.empty()) {
            height += _separator_height();
            // A separator without a label adds height but asks for no width.
            continue;
        }
        width = std::max(width, item.separator ? separator_font.width(item.text) : font.width(item.text));
        height += _row_height();
    }
    const float pads = static_cast<float>(get_theme_constant("item_start_padding") + get_theme_constant("item_end_padding"));
    // One checkable item reserves the column for the whole menu, which keeps the texts aligned.
    // _draw() computes the same width.
    const float check = any_check ? std::ceil(font.metrics().line_height()) : 0.0f;
    return Vector2{std::ceil(width) + pads + check, height} + get_theme_stylebox("panel")->minimum_size();
}

void PopupMenu::activate_item(int index) {
    if (!_selectable(index)) return;
    Item& item = _items[static_cast<std::size_t>(index)];
    if (item.checkable) item.checked = !item.checked;
    // Copied before close(), because a popup_hidden handler may change the items and leave the
    // reference dangling.
    const int id = item.id;
    close();
    NodeRef<PopupMenu> self = this;
    id_pressed.emit(id);
    // An id_pressed handler may destroy the menu, so the second signal goes out only if it still
    // exists.
    if (self.get()) index_pressed.emit(index);
}

// Looks for the next selectable row in the given direction, wrapping at both ends. It tries at
// most n rows, so a menu with nothing to select keeps its state and the loop ends.
void PopupMenu::_move_focus(int direction) {
    const int n = item_count();
    if (n == 0) return;
    int i = _focused;
    for (int step = 0; step < n; ++step) {
        // With no highlight, Down starts at the first row and Up at the last. Adding n keeps the
        // remainder from going negative: for 5 rows, Up from row 0 gives (0 - 1 + 5) % 5 = 4.
        i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
        if (_selectable(i)) {
            set_focused_item(i);
            return;
        }
    }
}

bool PopupMenu::_gui_input(const UiEvent& e) {
    switch (e.kind) {
        case UiEvent::Kind::POINTER_MOTION:
            // Motion outside leaves the highlight alone, while motion over a separator or a
            // disabled row clears it.
            if (has_point(e.position)) set_focused_item(item_at(e.position.y));
            return true;
        case UiEvent::Kind::POINTER_BUTTON:
            if (e.button != PointerButton::LEFT) return true;
            if (e.pressed) {
                _press_inside = true;
                return true;
            }
            // A release counts only after a press that this menu received, so letting go of a
            // press begun elsewhere chooses nothing.
            if (_press_inside && has_point(e.position)) {
                _press_inside = false;
                activate_item(item_at(e.position.y));
            }
            _press_inside = false;
            return true;
        case UiEvent::Kind::KEY:
            if (!e.pressed) return false;
            switch (e.key) {
                case UiKey::UP: _move_focus(-1); return true;
                case UiKey::DOWN: _move_focus(1); return true;
                case UiKey::ENTER:
                case UiKey::KP_ENTER:
                case UiKey::SPACE:
                    // The key is used up even when no row is highlighted, and the menu then stays
                    // open.
                    if (_focused >= 0) activate_item(_focused);
                    return true;
                default: return Popup::_gui_input(e);
            }
        default:
            return Popup::_gui_input(e);
    }
}

void PopupMenu::_draw(CanvasCommandList& canvas) {
    get_theme_stylebox("panel")->draw(canvas, {{}, size()});
    const TextFont font = _font();
    const FontMetrics m = font.metrics();
    const float margin = static_cast<float>(get_theme_constant("item_start_padding"));
    const bool any_check = std::any_of(_items.begin(), _items.end(), [](const Item& it) { return it.checkable; });
    const float check = any_check ? std::ceil(m.line_height()) : 0.0f;
    TextStyle style;
    style.size = font.size;
    for (int i = 0; i < item_count(); ++i) {
        const Item& item = _items[static_cast<std::size_t>(i)];
        const Rect2 r = item_rect(i);
        if (item.separator) {
            if (item.text.empty()) {
                get_theme_stylebox("separator")->draw(canvas, r);
                continue;
            }
            const TextFont sf{get_theme_font("font_separator"), font.size};
            const float w = sf.width(item.text);
            // Centres the label and leaves a gap on each side: in a 100 px row at x = 0, a 40 px
            // label starts at 30, with lines from 0 to 26 and from 74 to 100.
            const float x = r.position.x + std::floor((r.size.x - w) * 0.5f);
            const float gap = 4.0f;
            // The max gives the line zero width when the label leaves no room for it.
            get_theme_stylebox("separator")->draw(canvas, {r.position.x, r.position.y, std::max(0.0f, x - gap - r.position.x), r.size.y});
            get_theme_stylebox("separator")->draw(canvas, {x + w + gap, r.position.y, std::max(0.0f, r.end().x - x - w - gap), r.size.y});
            style.color = get_theme_color("font_separator_color");
            // Text is placed by its baseline, so the ascent is added to the top of the centred
            // line.
            canvas.draw_text(sf.font, {x, r.position.y + std::floor((r.size.y - m.line_height()) * 0.5f) + m.ascent},
                             item.text, style);
            continue;
        }
        // Drawn before the text, so the highlight lies behind it.
        if (i == _focused) get_theme_stylebox("hover")->draw(canvas, r);
        style.color = get_theme_color(item.disabled ? "font_disabled_color"
                                                    : (i == _focused ? "font_hover_color" : "font_color"));
        const float text_top = r.position.y + std::floor((r.size.y - m.line_height()) * 0.5f);
        if (item.checkable) {
            // The mark is half the column wide and centred in it: a 16 px column gives an 8 px
            // box, 4 px in.
            const float box = std::floor(check * 0.5f);
            const Rect2 mark{r.position.x + margin + std::floor((check - box) * 0.5f),
                             text_top + std::floor((m.line_height() - box) * 0.5f), box, box};
            canvas.draw_rect(mark, style.color, item.checked);
        }
        if (!item.text.empty())
            canvas.draw_text(font.font, {r.position.x + margin + check, text_top + m.ascent}, item.text, style);
    }
}

}  // namespace qel
