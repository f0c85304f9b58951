/*
 * Advances a counter in fixed steps and derives both the sideways sway and the cloud frame from it
 * when drawing. The style selects the sway rule and the brightness table, while the layer table is
 * shared by all styles.
 */
#include "presentation/CloudBank.h"

#include <cmath>

#include "spells/CloudSpot.h"
#include "ui/UiPictures.h"

namespace qel {

CloudBank::CloudBank() : FxNode("CloudBank", Clock::FIXED) {}

int CloudBank::sway() const {
    return CloudSpot::sway_of(counter, style == Style::GIANT    ? CloudSpot::Style::GIANT
                                       : style == Style::SUMMER ? CloudSpot::Style::SUMMER
                                                                : CloudSpot::Style::STORM);
}

void CloudBank::advance(double delta) {
    const int steps = _steps.advance(delta);
    // After its start at 0 the counter runs from 1 to 100 and then returns to 1.
    for (int i = 0; i < steps; ++i)
        if (++counter > 100) counter -= 100;
    if (steps > 0) queue_redraw();
}

void CloudBank::on_draw(CanvasCommandList& canvas) {
    const TextureHandle sheet = UiPictures::texture(SHEET);
    if (!sheet.valid()) return;
    const auto& alphas = style == Style::SUMMER ? ALPHAS_SUMMER : style == Style::GIANT ? ALPHAS_GIANT : ALPHAS_STORM;
    const int s = sway();
    // Bits 2 and 3 of the counter pick the frame, so it changes every four counts: counter 22
    // gives 1, and a layer with offset 3 then shows frame 0.
    const int g = (counter & 12) >> 2;
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    for (std::size_t i = 0; i < LAYERS.size(); ++i) {
        const Layer& l = LAYERS[i];
        // Integer division drops the fraction towards zero: a sway of 7 with -6 tenths shifts by
        // -4.
        const int shift = s * l.sway_tenths / 10;
        const int frame = (g + l.frame_offset) & 3;
        const float k = alphas[i] / 256.0f;
        o.modulate = Color(k, k, k, 1.0f);
        canvas.draw_texture_rect_region(sheet, Rect2{static_cast<float>(-64 + shift), static_cast<float>(l.y), 128, 128},
                                        Rect2{static_cast<float>(128 * (4 + frame)), 0, 128, 128}, o);
    }
}

}  // namespace qel
