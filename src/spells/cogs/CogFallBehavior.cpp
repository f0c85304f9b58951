/*
 * Both behaviours turn the host's monitoring off and test a silhouette, built once in setup,
 * against land and units themselves. The cog tests where it is and then where it would go, and
 * answers land with a bounce and a unit with an explosion. The comet walks its whole move in
 * sub-steps and explodes at the first hit. Either is removed silently once it is out of the arena.
 */
#include "spells/cogs/CogFallBehavior.h"

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "platform/image/Image.h"
#include "spells/ChildLaunch.h"
#include "spells/SpellPictures.h"
#include "spells/TerrainBite.h"
#include "spells/cogs/PictureContact.h"
#include "spells/frost/FrostBurst.h"

namespace qel {

void CogFallBehavior::setup(Projectile& p) {
    p.monitoring = false;
    if (p.spell && p.spell->projectile_texture)
        if (auto pic = SpellPictures::get(p.spell->projectile_texture.path)) _shape = PictureContact::silhouette(*pic);
}

void CogFallBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    // An age of -1 becomes 0 here; any other age climbs by one and stops just past AGE_FREEZE.
    if (_age.age == -1) _age.age = 0;
    else if (_age.age <= AgeMachine::AGE_FREEZE) ++_age.age;
    if (_age.age >= AgeMachine::AGE_DETONATE) {
        _stamp(p);
        p.remove_silently();
        return;
    }
    const PixelTerrain* t = p.map_ref.get();
    const Point2 start = p.position;
    if (PictureContact::out_of_arena(t, start)) {
        p.remove_silently();
        return;
    }
    // The caster is left out of the contact tests at low ages, since the cog may still overlap the
    // unit that threw it.
    const UnitRef skip = _age.age < OWNER_MASK_AGES ? p.owner_player : UnitRef{};
    const PictureContact::Hit here = PictureContact::test(_shape, t, p.game_ref, start, skip);
    if (here.hit && !here.unit.empty()) {
        _unit_hit(p, here.unit);
        return;
    }
    // A cog already touching land loses its speed before gravity is added, so its target is only
    // 0.25 px lower and it cannot gather speed inside the ground.
    if (here.hit) {
        p.vel_x = 0.0;
        p.vel_y = 0.0;
    }
    p.vel_y += GRAVITY;
    const Point2 target{start.x + p.vel_x, start.y + p.vel_y};
    const PictureContact::Hit c = PictureContact::test(_shape, t, p.game_ref, target, skip);
    if (!c.hit) {
        p.position = target;
        return;
    }
    if (!c.unit.empty()) {
        p.position = target;
        _unit_hit(p, c.unit);
        return;
    }
    // The normal points from the contact to the target. When the two nearly coincide it has no
    // usable direction, so straight up stands in, which also avoids dividing by zero.
    Point2 n{target.x - c.at.x, target.y - c.at.y};
    if (DetMath::sqrt(n.x * n.x + n.y * n.y) < 0.5) n = {0.0, -1.0};
    const double nl = DetMath::sqrt(n.x * n.x + n.y * n.y);
    n = {n.x / nl, n.y / nl};
    const double vn = p.vel_x * n.x + p.vel_y * n.y;
    const Point2 tangent{p.vel_x - vn * n.x, p.vel_y - vn * n.y};
    // Only motion into the surface is reflected, at half strength, and the tangent part is kept.
    // Velocity (3, 4) on flat ground with normal (0, -1) has vn = -4 and becomes (3, -2). The
    // position stays put for this tick.
    if (vn < 0.0) {
        p.vel_x = tangent.x - 0.5 * vn * n.x;
        p.vel_y = tangent.y - 0.5 * vn * n.y;
    }
    _age.bounce(DetMath::sqrt(tangent.x * tangent.x + tangent.y * tangent.y));
}

void CogFallBehavior::_unit_hit(Projectile& p, const UnitRef& u) {
    p.direct_hit_player = u;
    p._explode();
}

void CogFallBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)position;
    (void)radius;
    _stamp(p);
}

// Reached both from settling and from on_explode; the flag keeps the picture from entering the
// land twice. It is set only after a stamp, so a missing map or picture leaves it false. Footing
// is rechecked last because the land under units has changed.
void CogFallBehavior::_stamp(Projectile& p) {
    if (stamped) return;
    PixelTerrain* t = p.map_ref.get();
    if (!t || !p.spell || !p.spell->projectile_texture) return;
    auto pic = SpellPictures::get(p.spell->projectile_texture.path);
    if (!pic) return;
    t->stamp_image(pic.get(), p.position.narrow(), 1.0);
    stamped = true;
    if (p.game_ref) TerrainBite::recheck_footing(*p.game_ref);
}

std::vector<Vec2i> CometBehavior::_silhouette(const Spell& record) {
    if (!record.projectile_texture) return {};
    auto pic = SpellPictures::get(record.projectile_texture.path);
    if (!pic) return {};
    // A region without area means the whole picture. Otherwise the cut is clamped to the picture:
    // x 48 and width 32 on a picture 64 wide leave 16 columns. A region wholly outside gives an
    // empty shape.
    const SpellRect& r = record.sprite_sheet_region;
    if (r.w > 0.0f && r.h > 0.0f) {
        const int x = std::clamp(static_cast<int>(r.x), 0, pic->width());
        const int y = std::clamp(static_cast<int>(r.y), 0, pic->height());
        const int w = std::min(static_cast<int>(r.w), pic->width() - x);
        const int h = std::min(static_cast<int>(r.h), pic->height() - y);
        if (w <= 0 || h <= 0) return {};
        return PictureContact::silhouette(pic->sub_image(RectI{x, y, w, h}));
    }
    return PictureContact::silhouette(*pic);
}

void CometBehavior::setup(Projectile& p) {
    p.monitoring = false;
    if (p.spell) _shape = _silhouette(*p.spell);
}

void CometBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    ++age;
    const PixelTerrain* t = p.map_ref.get();
    const Point2 start = p.position;
    if (PictureContact::out_of_arena(t, start)) {
        p.remove_silently();
        return;
    }
    p.vel_y += GRAVITY;
    const Point2 move{p.vel_x, p.vel_y};
    const double len = DetMath::sqrt(move.x * move.x + move.y * move.y);
    // A speed of 10 gives ceil(2.5) = 3 sub-steps of about 3.3 px, so thin land or a small unit is
    // not jumped over.
    const int n = std::max(1, static_cast<int>(std::ceil(len / STEP)));
    const UnitRef skip = age < OWNER_MASK_AGES ? p.owner_player : UnitRef{};
    for (int i = 1; i <= n; ++i) {
        const Point2 q{start.x + move.x * i / n, start.y + move.y * i / n};
        const PictureContact::Hit c = PictureContact::test(_shape, t, p.game_ref, q, skip);
        if (!c.hit) continue;
        // The fragments start from the picture's position at contact, while the explosion itself
        // happens at the touched point.
        burst_centre = q;
        if (!c.unit.empty()) p.direct_hit_player = c.unit;
        p.position = c.at;
        p._explode();
        return;
    }
    p.position = {start.x + move.x, start.y + move.y};
    p._tick_whoosh();
}

void CometBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    // burst_centre is unset if the explosion did not come from tick's contact test; the blast
    // position then serves.
    const Point2 from = burst_centre.is_none() ? position : burst_centre;
    FrostBurst::burst(p.game_ref, from, ChildLaunch::record(FRAGMENT), FRAGMENTS, FRAGMENT_SPEED, p.map_ref.get(),
                      p.owner_player, -4.0);
}

}  // namespace qel
