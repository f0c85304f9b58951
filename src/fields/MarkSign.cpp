/*
 * Keeps a pulsing, turning crosshair on a unit while it is alive and tagged. Each advance checks
 * that first, then copies the unit's size and position; the drawing works from the copied size and
 * the running time.
 */
#include "fields/MarkSign.h"

#include <cmath>

#include "platform/gfx/CanvasCommandList.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

MarkSign::MarkSign(UnitRef u) : Node2D("MarkSign"), unit(std::move(u)) {
    add_to_group("hold_scenery");
    set_z_index(6);
    set_z_as_relative(false);
    // Top level keeps the unit's own transform from being added to the world position that advance
    // sets.
    set_top_level(true);
    set_process_mode(ProcessMode::ALWAYS);
    set_process(true);
}

void MarkSign::advance(double delta) {
    Node* n = unit.player() ? static_cast<Node*>(unit.player()) : static_cast<Node*>(unit.creature());
    if (!unit.alive() || !n || !n->has_tag("smoke_mark")) {
        if (parent()) queue_free();
        return;
    }
    _t += delta;
    if (const Creature* c = unit.creature()) _size = c->creature_size();
    if (const Player* p = unit.player()) _size = p->CHARACTER_SIZE;
    const Point2 at = unit.position();
    set_position(Vector2{static_cast<float>(at.x), static_cast<float>(at.y)});
    queue_redraw();
}

void MarkSign::on_draw(CanvasCommandList& canvas) {
    const Color red{230.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f, 0.85f};
    const Color black{0.0f, 0.0f, 0.0f, 0.85f};
    // A 32 px unit gives 16 + 6 = 22 px, pulsing by 1 px either way about every 1.26 s.
    const float r = static_cast<float>(_size / 2.0 + 6.0 + std::sin(5.0 * _t));
    canvas.draw_arc(Vector2{}, r, 0.0f, 6.2831853f, 40, black, 3.0f);
    canvas.draw_arc(Vector2{}, r, 0.0f, 6.2831853f, 40, red, 1.0f);
    // The wider black pass goes first, so the red lines drawn over it keep a dark edge.
    for (const auto& [colour, width] : {std::pair{black, 3.0f}, std::pair{red, 1.0f}}) {
        for (int k = 0; k < 4; ++k) {
            const double a = 1.2 * _t + k * 1.5707963267948966;
            const float cx = static_cast<float>(std::cos(a));
            const float cy = static_cast<float>(std::sin(a));
            const Vector2 in{std::round(cx * (r - 4.0f)), std::round(cy * (r - 4.0f))};
            const Vector2 out{std::round(cx * (r + 5.0f)), std::round(cy * (r + 5.0f))};
            canvas.draw_line(in, out, colour, width);
            // (-cy, cx) is the arm's direction turned by a quarter, which makes this the crossbar
            // at its outer end, about 3 px to each side.
            const Vector2 across{std::round(-cy * 3.0f), std::round(cx * 3.0f)};
            canvas.draw_line(Vector2{out.x - across.x, out.y - across.y}, Vector2{out.x + across.x, out.y + across.y},
                             colour, width);
        }
    }
}

}  // namespace qel
