/*
 * Shows another canvas item by capturing its place and look at copy time and fetching its recorded
 * commands only at draw time, through a reference that may be empty by then.
 */
#include "presentation/PieceMirror.h"

namespace qel {

PieceMirror::PieceMirror() : CanvasItem("PieceMirror") {
    set_top_level(true);
    set_z_as_relative(false);
}

void PieceMirror::copy(CanvasItem& item, float opacity, Vector2 offset) {
    _source = &item;
    _placed = item.global_transform();
    // Added to the origin alone, so the offset is not turned or scaled by the item's own
    // transform.
    _placed.origin = _placed.origin + offset;
    Color tint = item.inherited_modulate();
    tint.a *= opacity;
    set_modulate(tint);
    set_self_modulate(item.self_modulate());
    set_z_index(item.effective_z());
    set_blend_mode(item.blend_mode());
    set_material(item.material());
    set_visible(true);
    queue_redraw();
}

void PieceMirror::copy_as(CanvasItem& item, CanvasItem& drawing, float opacity) {
    // Runs first because it fills every field from the item; the lines below then replace the
    // source, place, blend and material.
    copy(item, opacity);
    _source = &drawing;
    _placed = drawing.global_transform();
    set_blend_mode(drawing.blend_mode());
    set_material(drawing.material());
}

void PieceMirror::clear() {
    _source = nullptr;
    set_visible(false);
}

void PieceMirror::on_draw(CanvasCommandList& canvas) {
    if (const CanvasItem* s = _source.get()) canvas = s->commands();
}

}  // namespace qel
