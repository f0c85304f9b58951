/*
 * Stacks its children in one shared rectangle, the content area of the "panel" box, and asks for
 * enough room to hold the largest of them plus that box's minimum size.
 */
#include "platform/ui/PanelContainer.h"

#include <algorithm>

namespace qel {

PanelContainer::PanelContainer(std::string name) : Container(std::move(name)) {
    set_mouse_filter(MouseFilter::STOP);
}

Vector2 PanelContainer::_minimum_size() const {
    Vector2 m;
    for (const Control* c : _layout_children_list()) {
        const Vector2 cm = c->combined_minimum_size();
        // Width and height are maximised separately: 100×20 and 40×60 need 100×60.
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    return m + get_theme_stylebox("panel")->minimum_size();
}

void PanelContainer::_sort_children() {
    const Rect2 inner = get_theme_stylebox("panel")->content_rect({{}, size()});
    for (Control* c : _layout_children_list()) fit_child_in_rect(*c, inner);
}

void PanelContainer::_draw(CanvasCommandList& canvas) { get_theme_stylebox("panel")->draw(canvas, {{}, size()}); }

}  // namespace qel
