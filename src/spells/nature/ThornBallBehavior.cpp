/*
 * Drives two thorn shots that share a puff trail. The ball's setup() stores the secondary spell,
 * and its first terrain contact stamps a picture, launches that spell as a motionless child and
 * removes the ball. The bomb instead explodes normally and then launches a RingLayer, which does
 * the planting over the following steps.
 */
#include "spells/nature/ThornBallBehavior.h"

#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "match/ShotEvents.h"
#include "spells/ChildLaunch.h"
#include "spells/SpellPictures.h"
#include "spells/WorldObject.h"
#include "spells/nature/RingLayer.h"
#include "units/Familiars.h"

namespace qel {

void ThornBallBehavior::setup(Projectile& p) {
    if (p.spell) _mine = p.spell->secondary_spell;
}

void ThornBallBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (!p.has_exploded && trail.step()) ShotEvents::puff(p, PuffShown::VINE, p.position);
}

bool ThornBallBehavior::on_terrain_contact(Projectile& p, Point2 at) {
    (void)at;
    // Contact is reported as handled here too, without stamping or planting a second time.
    if (p.has_exploded) return true;
    if (PixelTerrain* t = p.map_ref.get()) {
        if (auto pic = SpellPictures::get(PICTURE)) t->stamp_image(pic.get(), p.position.narrow());
    }
    if (_mine && p.game_ref) {
        ChildLaunch::Child c;
        c.record = _mine;
        c.at = p.position;
        c.direction = {0.0, 1.0};
        c.power = 0.0;
        c.owner = p.owner_player;
        c.map = p.map_ref.get();
        c.caster_kill_count = p.caster_kill_count;
        // The launch may yield no projectile, so became_mine is emitted only for one that exists.
        if (Projectile* m = ChildLaunch::launch(p.game_ref, c, ChildLaunch::Register::ANNOUNCE, &p))
            m->became_mine.emit(m);
    }
    p.remove_silently();
    return true;
}

void ThornBombBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (!p.has_exploded && trail.step()) ShotEvents::puff(p, PuffShown::VINE, p.position);
}

void ThornBombBehavior::stuck_tick(Projectile& p) {
    // Flight and sticking advance the same trail counter, so the puff rhythm carries on across the
    // landing.
    if (!p.has_exploded && trail.step()) ShotEvents::puff(p, PuffShown::VINE, p.position);
}

void ThornBombBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    Combat* g = p.game_ref;
    if (!g || !p.parent() || !p.spell) return;
    int level = 0;
    if (g->_familiars_on()) level = g->_familiar_level(p.owner_player.seat(), Familiars::FUNGUS);
    // Integer division adds a ring per 20 full levels: level 19 gives 1 ring, 20 gives 2 and 45
    // gives 3. With familiars off the level stays 0, and RingLayer caps the count.
    const int rings = 1 + level / 20;
    WorldObject::launch(g, position,
                        std::make_unique<RingLayer>(p.spell->secondary_spell, p.spell->projectile_texture, rings),
                        p.owner_player, p.map_ref.get());
}

}  // namespace qel
