/*
 * Turns a canvas position into a local one by undoing the parent's global transform.
 */
#include "platform/gfx/Node2D.h"

namespace qel {

void Node2D::set_global_position(Vector2 p) {
    const CanvasItem* parent = is_top_level() ? nullptr : parent_item();
    _position = parent ? parent->global_transform().affine_inverse().xform(p) : p;
}

}  // namespace qel
