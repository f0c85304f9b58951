/*
 * Lowers a point of light from the host's position, brightens a beam above it and ends in a blast.
 * Each tick first moves the point, then derives the intensity from the host's step count, may add
 * a spark, and lastly tests for the burst. The beam is a child of the shot, while the sparks hang
 * on the shot's parent so that they can outlast it.
 */
#include "spells/overlight/SkyRayBehavior.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "combat/Silhouette.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/UnitMask.h"
#include "spells/DrawingRandom.h"
#include "spells/overlight/SkyBeam.h"
#include "units/UnitMatch.h"

namespace qel {

SkyRayBehavior::SkyRayBehavior() : _spark_random(DrawingRandom::make()) {}

double SkyRayBehavior::intensity(int64_t age) {
    double b = static_cast<double>(age);
    // The fade meets the rise without a jump: the formula also gives 118 at age 118, then 106.2 at
    // 119 and 0 at 128. Past that it goes negative, which the max below holds at 0.
    if (age > FADE_AGE) b = (15104.0 - 118.0 * static_cast<double>(age)) / 10.0;
    return std::max(2.0 * b, 0.0);
}

void SkyRayBehavior::setup(Projectile& p) {
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    _beam = p.add(std::make_unique<SkyBeam>());
    if (Node* container = p.parent()) {
        // Held through an ObjectRef because the sparks free themselves, possibly before or after
        // this shot goes.
        _sparks = ObjectRef<SkySparks>(container->add(std::make_unique<SkySparks>()));
    }
}

bool SkyRayBehavior::_meets(Projectile& p, const UnitMask::Bodies& bodies, double x, double ny) const {
    const PixelTerrain* t = p.map_ref.get();
    Combat* game = p.game_ref;
    const UnitMask* mask = game ? &game->match().world().unit_mask() : nullptr;
    for (const Point2& o : Silhouette::default_disc()) {
        // Floor rather than a plain cast, so that negative coordinates round down too: -0.5
        // belongs to pixel -1, not 0.
        const double px = std::floor(x + o.x), py = std::floor(ny + o.y);
        if (t && t->is_solid(static_cast<int>(px), static_cast<int>(py))) return true;
        if (mask && mask->solid(bodies, px, py)) return true;
    }
    return false;
}

void SkyRayBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) {
        if (_beam) _beam->hide();
        if (SkySparks* s = _sparks.get()) s->source_gone();
        return;
    }
    const PixelTerrain* t = p.map_ref.get();
    // The caster is solid too.
    const UnitMask::Bodies bodies =
        p.game_ref ? UnitMask::discs(p.game_ref->match().match_surface()) : UnitMask::Bodies{};
    // The descent goes pixel by pixel and tests the next place before moving there, so the point
    // stops just short of the obstacle and cannot skip thin land. It also stops above the map's
    // lower edge.
    for (int i = 0; i < MAX_DESCENT; ++i) {
        const double ny = p.position.y + 1.0;
        if (t && static_cast<int64_t>(std::trunc(ny)) >= t->height) break;
        if (_meets(p, bodies, p.position.x, ny)) break;
        p.position.y = ny;
    }
    const int64_t age = p.tick_count;
    _intensity = intensity(age);
    if (_beam)
        _beam->show_at(Vector2{static_cast<float>(p.position.x), static_cast<float>(p.position.y)},
                       static_cast<float>(BEAM_TOP), static_cast<float>(_intensity));
    // The chance grows with age, about one in two at age 64. The place is drawn only when a spark
    // is due: up to 48 px to either side, at a height between the beam's top and the point.
    if (_spark_random.next_real() * SPARK_CHANCE < static_cast<double>(age)) {
        const double s = -SPARK_SPREAD + 2.0 * SPARK_SPREAD * _spark_random.next_real();
        const double top = BEAM_TOP + (p.position.y - BEAM_TOP) * _spark_random.next_real();
        if (SkySparks* f = _sparks.get())
            f->add(Vector2{static_cast<float>(p.position.x + s), static_cast<float>(top)});
    }
    if (age >= BURST_AGE) {
        if (Combat* game = p.game_ref) game->_spawn_light_burst(p.position);
        p._explode();
        // Lets the sparks node free itself when empty; the has_exploded branch above does the same
        // for a blast that began elsewhere.
        if (SkySparks* f = _sparks.get()) f->source_gone();
    }
}

}  // namespace qel
