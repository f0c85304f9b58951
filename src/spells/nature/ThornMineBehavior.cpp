/*
 * Keeps a planted mine quiet while something covers it. The first tick only arms it; from the
 * second on, tick() asks _held() and explodes the mine as soon as neither terrain nor a unit's
 * circle contains its position.
 */
#include "spells/nature/ThornMineBehavior.h"

#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

void ThornMineBehavior::setup(Projectile& p) {
    p.add_to_group(GROUP);
    p.monitoring = false;
}

void ThornMineBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (!_armed) {
        _armed = true;
        return;
    }
    if (!_held(p)) p._explode();
}

bool ThornMineBehavior::_held(Projectile& p) const {
    if (const PixelTerrain* t = p.map_ref.get();
        t && t->is_solid(static_cast<int>(std::floor(p.position.x)), static_cast<int>(std::floor(p.position.y))))
        return true;
    Combat* g = p.game_ref;
    // Without a combat there are no units to ask, so off solid ground the mine counts as uncovered
    // and goes off.
    if (!g) return false;
    for (Player* w : g->players()) {
        if (!w || w->is_being_freed() || g->match().player_dead(w->player_index())) continue;
        const Vec2 c = w->position;
        // Each unit is a circle around its centre: one of size 32 holds the mine up to and
        // including 16 px away.
        if (DetMath::dist(p.position, Point2{c.x, c.y}) <= w->CHARACTER_SIZE / 2.0) return true;
    }
    for (Creature* c : g->creatures()) {
        if (!c || c->is_being_freed()) continue;
        if (DetMath::dist(p.position, Point2{c->position.x, c->position.y}) <= c->creature_size() / 2.0) return true;
    }
    return false;
}

}  // namespace qel
