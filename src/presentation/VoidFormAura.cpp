/*
 * Draws the circling motes in two passes at different depths, this node taking the far half and
 * its Front child the near half. Both passes work from the one clock t, so advance() queues a
 * redraw for both.
 */
#include "presentation/VoidFormAura.h"

#include <cmath>
#include <numbers>

namespace qel {

namespace {
const Color RIM = Color::from_rgba8(130, 100, 236);
const Color RIM_LIT = Color::from_rgba8(196, 176, 255);
const Color CORE = Color::from_rgba8(14, 8, 30);

// Rounded to whole pixels: angle 0 gives (22, -4), and a quarter turn gives y = 8.8 - 4 = 4.8,
// rounded to 5.
Vector2 mote_at(double a) {
    return {static_cast<float>(std::round(std::cos(a) * 22)), static_cast<float>(std::round(std::sin(a) * 22 * 0.4 - 4))};
}
}  // namespace

VoidFormAura::VoidFormAura() : FxNode("VoidFormAura") {
    set_z_index(-1);
    _front = make_child<Front>();
    _front->set_z_index(2);
}

void VoidFormAura::advance(double delta) {
    if (!std::isfinite(delta) || delta <= 0) return;
    t += delta;
    queue_redraw();
    _front->queue_redraw();
}

void VoidFormAura::draw_half(CanvasCommandList& canvas, bool front) const {
    for (int k = 0; k < MOTES; ++k) {
        const double a = SPEED * t + 2 * std::numbers::pi * k / 3;
        // Puts a mote in exactly one pass: at t = 0 the angles are 0, 120 and 240 degrees, and
        // only the second is in front.
        if ((std::sin(a) > 0) != front) continue;
        const Vector2 p = mote_at(a), tail = mote_at(a - 0.35);
        canvas.draw_line(tail, p, RIM.with_alpha(0.5f), 2.0f);
        canvas.draw_rect(Rect2{p.x - 3, p.y - 3, 6, 6}, Color::black());
        canvas.draw_rect(Rect2{p.x - 2, p.y - 2, 4, 4}, RIM);
        canvas.draw_rect(Rect2{p.x - 2, p.y - 2, 2, 1}, RIM_LIT);
        canvas.draw_rect(Rect2{p.x - 1, p.y - 1, 2, 2}, CORE);
    }
}

void VoidFormAura::Front::on_draw(CanvasCommandList& canvas) {
    if (auto* aura = dynamic_cast<VoidFormAura*>(parent())) aura->draw_half(canvas, true);
}

}  // namespace qel
