#include "presentation/GlowColumn.h"

#include "presentation/GlowBlob.h"

namespace qel {

GlowColumn::GlowColumn() : Node2D("GlowColumn") {
    set_top_level(true);
    GlowBlob::use_material(*this);
}

void GlowColumn::on_draw(CanvasCommandList& canvas) {
    if (intensity <= 1.0f || spacing <= 0.0f) return;
    if (!top) {
        GlowBlob::draw_blob(canvas, Vector2{0.0f, 0.0f}, radius, intensity);
        return;
    }
    // From the top of the world down to the column's own place.
    const float bottom = global_position().y;
    int discs = 0;
    for (float y = *top; y <= bottom && discs < MAX_DISCS; y += spacing, ++discs)
        GlowBlob::draw_blob(canvas, Vector2{0.0f, y - bottom}, radius, intensity);
}

}  // namespace qel
