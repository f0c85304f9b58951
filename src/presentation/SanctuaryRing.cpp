/*
 * Draws one ring whose strength swings up and down with a counter stepped by elapsed time.
 */
#include "presentation/SanctuaryRing.h"

#include "presentation/GlowBlob.h"

namespace qel {

SanctuaryRing::SanctuaryRing() : FxNode("SanctuaryRing") {
    set_material(GlowBlob::ring_material());
    set_z_index(Z);
}

// Folds the counter into a triangle wave: 200 becomes 56, giving -376; results run from -320 to
// -448.
int SanctuaryRing::intensity() const {
    int n = counter & 255;
    if (n > 128) n = 256 - n;
    return -320 - n;
}

void SanctuaryRing::advance(double delta) {
    for (int i = _steps.advance(delta); i > 0; --i) ++counter;
    queue_redraw();
}

void SanctuaryRing::on_draw(CanvasCommandList& canvas) {
    GlowBlob::draw_ring(*this, canvas, {0, 16 - ABOVE_FEET}, RADIUS, static_cast<float>(intensity()));
}

}  // namespace qel
