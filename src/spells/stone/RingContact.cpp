/*
 * Answers, without keeping any state, whether a rock at a point touches something and whether it
 * has left the arena, and sets off its blast. Land is probed before units, so a rock touching both
 * reports land only. A missing terrain or game merely skips its half of the contact test.
 */
#include "spells/stone/RingContact.h"

#include <cmath>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

Point2 RingContact::norm(Point2 v) {
    const double l2 = v.x * v.x + v.y * v.y;
    if (l2 == 0.0) return {};
    const double l = DetMath::sqrt(l2);
    return {v.x / l, v.y / l};
}

RingContact::Hit RingContact::test(const PixelTerrain* t, Combat* game, Point2 p, int radius, const UnitRef& skip) {
    Hit hit;
    if (t) {
        double sx = 0.0, sy = 0.0;
        int n = 0;
        // Solidity is read at the truncated pixel, but the unrounded coordinates are summed, so
        // hit.at can fall between pixels.
        auto probe = [&](double x, double y) {
            if (!t->is_solid(static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)))) return;
            sx += x;
            sy += y;
            ++n;
        };
        for (int r : {radius, radius / 2})
            for (const Vec2i& o : t->get_circle_outline(r)) probe(p.x + o.x, p.y + o.y);
        probe(p.x, p.y);
        if (n > 0) {
            hit.terrain = true;
            hit.at = {sx / n, sy / n};
            return hit;
        }
    }
    if (!game) return hit;
    auto near = [&](const UnitRef& u, Point2 at, double size) {
        if (u.empty() || u == skip) return false;
        // Touching exactly does not count: with radius 10 a player, size 32, is met at distance 25
        // but not at 26.
        if (DetMath::dist(at, p) >= radius + size / 2.0) return false;
        hit.unit = u;
        hit.at = at;
        return true;
    };
    for (Player* w : game->players())
        if (w && !w->is_being_freed() && near(UnitRef(w), Point2{w->position.x, w->position.y}, 32.0)) return hit;
    for (Creature* c : game->creatures())
        if (c && !c->is_being_freed() &&
            near(UnitRef(c), Point2{c->position.x, c->position.y}, static_cast<double>(c->creature_size())))
            return hit;
    return hit;
}

bool RingContact::out_of_arena(const PixelTerrain* t, Point2 p) {
    const double w = t ? t->width : 1920.0, h = t ? t->height : 960.0;
    // There is no upper limit, so a rock may climb to any height; on a 1920-px terrain x from -640
    // to 2560 is still inside.
    return p.x < -640.0 || p.x > w + 640.0 || p.y > h + 128.0;
}

void RingContact::blast(Combat* game, const Spell& record, Point2 at) {
    if (!game) return;
    game->_apply_explosion(at, record.explosion_radius, &record, UnitRef(), Point2{}, true);
    if (record.explosion_sprite_sheet) game->_spawn_explosion_at(at, record, true);
}

}  // namespace qel
