/*
 * Takes the largest child minimum on each axis as its own, or nothing in top-left mode, and
 * centres each child at its minimum.
 */
#include "platform/ui/CenterContainer.h"

#include <algorithm>
#include <cmath>

namespace qel {

Vector2 CenterContainer::_minimum_size() const {
    if (_top_left) return {};
    Vector2 m;
    for (const Control* c : _layout_children_list()) {
        const Vector2 cm = c->combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    return m;
}

void CenterContainer::_sort_children() {
    for (Control* c : _layout_children_list()) {
        const Vector2 m = c->combined_minimum_size();
        // Flooring gives whole units: a 25 wide child in 100 starts at 37.
        const Vector2 at = _top_left ? (m * -0.5f).floor() : ((size() - m) * 0.5f).floor();
        fit_child_in_rect(*c, {at, m});
    }
}

}  // namespace qel
