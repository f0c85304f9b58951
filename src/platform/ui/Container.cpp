/*
 * Turns a child's size flags and combined minimum into a rectangle inside a slot, and lists the
 * children that take part in layout.
 */
#include "platform/ui/Container.h"

#include <algorithm>
#include <cmath>

namespace qel {

Container::Container(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::PASS); }

void Container::fit_child_in_rect(Control& child, Rect2 slot) {
    const Vector2 min = child.combined_minimum_size();
    const auto axis = [](int flags, float start, float extent, float minimum, float& pos, float& size) {
        // FILL is tested first, so it wins over the shrink flags. A slot below the minimum is
        // overrun.
        if (flags & SizeFlags::FILL) {
            pos = start;
            size = std::max(extent, minimum);
            return;
        }
        size = minimum;
        if (flags & SizeFlags::SHRINK_CENTER) {
            // A slot of 100 starting at 10 with a minimum of 25 gives 10 + 37 = 47.
            pos = start + std::floor((extent - minimum) * 0.5f);
        } else if (flags & SizeFlags::SHRINK_END) {
            pos = start + extent - minimum;
        } else {
            pos = start;
        }
    };
    Vector2 pos, size;
    axis(child.h_size_flags(), slot.position.x, slot.size.x, min.x, pos.x, size.x);
    axis(child.v_size_flags(), slot.position.y, slot.size.y, min.y, pos.y, size.y);
    child._set_rect(pos, size);
}

std::vector<Control*> Container::_layout_children_list() const {
    std::vector<Control*> out;
    for (const auto& child : children())
        if (auto* c = dynamic_cast<Control*>(child.get()); c && c->is_visible() && !c->is_top_level())
            out.push_back(c);
    return out;
}

}  // namespace qel
