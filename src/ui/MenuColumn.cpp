/*
 * Gives all children the same rectangle: _sort_children takes it from band() and fits each child
 * to it, so several children overlap instead of stacking.
 */
#include "ui/MenuColumn.h"

#include <algorithm>
#include <cmath>

#include "ui/MenuKit.h"

namespace qel {

MenuColumn::MenuColumn(float max_width, std::string name)
    : Container(std::move(name)), _max_width(max_width), _margin(float(MenuKit::MARGIN)) {}

void MenuColumn::set_margin(float margin) {
    _margin = margin;
    update_minimum_size();
}

void MenuColumn::set_max_width(float width) {
    _max_width = width;
    update_minimum_size();
}

Rect2 MenuColumn::band() const {
    const float m = _margin;
    const float room = std::max(0.0f, size().x - 2.0f * m);
    // Never narrower than what it holds needs.
    float need = 0.0f;
    for (const Control* c : _layout_children_list()) need = std::max(need, c->combined_minimum_size().x);
    // Content beats both bounds: in a width of 1000 with margin 24 and maximum 440, a child
    // needing 500 gets a band of 500 starting at 250.
    const float w = std::max(std::min(room, _max_width), need);
    return {{std::floor((size().x - w) * 0.5f), m}, {w, std::max(0.0f, size().y - 2.0f * m)}};
}

Vector2 MenuColumn::_minimum_size() const {
    // Takes the largest child in each direction, not the sum, because they share one band.
    Vector2 most;
    for (const Control* c : _layout_children_list()) {
        const Vector2 cm = c->combined_minimum_size();
        most = {std::max(most.x, cm.x), std::max(most.y, cm.y)};
    }
    const float m = 2.0f * _margin;
    return {most.x + m, most.y + m};
}

void MenuColumn::_sort_children() {
    const Rect2 slot = band();
    for (Control* c : _layout_children_list()) fit_child_in_rect(*c, slot);
}

}  // namespace qel
