/*
 * Draws one of three glows by mode. Bolt and pulse draw straight from the public fields, while
 * orbit steps its own sparks from the position that set_source last reported.
 */
#include "presentation/LightGlow.h"

#include "core/DetMath.h"
#include "presentation/FxInput.h"
#include "presentation/GlowBlob.h"

namespace qel {

LightGlow::LightGlow() : FxNode("LightGlow") { GlowBlob::use_material(*this); }

void LightGlow::on_enter_tree() {
    FxNode::on_enter_tree();
    // The mode is read on entering the tree, so orbit has to be chosen before the node is added.
    set_process(mode == MODE_ORBIT);
}

void LightGlow::set_source(Vector2 world_pos, bool alive) {
    // A position that is not finite leaves the last good one and its alive flag in place.
    if (!FxInput::finite(world_pos, "light glow source")) return;
    _source_pos = world_pos;
    _source_alive = alive;
    _primed = true;
}

// Both curves turn at 128: the radius falls from 384 to 256 and grows again, while the intensity
// rises from 64 to 192 and then falls.
float LightGlow::pulse_radius(int c) { return static_cast<float>(c >= 128 ? 128 + c : 384 - c); }
float LightGlow::pulse_intensity(int c) { return static_cast<float>(c >= 128 ? 320 - c : c + 64); }

void LightGlow::step() {
    for (Spark& s : _sparks) ++s.age;
    while (!_sparks.empty() && _sparks.front().age >= SPARK_LIFE) _sparks.pop_front();
    if (!_primed) return;
    if (!source.is_valid() || !_source_alive) {
        // With the source gone no sparks are added, and the node lives until the last one has aged
        // out.
        if (_sparks.empty()) queue_free();
        return;
    }
    _counter += COUNTER_STEP;
    const double a = _counter * SOURCE_PI / 128.0;
    const float s = static_cast<float>(DetMath::sin(a)), k = static_cast<float>(DetMath::cos(a));
    _sparks.push_back({Vector2{_source_pos.x + 24 * s, _source_pos.y + 64 * k}, 0});
    _sparks.push_back({Vector2{_source_pos.x - 64 * s, _source_pos.y - 24 * k}, 0});
}

void LightGlow::advance(double delta) {
    if (mode != MODE_ORBIT) return;
    for (int i = _steps.advance(delta); i > 0; --i) step();
    queue_redraw();
}

void LightGlow::on_draw(CanvasCommandList& canvas) {
    switch (mode) {
        case MODE_PULSE:
            GlowBlob::draw_blob(canvas, {}, pulse_radius(age), pulse_intensity(age));
            break;
        case MODE_ORBIT:
            for (const Spark& s : _sparks)
                GlowBlob::draw_blob(canvas, to_local(s.at), SPARK_RADIUS, static_cast<float>(256 - 8 * s.age));
            if (core > 0 && _source_alive && source.is_valid())
                GlowBlob::draw_blob(canvas, to_local(_source_pos), core, 256);
            break;
        default:
            GlowBlob::draw_blob(canvas, {}, radius, 256);
    }
}

}  // namespace qel
