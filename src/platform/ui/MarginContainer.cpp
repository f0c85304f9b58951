/*
 * Insets its children by four theme margins, adding the same margins to the minimum size it asks
 * for, so that the children still fit at that size.
 */
#include "platform/ui/MarginContainer.h"

#include <algorithm>

namespace qel {

void MarginContainer::set_margins(int left, int top, int right, int bottom) {
    add_theme_constant_override("margin_left", left);
    add_theme_constant_override("margin_top", top);
    add_theme_constant_override("margin_right", right);
    add_theme_constant_override("margin_bottom", bottom);
}

Rect2 MarginContainer::_inner() const {
    const float l = static_cast<float>(get_theme_constant("margin_left"));
    const float t = static_cast<float>(get_theme_constant("margin_top"));
    const float r = static_cast<float>(get_theme_constant("margin_right"));
    const float b = static_cast<float>(get_theme_constant("margin_bottom"));
    // A size of 100 by 50 with margins of 10 on all sides gives {10, 10, 80, 30}.
    return {l, t, size().x - l - r, size().y - t - b};
}

Vector2 MarginContainer::_minimum_size() const {
    Vector2 m;
    for (const Control* c : _layout_children_list()) {
        const Vector2 cm = c->combined_minimum_size();
        // Children share one rectangle, so the largest width and height count, not the sum.
        // Without children only the margins remain.
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    return m + Vector2{static_cast<float>(get_theme_constant("margin_left") + get_theme_constant("margin_right")),
                       static_cast<float>(get_theme_constant("margin_top") + get_theme_constant("margin_bottom"))};
}

void MarginContainer::_sort_children() {
    const Rect2 inner = _inner();
    // Each child gets the same rectangle, so several children overlap.
    for (Control* c : _layout_children_list()) fit_child_in_rect(*c, inner);
}

}  // namespace qel
