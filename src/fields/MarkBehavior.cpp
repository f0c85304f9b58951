/*
 * Resolves a mark in a single step: it settles the target point, gathers players and creatures,
 * tags those in range, adds the ring and removes the shot. _done and has_exploded keep a later
 * tick from marking again.
 */
#include "fields/MarkBehavior.h"

#include <memory>
#include <vector>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "fields/MarkRing.h"
#include "fields/MarkSign.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

void MarkBehavior::setup(Projectile& p) { p.monitoring = false; }

void MarkBehavior::mark(Node& unit, int seat, int turns) {
    unit.set_tag("smoke_mark", nlohmann::json::array({seat, turns}));
}

void MarkBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (_done || p.has_exploded) return;
    _done = true;
    // 1. No aimed point (or the zero point): round the shot itself.
    Point2 target = p.aim_target_pos;
    if (!target.is_finite() || target == Point2{}) target = p.position;
    // 2.
    if (Combat* game = p.game_ref) {
        // A caster that is no longer alive gives seat -1; the units are marked all the same.
        const int marker = p.owner_player.alive() ? p.owner_player.seat() : -1;
        std::vector<std::pair<Node*, UnitRef>> units;
        for (Player* w : game->players())
            if (w) units.emplace_back(w, UnitRef(w));
        for (Creature* c : game->creatures())
            if (c) units.emplace_back(c, UnitRef(c));
        for (auto& [node, ref] : units) {
            if (!ref.alive() || DetMath::dist2(ref.position(), target) > RADIUS * RADIUS) continue;
            mark(*node, marker, TURNS);
            // A unit marked again keeps its present sign, which checks just that the tag exists,
            // so the new tag carries it on.
            if (!node->find_child("MarkSign")) node->add_child(std::make_unique<MarkSign>(ref));
        }
        auto ring = std::make_unique<MarkRing>();
        ring->radius = RADIUS;
        ring->set_position(Vector2{static_cast<float>(target.x), static_cast<float>(target.y)});
        game->container_node().add(std::move(ring));
    }
    // 3.
    p.has_exploded = true;
    p.remove_silently();
}

}  // namespace qel
