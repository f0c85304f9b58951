/*
 * Turns a launched shot into a still blast that charges in place and then explodes. setup() turns
 * monitoring off; the first tick() uses the shot's velocity as a heading, lets flash_point()
 * choose the landing point, strengthens the record and adds the lens. From then on a single
 * counter drives both the lens and the explosion.
 */
#include "spells/arcane/ArcaneFlashBehavior.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "combat/Projectile.h"
#include "combat/UnitRef.h"
#include "core/DetMath.h"
#include "spells/LensSpot.h"
#include "spells/effects/Energiser.h"
#include "units/AimMeter.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {
namespace {

int64_t sign(int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

void ArcaneFlashBehavior::setup(Projectile& p) { p.monitoring = false; }

Point2 ArcaneFlashBehavior::flash_point(const UnitRef& caster, Point2 dir) {
    const Player* player = caster.player();
    const Creature* minion = caster.creature();
    const AimBody body = player ? player->aim_body() : minion->aim_body();
    const Vec2 origin = AimMeter::origin(body);
    const double ox = std::floor(origin.x);
    const double oy = std::floor(origin.y);
    const int64_t reach = static_cast<int64_t>(AimMeter::launch_distance(body, REACH_SPELL));
    const Point2 along{ox + dir.x * static_cast<double>(reach), oy + dir.y * static_cast<double>(reach)};
    if (!player || !player->fire_point) return along;
    // Whole-pixel offsets from the aim origin give the direction in integers; fire_far keeps only
    // their signs, so (-40, 7) becomes (-1, 1), one of eight headings.
    int64_t gx = static_cast<int64_t>(std::floor(player->fire_point->x)) - static_cast<int64_t>(ox);
    int64_t gy = static_cast<int64_t>(std::floor(player->fire_point->y)) - static_cast<int64_t>(oy);
    if (player->fire_far) {
        gx = sign(gx);
        gy = sign(gy);
    }
    if (gx == 0 && gy == 0) return along;
    // The lower bound of 1 keeps the integer divisions below from dividing by zero.
    const int64_t n = std::max<int64_t>(1, DetMath::hypot16(gx, gy));
    return {ox + static_cast<double>(reach * gx / n), oy + static_cast<double>(reach * gy / n)};
}

void ArcaneFlashBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (!placed) {
        placed = true;
        // The heading must be read before the velocity is cleared further down; a nearly still
        // shot heads along +x.
        const double len = DetMath::sqrt(p.vel_x * p.vel_x + p.vel_y * p.vel_y);
        const Point2 dir = len > 0.001 ? Point2{p.vel_x / len, p.vel_y / len} : Point2{1.0, 0.0};
        if (p.owner_player.alive()) p.position = flash_point(p.owner_player, dir);
        p.vel_x = 0.0;
        p.vel_y = 0.0;
        p.spell = Energiser::boosted(p.spell, p.game_ref, p.owner_player);
        auto lens = std::make_unique<LensSpot>();
        lens->set_radius(static_cast<float>(LENS_RADIUS));
        lens->set_intensity(0.0f);
        _lens = ObjectRef<LensSpot>(lens.get());
        p.add(std::move(lens));
    }
    ++_counter;
    lens_intensity = 256.0 * std::min(_counter, WAIT) / WAIT;
    if (LensSpot* l = _lens.get()) l->set_intensity(static_cast<float>(lens_intensity));
    // The placing tick already counts as 1, so the lens stands at 256 * 25 / 25 = 256 on the tick
    // that explodes.
    if (_counter == WAIT) p._explode();
}

}  // namespace qel
