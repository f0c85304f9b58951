/*
 * Runs two kinds of frost shot by their age and by how they touch the ground. The fragment's tick
 * and contact handlers share one age counter, and its ways to rest meet in _settle. The snow drop
 * returns true for a contact it has dealt with and false to hand it back; its splash comes from a
 * blast on a unit.
 */
#include "spells/frost/IceFragmentBehavior.h"

#include <cmath>
#include <memory>
#include <vector>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/UnitMask.h"
#include "spells/SpellPictures.h"
#include "spells/TerrainBite.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

void IceFragmentBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    // Counting stops at 251, so time alone never reaches the 300 that settles; on_bounce has to
    // set it.
    if (age <= AGE_FREEZE) ++age;
    if (age >= AGE_SETTLE) {
        _settle(p);
        return;
    }
    ++life;
    if (!_last.is_none() && DetMath::dist(p.position, _last) < STILL_DISTANCE) ++still;
    else still = 0;
    _last = p.position;
    if ((still >= STILL_TICKS && age >= AGE_FAST) || life >= LIFE_CAP) _settle(p);
}

void IceFragmentBehavior::on_bounce(Projectile& p, Point2 at) {
    (void)at;
    if (p.has_exploded) return;
    // At age 120 a fast skid goes back to 50, while a slow touch jumps to 300 and the next tick
    // settles. At 50 or less a slow touch changes nothing.
    if (std::fabs(p.last_bounce_v_t) >= SLOW_TANGENT) age = AGE_FAST;
    else if (age > AGE_FAST) age = AGE_SETTLE;
}

bool IceFragmentBehavior::on_terrain_contact(Projectile& p, Point2 at) {
    (void)at;
    if (p.has_exploded) return true;
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    if (age >= AGE_FAST) _settle(p);
    return true;
}

void IceFragmentBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    if (!p.direct_hit_player.empty() && p.game_ref) p.game_ref->_frost_puff(position);
}

void IceFragmentBehavior::_settle(Projectile& p) {
    // Set first, because the other handlers return early on this flag.
    p.has_exploded = true;
    PixelTerrain* t = p.map_ref.get();
    if (t && p.spell && p.spell->projectile_texture && p.position.y >= STAMP_MIN_Y) {
        if (auto pic = SpellPictures::get(p.spell->projectile_texture.path))
            t->stamp_image(pic.get(), p.position.narrow());
    }
    p.remove_silently();
}

void SnowDropBehavior::tick(Projectile& p, double delta) {
    (void)p;
    (void)delta;
    ++age;
}

bool SnowDropBehavior::on_terrain_contact(Projectile& p, Point2 at) {
    const PixelTerrain* t = p.map_ref.get();
    if (!t) return false;
    const Point2 v{p.vel_x, p.vel_y};
    const Point2 back{p.position.x - v.x, p.position.y - v.y};
    const Vec2 nf = t->get_surface_normal(static_cast<int>(at.x), static_cast<int>(at.y));
    const Point2 n{nf.x, nf.y};
    // Splits the velocity along the normal and the slope, halving both. With v (3, 4) on flat
    // ground, n (0, -1), vn is -4 and vt is (1.5, 0): that is over SLIDE, so the drop leaves at
    // (1.5, -2).
    const double vn = v.x * n.x + v.y * n.y;
    const Point2 vt{(v.x - n.x * vn) * 0.5, (v.y - n.y * vn) * 0.5};
    if (DetMath::sqrt(vt.x * vt.x + vt.y * vt.y) > SLIDE) {
        // One more tick takes the age past 50, so a later slow touch is left to the record's
        // rules.
        age = SETTLE_AGE;
        p.position = back;
        if (vn < 0.0) {
            p.vel_x = vt.x + n.x * (-vn * 0.5);
            p.vel_y = vt.y + n.y * (-vn * 0.5);
        } else {
            p.vel_x = vt.x;
            p.vel_y = vt.y;
        }
        return true;
    }
    if (age > SETTLE_AGE) return false;
    p.position = back;
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    return true;
}

void SnowDropBehavior::on_explode(Projectile& p, Point2 pos, double radius) {
    (void)radius;
    Combat* game = p.game_ref;
    if (p.direct_hit_player.empty() || !game || !p.spell) return;
    game->_frost_puff(pos);
    // The splash record is made from the drop's record as it stands now, so
    // a hotfix or a reloaded record is never met by a stale copy.
    const auto splash = std::make_shared<Spell>(*p.spell);
    splash->splash_damage = true;
    // Targets are gathered before any damage, so a death cannot disturb the loops over the
    // rosters.
    std::vector<UnitRef> near;
    for (Player* w : game->players())
        if (w && !w->is_being_freed() && !game->match().player_dead(w->player_index())) near.emplace_back(w);
    for (Creature* c : game->creatures())
        if (c && !c->is_being_freed()) near.emplace_back(c);
    for (const UnitRef& u : near) {
        if (u == p.direct_hit_player || !u.surface()) continue;
        // A unit of radius 12 is reached when its centre is within 20 px, compared as squares
        // (400).
        const double reach = REACH + UnitMask::radius_of(*u.surface());
        const Vec2 c = UnitMask::centre(*u.surface());
        const double dx = c.x - pos.x, dy = c.y - pos.y;
        if (dx * dx + dy * dy <= reach * reach)
            game->_apply_damage_to_entity(u, pos, REACH, *splash, p.direct_hit_player, p.owner_player);
    }
    TerrainBite::crater(game, pos, DIG);
}

}  // namespace qel
