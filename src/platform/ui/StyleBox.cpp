/*
 * Resolves each side's margin in content_margin, on which both the minimum size and the content
 * rectangle are built.
 */
#include "platform/ui/StyleBox.h"

namespace qel {

float StyleBox::content_margin(Side side) const {
    const float m = _content[side_index(side)];
    // 0 is a real margin; only a negative value falls back to the subclass's default.
    return m >= 0.0f ? m : _default_margin(side);
}

Vector2 StyleBox::minimum_size() const {
    return {content_margin(Side::LEFT) + content_margin(Side::RIGHT),
            content_margin(Side::TOP) + content_margin(Side::BOTTOM)};
}

Rect2 StyleBox::content_rect(Rect2 rect) const {
    const float l = content_margin(Side::LEFT), t = content_margin(Side::TOP);
    return {rect.position.x + l, rect.position.y + t, rect.size.x - l - content_margin(Side::RIGHT),
            rect.size.y - t - content_margin(Side::BOTTOM)};
}

}  // namespace qel
