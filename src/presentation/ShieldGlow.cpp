/*
 * Draws pulsing blobs for two unit effects, each driven by whole steps that advance takes from
 * elapsed time. ShieldGlow keeps one phase per shield and draws one blob for each;
 * InvulnerabilityGlow runs a single counter that sets both the strength and the turn of its
 * satellites.
 */
#include "presentation/ShieldGlow.h"

#include <cmath>
#include <numbers>

#include "presentation/GlowBlob.h"

namespace qel {

ShieldGlow::ShieldGlow() : FxNode("ShieldGlow") {
    GlowBlob::use_material(*this);
    set_z_index(Z);
}

void ShieldGlow::advance(double delta) {
    const ShieldStack* stack = shields ? shields() : nullptr;
    const std::size_t n = stack ? stack->size() : 0;
    // Done even when no step is due, so the number of blobs follows the stack at once; new phases
    // start at 0.
    _phases.resize(n, 0.0);
    for (int i = _steps.advance(delta); i > 0; --i)
        for (std::size_t k = 0; k < n; ++k) {
            double& c = _phases[k];
            // With 20 absorbed, phase 240 becomes 268 and wraps to 12.
            c += BASE_STEP + stack->records()[k].absorbed;
            // Whole-number steps: a fmod keeps huge absorbed amounts cheap and
            // equals subtracting 256 as often as needed.
            if (c >= CYCLE) c = std::fmod(c, static_cast<double>(CYCLE));
            if (c < 0) c = 0;
        }
    queue_redraw();
}

void ShieldGlow::on_draw(CanvasCommandList& canvas) {
    for (const double c : _phases)
        GlowBlob::draw_blob(canvas, {}, radius, static_cast<float>(c <= HALF_CYCLE ? c : CYCLE - c));
}

InvulnerabilityGlow::InvulnerabilityGlow() : FxNode("InvulnerabilityGlow") {
    GlowBlob::use_material(*this);
    set_z_index(Z);
}

// Runs from 128 to 256 and back: a counter of 200 gives 128 + 56 = 184.
int InvulnerabilityGlow::intensity() const {
    const int c = static_cast<int>(_counter);
    return INTENSITY_FLOOR + (c > HALF_CYCLE ? CYCLE - c : c);
}

void InvulnerabilityGlow::advance(double delta) {
    for (int i = _steps.advance(delta); i > 0; --i) {
        _counter += STEP;
        if (_counter >= CYCLE) _counter -= CYCLE;
    }
    queue_redraw();
}

void InvulnerabilityGlow::on_draw(CanvasCommandList& canvas) {
    const float k = static_cast<float>(intensity());
    GlowBlob::draw_blob(canvas, {}, radius, k);
    for (int i = 0; i < SATELLITES; ++i) {
        // A full cycle is one turn, with the satellites 120 degrees apart.
        const double a = (_counter + i * 256.0 / 3.0) * std::numbers::pi / 128.0;
        GlowBlob::draw_blob(canvas, {static_cast<float>(std::sin(a) * radius), static_cast<float>(std::cos(a) * radius)},
                            radius / 2, k);
    }
}

}  // namespace qel
