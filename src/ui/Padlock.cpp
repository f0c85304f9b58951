/*
 * Draws a lock from an arc, a box and a disc, all scaled by side() and placed from corner().
 */
#include "ui/Padlock.h"

#include <algorithm>
#include <cmath>

namespace qel {

Padlock::Padlock() : Control("Padlock") { set_mouse_filter(MouseFilter::IGNORE); }

float Padlock::side() const { return std::min(size().x, size().y) * 0.34f; }

Vector2 Padlock::corner() const {
    // At 100 by 80 the side is 27.2 and the corner (68.8, 48.8), 4 units clear of both edges.
    const float s = side();
    return {size().x - s - 4.0f, size().y - s - 4.0f};
}

void Padlock::_draw(CanvasCommandList& canvas) {
    const float s = side();
    // Written as a negation so that a NaN side returns too.
    if (!(s > 0.0f)) return;
    const Vector2 at = corner();
    const Vector2 centre = at + Vector2{s / 2.0f, 0.42f * s};
    const float r = 0.3f * s;
    std::vector<Vector2> arc;
    for (int i = 0; i < 12; ++i) {
        // Dividing by 11 puts the twelfth point exactly at the right end; y runs down, so these
        // angles arch upwards.
        const double a = M_PI + M_PI * i / 11.0;
        arc.push_back(centre + Vector2{static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
    }
    // The black pass is 2 wider than the gold, leaving a rim of 1 on each side, as around the
    // body.
    canvas.draw_polyline(arc, Color::black(), 0.2f * s + 2.0f, true);
    canvas.draw_polyline(arc, GOLD, 0.2f * s, true);
    const Rect2 body{at + Vector2{0.0f, 0.42f * s}, {s, 0.58f * s}};
    canvas.draw_rect({body.position - Vector2{1.0f, 1.0f}, body.size + Vector2{2.0f, 2.0f}}, Color::black());
    canvas.draw_rect(body, GOLD);
    canvas.draw_circle(body.position + body.size / 2.0f, 0.09f * s, KEYHOLE);
}

}  // namespace qel
