/*
 * Draws a tether by reading the caster's state afresh each frame instead of being told when it
 * ends. advance frees the node once holds fails, and draw_at builds the wave from the two current
 * positions and the time it is given.
 */
#include "fields/TetherLine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/CanvasCommandList.h"
#include "match/SmokeView.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

_TetherLine::_TetherLine(UnitRef caster, UnitRef tethered)
    : Node2D("TetherLine"), a(std::move(caster)), b(std::move(tethered)) {
    add_to_group("hold_scenery");
    set_z_index(6);
    // The points are the units' own positions, so a parent's offset must not be added.
    set_top_level(true);
    set_process(true);
}

bool _TetherLine::holds() const {
    // Comparing ids drops this line when the caster is tethered to another unit.
    const Player* p = a.player();
    return p && a.alive() && b.alive() && p->tethered_to == b.id() && p->tether_turns > 0 && shown(a) && shown(b);
}

bool _TetherLine::shown(const UnitRef& unit) {
    if (!unit.alive()) return false;
    if (const Player* p = unit.player()) return p->hp > 0 && !p->sunk;
    const Creature* c = unit.creature();
    return c && c->creature_hp > 0;
}

double _TetherLine::opacity_in(const SmokeView* view) const {
    if (!view) return 1.0;
    auto node = [](const UnitRef& u) -> const Node* {
        if (const Player* p = u.player()) return p;
        return u.creature();
    };
    return std::min(view->opacity_of(node(a)), view->opacity_of(node(b)));
}

void _TetherLine::advance(double delta) {
    if (!holds()) {
        if (parent()) queue_free();
        return;
    }
    _t += delta;
    queue_redraw();
}

void _TetherLine::on_draw(CanvasCommandList& canvas) { draw_at(canvas, _t); }

void _TetherLine::draw_at(CanvasCommandList& canvas, double t) const {
    // Checked here too, because a view may call this without advance having run.
    if (!holds()) return;
    const Point2 from = a.position();
    const Point2 to = b.position();
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // One piece per 8 px, at least two: a 100 px line gets 12.
    const int n = std::max(2, static_cast<int>(len / 8.0));
    // Two units on the same spot give length 0, and the test avoids dividing by it.
    const double nx = len > 0 ? -dy / len : 0.0;
    const double ny = len > 0 ? dx / len : 0.0;
    std::vector<Vector2> points{Vector2{static_cast<float>(from.x), static_cast<float>(from.y)}};
    for (int i = 1; i <= n; ++i) {
        const double k = static_cast<double>(i) / n;
        // The last sine is 0 at both ends, so the wave stays fixed to the units and swings at most
        // 3 px between them.
        const double side = std::sin(12.0 * k - 6.0 * t) * 3.0 * std::sin(3.141592653589793 * k);
        points.push_back(
            Vector2{static_cast<float>(from.x + dx * k + nx * side), static_cast<float>(from.y + dy * k + ny * side)});
    }
    canvas.draw_polyline(points, Color{0.55f, 0.4f, 1.0f, 0.35f}, 4.0f);
    canvas.draw_polyline(points, Color{0.85f, 0.78f, 1.0f, 0.9f}, 1.5f);
}

}  // namespace qel
