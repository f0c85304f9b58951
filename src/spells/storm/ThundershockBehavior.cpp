/*
 * Fires a stream of instant bolts from one fixed origin and, separately, a single delayed breath
 * bolt. For the stream, setup turns the shot's velocity or its sky-strike tags into an origin and
 * a march step, and tick paces the bolts and decides when the stream ends. _fire then walks the
 * line until something solid or the edge of the box stops it, and launches child shots on a hit.
 * The breath takes its aim on its first tick, waits, fires once and lingers while its beam shows.
 */
#include "spells/storm/ThundershockBehavior.h"

#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "match/ShotEvents.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/UnitMask.h"
#include "spells/ChildLaunch.h"
#include "spells/storm/ChainLightningBehavior.h"
#include "units/AimMeter.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {
namespace {

// Rounds to the nearest half: 14.4 becomes 14.5 and 19.2 becomes 19.0.
double half_pixels(double v) { return std::round(2.0 * v) / 2.0; }

// Tests four points 2 px around the truncated position; the centre itself is not tested. Either
// pointer may be null, which skips that kind of obstacle.
bool cross(const PixelTerrain* t, const UnitMask* mask, const UnitMask::Bodies& bodies, Point2 p) {
    const int x = static_cast<int>(std::trunc(p.x)), y = static_cast<int>(std::trunc(p.y));
    const int pts[4][2] = {{x + 2, y}, {x - 2, y}, {x, y - 2}, {x, y + 2}};
    for (const auto& q : pts) {
        if (t && t->is_solid(q[0], q[1])) return true;
        if (mask && mask->solid(bodies, q[0], q[1])) return true;
    }
    return false;
}

}  // namespace

void ThundershockBehavior::setup(Projectile& p) {
    if (p.spell) _strike = p.spell->secondary_spell;
    const double len = DetMath::sqrt(p.vel_x * p.vel_x + p.vel_y * p.vel_y);
    // A shot with almost no velocity aims right, which also avoids dividing by zero.
    direction = len < 0.001 ? Point2{1.0, 0.0} : Point2{p.vel_x / len, p.vel_y / len};
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    const Point2 march{half_pixels(direction.x * MARCH_SPEED), half_pixels(direction.y * MARCH_SPEED)};
    // The march advances half the rounded velocity per probe. An aim of (0.6, 0.8) gives a
    // velocity of (14.5, 19.0) and a step of (7.25, 9.5).
    march_step = {march.x / 2.0, march.y / 2.0};
    const nlohmann::json sky = p.get_tag("sky_strike", false);
    if (sky.is_boolean() && sky.get<bool>()) {
        origin = p.position;
        const nlohmann::json v = p.get_tag("strike_velocity16", nullptr);
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
            const double ax = v[0].get<double>(), ay = v[1].get<double>();
            // Converting a non-finite or out-of-range double to an integer is undefined, so such
            // values leave the default origin and step in place.
            if (std::isfinite(ax) && std::isfinite(ay) && std::fabs(ax) < 1e9 && std::fabs(ay) < 1e9) {
                const int64_t a = static_cast<int64_t>(std::trunc(ax)), b = static_cast<int64_t>(std::trunc(ay));
                // The tag is in sixteenths of a pixel: 200 moves the origin 12 px, and the step
                // below becomes 100 / 16 = 6.25 px. The shift drops the fraction before the move.
                origin = {origin.x + static_cast<double>(a >> 4), origin.y + static_cast<double>(b >> 4)};
                march_step = {static_cast<double>(a >> 1) / 16.0, static_cast<double>(b >> 1) / 16.0};
            }
        }
        const nlohmann::json fired = p.get_tag("bolts_already_fired", 9);
        // Starting at nine leaves one bolt of the ten, plus the familiar's extra when there is an
        // owner.
        bolts_fired = fired.is_number_integer() ? fired.get<int>() : 9;
    } else {
        origin = p.position;
        const int spell_id = p.spell ? p.spell->spell_id : -1;
        if (Player* w = p.owner_player.player()) {
            const Vec2 o = AimMeter::origin(w->aim_body());
            const double d = AimMeter::launch_distance(w->aim_body(), spell_id);
            origin = {o.x + direction.x * d, o.y + direction.y * d};
        } else if (Creature* c = p.owner_player.creature()) {
            const Vec2 o = AimMeter::origin(c->aim_body());
            const double d = AimMeter::launch_distance(c->aim_body(), spell_id);
            origin = {o.x + direction.x * d, o.y + direction.y * d};
        }
        // A cast from a unit starts one full march velocity, that is two probe steps, beyond the
        // launch point.
        origin = {origin.x + march.x, origin.y + march.y};
    }
    p.position = origin;
    p.monitoring = false;
}

// Without terrain no point counts as inside, so a march then ends after its first step.
bool ThundershockBehavior::_in_box(const PixelTerrain* t, Point2 at) const {
    if (!t) return false;
    return at.x >= -SIDE_MARGIN && at.x <= t->width + SIDE_MARGIN && at.y >= SKY_TOP && at.y <= t->height;
}

void ThundershockBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (Player* w = p.owner_player.player()) {
        // The baseline is the hit points seen on the first tick and is not raised by healing.
        // Falling below it ends the stream, even before the first bolt at step 5. Creature casters
        // are not tested.
        if (_caster_hp < 0) _caster_hp = w->hp;
        else if (w->hp < _caster_hp) {
            p.remove_silently();
            return;
        }
    }
    // With ten bolts they fire at steps 5 to 50, and the shot is removed at step 55, the next time
    // this test passes.
    if (++steps % TICKS_PER_BOLT != 0) return;
    if (_extra < 0) {
        _extra = 0;
        if (Combat* g = p.game_ref; g && !p.owner_player.empty() && g->_familiars_on())
            _extra = (g->_familiar_level(p.owner_player.seat(), Familiars::STORM_CLOUD) / 4) / 5;
    }
    if (bolts_fired >= NUM_BOLTS + _extra) {
        p.remove_silently();
        return;
    }
    _fire(p);
    ++bolts_fired;
}

void ThundershockBehavior::_fire(Projectile& p) {
    Combat* game = p.game_ref;
    PixelTerrain* t = p.map_ref.get();
    Point2 at = origin;
    // Digging comes before the march, so ground right around the origin does not stop the bolt at
    // once. An origin above the terrain's top digs nothing.
    if (_in_box(t, origin) && origin.y >= 0.0 && game) game->_dig_circle(origin, START_DIG);
    const UnitMask* mask = game ? &game->match().world().unit_mask() : nullptr;
    const UnitMask::Bodies bodies =
        game ? UnitMask::discs(game->match().match_surface(), p.owner_player.surface()) : UnitMask::Bodies{};
    bool hit = false;
    for (int i = 0; i < MAX_MARCH_STEPS; ++i) {
        if (cross(t, mask, bodies, at)) {
            hit = true;
            break;
        }
        at = {at.x + march_step.x, at.y + march_step.y};
        // Checked after the move, so a bolt that misses is drawn to the first point outside the
        // box.
        if (!_in_box(t, at)) break;
    }
    bolts.push_back({origin, at, hit});
    ShotEvents::add(p, BoltShown{origin.narrow(), at.narrow(), BOLT_LIFE_TICKS});
    // A miss is still recorded and shown, but launches no child shots.
    if (!hit || !game) return;
    if (_strike) {
        ChildLaunch::Child c;
        c.record = _strike;
        c.at = at;
        c.direction = {0.0, 1.0};
        c.power = 1.0;
        c.owner = p.owner_player;
        c.map = t;
        c.caster_kill_count = p.caster_kill_count;
        ChildLaunch::launch(game, c, ChildLaunch::Register::ANNOUNCE, &p);
    }
    if (p.owner_player.empty()) {
        ChildLaunch::Child c;
        c.record = ChildLaunch::record(CHAIN_RECORD);
        // The ball starts 4 px above the hit, with its age preset as for the balls in
        // StormBehavior.
        c.at = {at.x, at.y - 4.0};
        c.direction = {0.0, 1.0};
        c.power = 1.0;
        c.map = t;
        if (Projectile* ball = ChildLaunch::launch(game, c, ChildLaunch::Register::ANNOUNCE, &p))
            if (auto* b = dynamic_cast<ChainLightningBehavior*>(ball->behavior_node.get())) b->age = 950;
    }
}

void StormDragonBreathBehavior::setup(Projectile& p) {
    // The minion's attack frames are its look's.
    p.monitoring = false;
}

void StormDragonBreathBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    // The aim is taken here rather than in setup; clearing the velocity afterwards keeps the shot
    // in place while it waits.
    if (steps == 0) {
        const double len = DetMath::sqrt(p.vel_x * p.vel_x + p.vel_y * p.vel_y);
        _direction = len < 0.001 ? Point2{1.0, 0.0} : Point2{p.vel_x / len, p.vel_y / len};
        _origin = p.position;
        p.vel_x = 0.0;
        p.vel_y = 0.0;
    }
    ++steps;
    if (fired) {
        // The bolt fires at step 20 and the shot goes at step 31, on the eleventh tick after it.
        if (++_since > BEAM_LIFE) p.remove_silently();
        return;
    }
    if (steps < HOLD) return;
    _fire(p);
    fired = true;
}

void StormDragonBreathBehavior::_fire(Projectile& p) {
    Combat* game = p.game_ref;
    const PixelTerrain* t = p.map_ref.get();
    Point2 at = _origin;
    const Point2 step{_direction.x * BOLT_STEP, _direction.y * BOLT_STEP};
    // Land is tested at four points, but units by distance to their centres: 18 px for a player,
    // half the size plus 2 for a creature. The owner is skipped.
    auto probe = [&](Point2 q) {
        const int x = static_cast<int>(std::trunc(q.x)), y = static_cast<int>(std::trunc(q.y));
        const int pts[4][2] = {{x + PROBE, y}, {x - PROBE, y}, {x, y - PROBE}, {x, y + PROBE}};
        for (const auto& r : pts)
            if (t && t->is_solid(r[0], r[1])) return true;
        if (!game) return false;
        for (Player* w : game->players())
            if (w && UnitRef(w) != p.owner_player &&
                DetMath::dist(Point2{w->position.x, w->position.y}, q) < 16.0 + 2.0)
                return true;
        for (Creature* c : game->creatures())
            if (c && UnitRef(c) != p.owner_player &&
                DetMath::dist(Point2{c->position.x, c->position.y}, q) < c->creature_size() / 2.0 + 2.0)
                return true;
        return false;
    };
    for (int i = 0; i < MAX_STEPS; ++i) {
        if (probe(at)) {
            hit = true;
            break;
        }
        at = {at.x + step.x, at.y + step.y};
        // Without terrain this bound does not apply, and the step limit ends the march after 512 *
        // 12 = 6144 px.
        if (t && (at.x < -640.0 || at.x > t->width + 640.0 || at.y > t->height || at.y < -480.0)) break;
    }
    end_point = at;
    ShotEvents::add(p, BoltShown{_origin.narrow(), at.narrow(), BEAM_LIFE, true, HOLD});
    if (!hit || !game || !p.spell) return;
    game->_apply_explosion(at, p.spell->explosion_radius, p.spell.get(), UnitRef(), Point2{}, true);
    if (p.spell->explosion_sprite_sheet) game->_spawn_explosion_at(at, *p.spell, true);
}

}  // namespace qel
