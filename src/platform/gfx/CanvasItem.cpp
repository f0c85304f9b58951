/*
 * Resolves what an item inherits by climbing its parent items on each call, and records its
 * drawing when a redraw is pending. The climbing queries follow the same chain rules as the frame
 * builder's walk, so a change to one must be made in both. Nothing is cached, so moving an item in
 * the tree needs no invalidation.
 */
#include "platform/gfx/CanvasItem.h"

#include <algorithm>

#include "platform/gfx/CanvasLayer.h"

namespace qel {

CanvasItem::CanvasItem(std::string name) : Node(std::move(name)) {}

void CanvasItem::set_visible(bool visible) {
    if (_visible == visible) return;
    _visible = visible;
    if (visible) queue_redraw();
    visibility_changed.emit();
}

CanvasItem* CanvasItem::parent_item() const { return dynamic_cast<CanvasItem*>(parent()); }

CanvasLayer* CanvasItem::canvas_layer() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* layer = dynamic_cast<CanvasLayer*>(n)) return layer;
    return nullptr;
}

bool CanvasItem::is_visible_in_tree() const {
    if (!_visible) return false;
    if (const CanvasItem* p = parent_item()) return p->is_visible_in_tree();
    if (const CanvasLayer* layer = canvas_layer()) return layer->is_visible();
    return true;
}

Color CanvasItem::inherited_modulate() const {
    Color c = _modulate;
    for (const CanvasItem* p = parent_item(); p; p = p->parent_item()) c = p->_modulate * c;
    return c;
}

void CanvasItem::set_z_index(int z) { _z = std::clamp(z, Z_MIN, Z_MAX); }

int CanvasItem::effective_z() const {
    int z = _z;
    if (_z_relative)
        if (const CanvasItem* p = parent_item()) z += p->effective_z();
    // The parent's z was already clamped by its own call, so the limits hold at each level and not
    // just for the final sum.
    return std::clamp(z, Z_MIN, Z_MAX);
}

Transform2D CanvasItem::global_transform() const {
    if (_top_level) return local_transform();
    if (const CanvasItem* p = parent_item()) return p->global_transform() * local_transform();
    return local_transform();
}

bool CanvasItem::update_drawing() {
    on_frame();
    if (!_redraw) return false;
    // Cleared before drawing, so a queue_redraw made during on_draw or by a draw handler stays
    // pending for the next frame.
    _redraw = false;
    _commands.clear();
    on_draw(_commands);
    draw.emit(_commands);
    return true;
}

}  // namespace qel
