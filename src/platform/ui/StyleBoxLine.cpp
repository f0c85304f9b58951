/*
 * Draws a separator line centred across its box and reserves the line's thickness in the minimum
 * size, on the short axis only.
 */
#include "platform/ui/StyleBoxLine.h"

#include <algorithm>

namespace qel {

Vector2 StyleBoxLine::minimum_size() const {
    Vector2 m = StyleBox::minimum_size();
    if (vertical) {
        m.x = std::max(m.x, thickness);
    } else {
        m.y = std::max(m.y, thickness);
    }
    return m;
}

void StyleBoxLine::draw(CanvasCommandList& canvas, Rect2 r) const {
    if (thickness <= 0.0f || color.a <= 0.0f) return;
    if (vertical) {
        // Centres the line across the width: a box 10 wide at x 0 with thickness 2 gives x = 4.
        const float x = r.position.x + (r.size.x - thickness) * 0.5f;
        canvas.draw_rect({x, r.position.y - grow_begin, thickness, r.size.y + grow_begin + grow_end}, color);
    } else {
        const float y = r.position.y + (r.size.y - thickness) * 0.5f;
        canvas.draw_rect({r.position.x - grow_begin, y, r.size.x + grow_begin + grow_end, thickness}, color);
    }
}

}  // namespace qel
