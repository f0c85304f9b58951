/*
 * The emitter stays still and acts only as a clock: its step count decides when a pair of waves is
 * launched, how high they start and when it ends. The drawn side waves are added to it as a child
 * and read the same count.
 */
#include "spells/seas/OceansFuryBehavior.h"

#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/PixelTerrain.h"
#include "spells/ChildLaunch.h"
#include "spells/seas/OceansFuryWaves.h"

namespace qel {

void OceansFuryBehavior::setup(Projectile& p) {
    _wave_record = p.spell ? p.spell->secondary_spell : nullptr;
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    // Cast at its caster, it must never explode on them.
    p.monitoring = false;
    const PixelTerrain* t = p.map_ref.get();
    p.add(std::make_unique<OceansFuryWaves>(&p, t ? t->width : 1920, t ? t->height : 960));
}

void OceansFuryBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    const int64_t age = p.tick_count;
    // Checked before the terrain, so the spell still ends when there is no map to launch on.
    if (age > LIFE) {
        p.remove_silently();
        return;
    }
    const PixelTerrain* t = p.map_ref.get();
    if (!t) return;
    // At the launch ages the height grows by 124 and wraps at 480: ages 4, 8, 12 and 16 give 124,
    // 248, 372 and 16.
    const int h = rise_of(age);
    const double y = static_cast<double>(t->height) - h;
    // A higher start also climbs faster: 124 pixels up gives −7.75 a step.
    const double rise = -h * (1.0 / 16.0);
    if (age % EVERY != 0) return;
    _wave(p, {-MARGIN, y}, {1.0, 0.0}, {SWEEP, rise});
    _wave(p, {t->width + MARGIN, y}, {-1.0, 0.0}, {-SWEEP, rise});
}

void OceansFuryBehavior::_wave(Projectile& p, Point2 at, Point2 direction, Point2 velocity) {
    Combat* game = p.game_ref;
    if (!game || !_wave_record) return;
    ChildLaunch::Child c;
    c.record = _wave_record;
    c.at = at;
    c.velocity = velocity;
    c.direction = direction;
    c.owner = p.owner_player;
    c.map = p.map_ref.get();
    c.caster_kill_count = p.caster_kill_count;
    // The self cast connects no child event: the waves are registered here.
    if (Projectile* w = ChildLaunch::launch(game, c, ChildLaunch::Register::ANNOUNCE)) game->_on_carpet_bomb_dropped(w);
}

}  // namespace qel
