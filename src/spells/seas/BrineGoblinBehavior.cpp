#include "spells/seas/BrineGoblinBehavior.h"

#include <limits>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "spells/ChildLaunch.h"
#include "units/Creature.h"

namespace qel {

void BrineGoblinBehavior::on_death() {
    Creature* c = creature.get();
    Combat* g = game;
    if (!c || !g) return;
    const Point2 at = Point2::of(c->position);
    g->defer([g, at] {
        ChildLaunch::Child ch;
        ch.record = ChildLaunch::record(BOMB_RECORD);
        ch.at = at;
        ch.direction = {0.0, 1.0};
        ch.power = 0.0;
        ch.map = g->terrain();
        Projectile* p = ChildLaunch::launch(g, ch, ChildLaunch::Register::SELF);
        // The fuse has run out: the next fuse count of the step ends it.
        if (p && p->fuse_timer > 0.0) p->fuse_timer = std::numeric_limits<double>::min();
    });
}

}  // namespace qel
