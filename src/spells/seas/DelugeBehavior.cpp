/*
 * Holds a shot still and uses its step count as the clock for sounds, drops and the end of the
 * rain. The caster's health is checked before the drop, so a tick that finds it hurt releases
 * nothing.
 */
#include "spells/seas/DelugeBehavior.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "match/ShotEvents.h"
#include "spells/ChildLaunch.h"
#include "units/UnitMatch.h"

namespace qel {

void DelugeBehavior::setup(Projectile& p) {
    _child = p.spell ? p.spell->secondary_spell : nullptr;
    p.monitoring = false;
    p.vel_x = 0.0;
    p.vel_y = 0.0;
}

void DelugeBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    const int64_t count = p.tick_count;
    // Sounds fall on counts 4, 9, 14 and so on.
    if (count % SOUND_EVERY == 4) ShotEvents::add(p, SpellSoundPlayed{SOUND});
    const UnitRef caster = p.owner_player;
    if (caster.alive() && caster.hp() > 0) {
        // The baseline is taken once and healing does not raise it: from 50, healed to 60 and hit
        // down to 55, the rain goes on; at 49 it stops. A dead caster skips this check.
        if (_baseline < 0) _baseline = caster.hp();
        if (caster.hp() < _baseline) {
            p.remove_silently();
            return;
        }
    }
    if (count > WINDOW) {
        p.remove_silently();
        return;
    }
    if (count % EVERY == 0) _drop(p);
}

void DelugeBehavior::_drop(Projectile& p) {
    Combat* game = p.game_ref;
    if (!game || !_child) return;
    UnitMatch& m = game->match();
    // Three shared random numbers are drawn in a fixed order, x, vx, vy; reordering them changes
    // the results.
    const double x = p.position.x - 15.0 + 30.0 * m.shared_randf();
    // The cast comes before the subtraction because unsigned 0 - 1 would wrap; the result is
    // -1/16, 0 or 1/16.
    const double vx = (static_cast<int64_t>(m.shared_u32() % 3) - 1) / 16.0;
    const double vy = (49.0 + m.shared_randf() * 30.0) / 16.0;
    ChildLaunch::Child c;
    c.record = _child;
    c.at = {x, p.position.y};
    c.velocity = {vx, vy};
    c.owner = p.owner_player;
    c.map = p.map_ref.get();
    c.caster_kill_count = p.caster_kill_count;
    ChildLaunch::launch(game, c, ChildLaunch::Register::ANNOUNCE, &p);
}

}  // namespace qel
