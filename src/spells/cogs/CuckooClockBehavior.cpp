/*
 * The explosion only queues its work: the bird and the bits are created later, in a deferred call
 * that holds copies of the position and the bit record. Without a secondary record, neither
 * appears.
 */
#include "spells/cogs/CuckooClockBehavior.h"

#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "platform/scene/ObjectRef.h"
#include "spells/ChildLaunch.h"
#include "spells/SpellAngles.h"
#include "spells/cogs/CuckooBird.h"
#include "world/MapRegistry.h"

namespace qel {

void CuckooClockBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    if (!p.spell || !p.spell->secondary_spell || !p.game_ref) return;
    const SpellPtr bit = p.spell->secondary_spell;
    // The clock may be gone when the deferred call runs, so it is held by a checked reference; a
    // lost clock or parent cancels everything.
    const ObjectRef<Projectile> clock(&p);
    p.game_ref->defer([clock, position, bit] {
        Projectile* c = clock.get();
        if (!c || !c->parent()) return;
        auto bird = std::make_unique<CuckooBird>();
        bird->owner = c->owner_player;
        bird->start(position.x, position.y, MapRegistry::instance().current_map_name);
        c->parent()->add(std::move(bird));
        for (int i = 0; i < BITS; ++i) {
            const double a = SpellAngles::TWO_PI * i / BITS;
            ChildLaunch::Child k;
            k.record = bit;
            k.at = position;
            // The four bits leave at about (0, -2), (4, -4), (0, -6) and (-4, -4), all upward.
            k.velocity = {DetMath::sin(a) * 4.0, DetMath::cos(a) * 2.0 - 4.0};
            k.direction = {0.0, 1.0};
            k.power = 0.0;
            k.owner = c->owner_player;
            k.map = c->map_ref.get();
            k.caster_kill_count = c->caster_kill_count;
            ChildLaunch::launch(c->game_ref, k, ChildLaunch::Register::ANNOUNCE, c);
        }
    });
}

}  // namespace qel
