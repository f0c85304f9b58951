/*
 * Flies a rod until it meets land or a unit, plants it, and then calls down strikes on a schedule.
 * Horizontal distance from the caster limits the crackles in flight, the planted rod's life and
 * the schedule entries that may fire. tick runs _crackles and _fly until _plant sets _landed; from
 * then on it counts _age and launches through _strike. setup must come first, since it stores the
 * strike record and the caster's place.
 */
#include "spells/storm/ConductorRodBehavior.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "combat/Silhouette.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "match/ShotEvents.h"
#include "spells/DrawingRandom.h"
#include "spells/storm/RodVisual.h"
#include "units/Familiars.h"
#include "units/UnitMatch.h"

namespace qel {

ConductorRodBehavior::ConductorRodBehavior() : _sparks(DrawingRandom::make()) {}

void ConductorRodBehavior::setup(Projectile& p) {
    _strike_record = p.spell ? p.spell->secondary_spell : nullptr;
    // Taken once, so the caster's later walking does not change the distance; without a living
    // owner the rod's own start is used.
    _caster_x = p.owner_player.alive() ? p.owner_player.position().x : p.position.x;
    auto visual = std::make_unique<RodVisual>();
    _visual = ObjectRef<RodVisual>(visual.get());
    p.add(std::move(visual));
}

// Nothing is done here because _fly makes its own contact test.
bool ConductorRodBehavior::on_terrain_contact(Projectile& p, Point2 at) {
    (void)p;
    (void)at;
    return true;
}

bool ConductorRodBehavior::on_unit_contact(Projectile& p, const UnitRef& unit) {
    (void)p;
    (void)unit;
    return true;
}

// The level is added to BASE_LIFE in both tick and _crackles, so it has an effect only while dist
// is larger than BASE_LIFE.
int ConductorRodBehavior::_storm_cloud(const Projectile& p) const {
    const Combat* game = p.game_ref;
    if (!game || !game->_familiars_on() || !p.owner_player.alive()) return 0;
    return game->_familiar_level(p.owner_player.seat(), Familiars::STORM_CLOUD);
}

void ConductorRodBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    const double dist = std::max(MIN_DIST, std::fabs(p.position.x - _caster_x));
    if (RodVisual* v = _visual.get()) v->set_state({p.vel_x, p.vel_y}, _landed);
    if (!_landed) {
        _crackles(p, dist);
        _fly(p);
        return;
    }
    ++_age;
    p.position = _rest;
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    const double life = std::min(static_cast<double>(BASE_LIFE + _storm_cloud(p)), dist);
    for (size_t i = 0; i < SCHEDULE.size(); ++i) {
        const auto [at, offset] = SCHEDULE[i];
        // With dist 120, entries timed after 120 never fire and the life is at most 120 ticks.
        // Strikes run before the life test, which is strict, so an entry timed exactly at life
        // still fires.
        if (at != _age || _fired[i] || at > dist) continue;
        _fired[i] = true;
        _strike(p, p.position.x + offset);
    }
    if (_age > life) p.remove_silently();
}

bool ConductorRodBehavior::_meets(const Projectile& p, Point2 at, const UnitMask::Bodies& bodies) const {
    const PixelTerrain* t = p.map_ref.get();
    const UnitMask* mask = p.game_ref ? &p.game_ref->match().world().unit_mask() : nullptr;
    for (const Point2& o : Silhouette::default_disc()) {
        const int x = static_cast<int>(std::floor(at.x + o.x));
        const int y = static_cast<int>(std::floor(at.y + o.y));
        if (t && t->is_solid(x, y)) return true;
        if (mask && !bodies.empty() && mask->solid(bodies, x, y)) return true;
    }
    return false;
}

void ConductorRodBehavior::_fly(Projectile& p) {
    const PixelTerrain* t = p.map_ref.get();
    const double width = t ? t->width : BARE_WIDTH;
    const double height = t ? t->height : BARE_HEIGHT;
    if (p.position.x < -LOST_MARGIN || p.position.x > width + LOST_MARGIN || p.position.y > height) {
        p.remove_silently();
        return;
    }
    UnitMask::Bodies bodies;
    if (Combat* game = p.game_ref) bodies = UnitMask::discs(game->match().match_surface(), p.owner_player.surface());
    p.vel_y += Projectile::GRAVITY;
    if (_meets(p, p.position, bodies)) {
        _plant(p);
        return;
    }
    const Point2 next{p.position.x + p.vel_x, p.position.y + p.vel_y + Projectile::GRAVITY};
    // Planting keeps p.position, the last free place, instead of next, so the rod does not sink
    // into what it met.
    if (_meets(p, next, bodies)) {
        _plant(p);
        return;
    }
    p.position = next;
    p._tick_whoosh();
}

void ConductorRodBehavior::_plant(Projectile& p) {
    _landed = true;
    _rest = p.position;
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    // tick has already updated the picture for this step, so without this call it would show
    // flight for one more tick.
    if (RodVisual* v = _visual.get()) v->set_state({}, true);
}

void ConductorRodBehavior::_strike(Projectile& p, double x) {
    Combat* game = p.game_ref;
    // Without a strike record the rod still lands and ends, with neither sound nor strike.
    if (!_strike_record || !game) return;
    ShotEvents::add(p, SpellSoundPlayed{STRIKE_SOUND});
    Projectile* s = game->_make_projectile({x, SKY_Y});
    if (!s) return;
    s->set_tag("sky_strike", true);
    s->set_tag("bolts_already_fired", BOLTS_ALREADY_FIRED);
    // Each component is a third of the way from (x, -480) to the rod, truncated: a rod at (900,
    // 600) and x = 810 give 30 and 360.
    const int64_t vx = static_cast<int64_t>(p.position.x - x) / 3;
    const int64_t vy = static_cast<int64_t>(p.position.y + 480.0) / 3;
    s->set_tag("strike_velocity16", nlohmann::json::array({vx, vy}));
    // The strike gets an empty owner; the kill count is handed over separately below.
    s->setup_with_spell(_strike_record, {0.0, 1.0}, 1.0, p.map_ref.get(), UnitRef{});
    s->vel_x = 0.0;
    s->vel_y = 0.0;
    s->game_ref = game;
    s->caster_kill_count = p.caster_kill_count;
    s->child_projectile_spawned.connect([game](Projectile* c) { game->_on_carpet_bomb_dropped(c); });
    p.child_projectile_spawned.emit(s);
}

void ConductorRodBehavior::_crackles(Projectile& p, double dist) {
    Combat* game = p.game_ref;
    // An n of 0 or less gives no crackle, and bounded is then never asked for an empty range. When
    // n is 150 there are three, with a and b from -150 to 149, so offsets of -6 to 5 px.
    const int n = static_cast<int>(std::min(dist, static_cast<double>(BASE_LIFE + _storm_cloud(p)))) - 50;
    for (int i = 0; i < n; i += 50) {
        const int a = static_cast<int>(_sparks.bounded(static_cast<uint32_t>(2 * n))) - n;
        const int b = static_cast<int>(_sparks.bounded(static_cast<uint32_t>(2 * n))) - n;
        if (game) game->_lightning_crackle({p.position.x + a / 25, p.position.y + b / 25}, {});
    }
}

}  // namespace qel
