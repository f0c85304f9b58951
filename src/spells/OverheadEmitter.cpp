/*
 * Carries the steps that overhead emitters share: hang stores the child record and stops the shot,
 * throw_child launches children tied to it, and release hands it to the match's storms.
 */
#include "spells/OverheadEmitter.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "spells/ChildLaunch.h"

namespace qel {

void OverheadEmitter::hang(Projectile& p, const SpellPtr& child) {
    _child = child;
    p.monitoring = false;
    p.vel_x = 0.0;
    p.vel_y = 0.0;
}

void OverheadEmitter::release(Projectile& p) {
    if (_released) return;
    // Set before the call out, so a repeated or nested release returns early until the flag is
    // cleared.
    _released = true;
    if (p.game_ref) p.game_ref->storms.release_persistent_emitter(&p);
}

Projectile* OverheadEmitter::throw_child(Projectile& p, const SpellPtr& record, Point2 at, Point2 velocity,
                                         bool with_owner, bool copies_kills) {
    if (!record) return nullptr;
    ChildLaunch::Child c;
    c.record = record;
    c.at = at;
    c.velocity = velocity;
    c.direction = {0.0, 1.0};
    if (with_owner) c.owner = p.owner_player;
    c.map = p.map_ref.get();
    // Without copies_kills the child starts from a count of zero.
    c.caster_kill_count = copies_kills ? p.caster_kill_count : 0;
    return ChildLaunch::launch(p.game_ref, c, ChildLaunch::Register::ANNOUNCE, &p);
}

}  // namespace qel
