/*
 * Wraps a behaviour in a motionless, harmless shot so that the match steps it along with its other
 * live shots.
 */
#include "spells/WorldObject.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"

namespace qel {
namespace {

// Built on first use and shared by all carriers, so nothing specific to one object belongs in it.
const SpellPtr& carrier_record() {
    static const SpellPtr record = [] {
        auto s = std::make_shared<Spell>();
        s->spell_name = "World Object";
        s->behavior_owns_movement = true;
        // The behaviour draws what shows; the carrier has no picture of its own.
        s->behavior_draws_visual = true;
        s->damage_min = 0;
        s->damage_max = 0;
        s->splash_damage = false;
        s->explosion_radius = 0.0;
        s->terrain_damage = false;
        return s;
    }();
    return record;
}

}  // namespace

Projectile* WorldObject::launch(Combat* game, Point2 at, std::unique_ptr<ProjectileBehavior> behaviour, UnitRef owner,
                                PixelTerrain* map) {
    if (!game || !behaviour) return nullptr;
    Projectile* p = game->_make_projectile(at);
    if (!p) return nullptr;
    p->setup_with_spell(carrier_record(), Point2{0.0, 1.0}, 0.0, map, owner);
    // Rest and game_ref are set before the behaviour's setup runs, so setup can rely on the game
    // and may itself give the shot a velocity without having it cleared afterwards.
    p->vel_x = 0.0;
    p->vel_y = 0.0;
    p->monitoring = false;
    p->game_ref = game;
    p->behavior_node = std::move(behaviour);
    p->behavior_node->setup(*p);
    game->active_projectiles.emplace_back(p);
    return p;
}

}  // namespace qel
