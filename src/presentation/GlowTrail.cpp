/*
 * Keeps fading glow discs in parallel arrays: add appends one entry to each array, advance runs
 * the fixed steps that are due and asks for a redraw, and on_draw paints each disc with what is
 * left of its 250 counts.
 */
#include "presentation/GlowTrail.h"

#include <cmath>

#include "presentation/FxFieldOf.h"
#include "presentation/FxInput.h"
#include "presentation/GlowBlob.h"

namespace qel {

GlowTrail::GlowTrail() : FxNode("GlowTrail", Clock::FIXED) {
    GlowBlob::use_material(*this);
    set_z_index(Z);
}

GlowTrail* GlowTrail::of(Node* game, std::string_view name) { return fx_field_of<GlowTrail>(game, name); }

void GlowTrail::add(Vector2 at, float radius, Color tint, int step, int counter) {
    if (!FxInput::finite(at, "glow trail position")) return;
    if (!std::isfinite(radius) || radius > GlowBlob::MAX_RADIUS) {
        FxInput::log_once("glow trail radius");
        return;
    }
    // A full trail drops the new disc and keeps the old ones.
    if (count() >= MAX_ENTRIES) return;
    _x.push_back(std::floor(at.x));
    _y.push_back(std::floor(at.y));
    _radius.push_back(radius);
    _counter.push_back(counter);
    _step.push_back(step);
    _tint.push_back(tint);
}

// Compacts in place and keeps the order. With a step of 100, a disc added at 0 reaches 100, then
// 200, and goes at 300. The arrays are cut to one length, or their indices would part.
void GlowTrail::step() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < count(); ++i) {
        _counter[i] += _step[i];
        if (_counter[i] > 250) continue;
        if (out != i) {
            _x[out] = _x[i], _y[out] = _y[i], _radius[out] = _radius[i];
            _counter[out] = _counter[i], _step[out] = _step[i], _tint[out] = _tint[i];
        }
        ++out;
    }
    _x.resize(out), _y.resize(out), _radius.resize(out);
    _counter.resize(out), _step.resize(out), _tint.resize(out);
}

void GlowTrail::advance(double delta) {
    for (int i = _steps.advance(delta); i > 0; --i) step();
    queue_redraw();
}

void GlowTrail::on_draw(CanvasCommandList& canvas) {
    for (std::size_t i = 0; i < count(); ++i)
        GlowBlob::draw_tinted(canvas, {_x[i], _y[i]}, _radius[i], static_cast<float>(250 - _counter[i]), _tint[i]);
}

}  // namespace qel
