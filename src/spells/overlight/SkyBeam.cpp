/*
 * Draws a sky ray's column of light and the sparks beside it. The beam is redrawn from the values
 * its ray hands to show_at(), while the sparks age on their own clock and free their node once the
 * source is gone and the last one has faded.
 */
#include "spells/overlight/SkyBeam.h"

#include <algorithm>

namespace qel {

void SkyBeam::show_at(Vector2 point, float top, float intensity) {
    set_position(point);
    _top = top;
    _intensity = intensity;
    queue_redraw();
}

std::vector<Vector2> SkyBeam::blob_centres() const {
    std::vector<Vector2> out;
    if (_intensity <= 1.0f) return out;
    const Vector2 at = position();
    // With top -480 and the point at y -400 the discs sit at -480, -464, -448 and -432; the gap
    // left at the end is for the large disc at the point.
    for (float y = _top; y < at.y - BLOB_SPACING; y += BLOB_SPACING) out.push_back({at.x, y});
    return out;
}

void SkyBeam::on_draw(CanvasCommandList& canvas) {
    if (_intensity <= 1.0f) return;
    const Color glow(1.0f, 0.95f, 0.7f, std::min(1.0f, _intensity / 256.0f));
    // Centres are in world pixels but the canvas is local to the node, hence the subtraction.
    for (const Vector2& c : blob_centres()) canvas.draw_circle(c - position(), BLOB_RADIUS, glow);
    canvas.draw_circle(Vector2{0.0f, 0.0f}, _intensity, glow);
}

SkySparks::SkySparks() : Node2D("SkySparks") {
    set_z_index(Z);
    set_blend_mode(BlendMode::ADD);
}

void SkySparks::on_enter_tree() {
    add_to_group(HOLD_SCENERY_GROUP);
    set_process(true);
}

void SkySparks::advance(double delta) {
    _accumulator += delta;
    // The small tolerance lets a sum that rounding left just under 0.02 still count as a full
    // step.
    while (_accumulator >= 0.02 - 1e-9) {
        _accumulator -= 0.02;
        for (Spark& s : _sparks) ++s.age;
        while (!_sparks.empty() && _sparks.front().age >= LIFE) _sparks.erase(_sparks.begin());
    }
    if (_source_gone && _sparks.empty()) {
        queue_free();
        return;
    }
    queue_redraw();
}

void SkySparks::on_draw(CanvasCommandList& canvas) {
    for (const Spark& s : _sparks) {
        const float i = 256.0f - 8.0f * static_cast<float>(s.age);
        if (i <= 0.0f) continue;
        canvas.draw_circle(s.at, RADIUS, Color(1.0f, 0.95f, 0.7f, i / 256.0f));
    }
}

}  // namespace qel
