/*
 * Watches the bomb's fuse whether it flies or is stuck, since both ticks go through _check. When
 * the fuse runs low it collapses once: units in range are sent toward the bomb and a ring is
 * added, which the blast later removes.
 */
#include "fields/VoidBombCollapse.h"

#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "fields/CollapseRing.h"
#include "fields/Hop.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

void VoidBombCollapse::tick(Projectile& p, double delta) {
    (void)delta;
    _check(p);
}

void VoidBombCollapse::stuck_tick(Projectile& p) { _check(p); }

void VoidBombCollapse::_check(Projectile& p) {
    if (p.has_exploded) return;
    // A record without a frame fuse has 0 here and collapses at once.
    if (!_collapsed && p.fuse_frames_remaining <= COLLAPSE_TICKS) {
        _collapsed = true;
        _collapse(p);
    }
    // Repeated every step, so speed the bomb gains after the collapse is cleared again.
    if (_collapsed) {
        p.vel_x = 0.0;
        p.vel_y = 0.0;
    }
}

void VoidBombCollapse::_collapse(Projectile& p) {
    Combat* game = p.game_ref;
    if (!game) return;
    const Point2 target = p.position;
    std::vector<UnitRef> units;
    const std::vector<Player*> players = game->players();
    for (size_t s = 0; s < players.size(); ++s)
        if (players[s] && !game->match().player_dead(static_cast<int>(s))) units.emplace_back(players[s]);
    for (Creature* c : game->creatures())
        if (c) units.emplace_back(c);
    for (const UnitRef& u : units) {
        if (!u.alive() || u.under_water()) continue;
        const Point2 at = u.position();
        const Point2 d{target.x - at.x, target.y - at.y};
        const double len = DetMath::vlen(d);
        // Units closer than 4 px are left where they are, and one at exactly 192 px is out of
        // reach.
        if (len < MIN_PULL || len >= REACH) continue;
        // The hop is given 22 steps of the 30 left on the fuse, which leaves 8 before the blast.
        Hop::send(u, d, ARRIVE_TICKS);
    }
    auto ring = std::make_unique<CollapseRing>();
    ring->set_position(Vector2{static_cast<float>(target.x), static_cast<float>(target.y)});
    _ring = game->container_node().add(std::move(ring));
}

void VoidBombCollapse::on_explode(Projectile& p, Point2 position, double radius) {
    (void)p;
    (void)position;
    (void)radius;
    // The reference is empty if the bomb blew up before collapsing.
    if (CollapseRing* r = _ring.get()) r->queue_free();
}

}  // namespace qel
