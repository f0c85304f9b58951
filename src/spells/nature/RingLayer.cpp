/*
 * Plants mines step by step on rings around a stationary point. tick() counts its age, turns it
 * into an angle, and tests one point per ring against the terrain; _plant() then builds a
 * motionless shot from the stored spell and registers it with the combat. The carrying projectile
 * is removed silently once the age passes the linger limit.
 */
#include "spells/nature/RingLayer.h"

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "platform/log/Log.h"
#include "spells/SpellAngles.h"

namespace qel {

RingLayer::RingLayer(SpellPtr mine, SpellAsset picture, int rings)
    : _mine(std::move(mine)), _picture(std::move(picture)) {
    if (rings > MAX_RINGS) Log::warn("SPELLS ", "ring layer of ", rings, " rings clamped to ", MAX_RINGS);
    _rings = std::clamp(rings, 1, MAX_RINGS);
}

void RingLayer::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    ++_age;
    if (_age > LINGER_TICKS) {
        p.remove_silently();
        return;
    }
    if (_age < RING_FIRST || (_age - RING_FIRST) % RING_EVERY != 0) return;
    // Age 4 gives k = 0, straight along +y; age 9 gives k = 1, which is 24 degrees on. The last
    // angle, k = 14, comes at age 74.
    const int k = (_age - RING_FIRST) / RING_EVERY;
    if (k >= RING_ANGLES) return;
    const double a = SpellAngles::TWO_PI * k / RING_ANGLES;
    const PixelTerrain* t = p.map_ref.get();
    for (int i = 0; i < _rings; ++i) {
        const double r = RING_RADIUS + RING_SPACING * i;
        const Point2 at{p.position.x + r * DetMath::sin(a), p.position.y + r * DetMath::cos(a)};
        // Flooring comes before the cast because a bare cast rounds toward zero and would turn
        // -0.5 into pixel 0.
        if (t && t->is_solid(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)))) _plant(p, at);
    }
}

void RingLayer::_plant(Projectile& p, Point2 at) {
    Combat* g = p.game_ref;
    if (!_mine || !g) return;
    Projectile* m = g->_make_projectile(at);
    if (!m) return;
    m->setup_with_spell(_mine, Point2{0.0, 1.0}, 0.0, p.map_ref.get(), p.owner_player);
    m->vel_x = 0.0;
    m->vel_y = 0.0;
    m->game_ref = g;
    // The mine is built here directly, so its explosion has to be wired to the combat by hand.
    m->exploded.connect([g](Point2 pos, double r, const Spell* s, UnitRef hit, Point2 v) {
        g->_on_projectile_exploded(pos, r, s, hit, v);
    });
    g->persistent_mines.emplace_back(m);
    if (_mine->explosion_sprite_sheet) g->_spawn_explosion_at(at, *_mine, true);
}

}  // namespace qel
