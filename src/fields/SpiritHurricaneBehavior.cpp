/*
 * Pins the shot to a centre chosen on its first step and has Whirlwind sweep around it until its
 * lifetime is over.
 */
#include "fields/SpiritHurricaneBehavior.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "fields/Whirlwind.h"
#include "units/Creature.h"

namespace qel {

void SpiritHurricaneBehavior::setup(Projectile& p) {
    p.vel_x = 0.0;
    p.vel_y = 0.0;
}

void SpiritHurricaneBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (_centre.is_none()) {
        // The shot's own position stands when the owner is already gone.
        _centre = p.position;
        if (p.owner_player.alive()) {
            _centre = p.owner_player.position();
            if (Creature* c = p.owner_player.creature()) {
                c->creature_hp = 0;
                if (p.game_ref) p.game_ref->_remove_dead_creatures({c});
                // The consumed minion must not be passed to later sweeps, so they get an empty
                // reference instead.
                _caster_counted = false;
            }
        }
    }
    p.position = _centre;
    const int64_t age = p.tick_count;
    const UnitRef skip = _caster_counted ? p.owner_player : UnitRef{};
    if (Whirlwind::sweep_due(age) && p.game_ref) Whirlwind::sweep(*p.game_ref, p, _centre, age, skip, true, false);
    if (age > Whirlwind::LIFETIME_TICKS) p._explode();
}

}  // namespace qel
