/*
 * Decides where a unit or a placed object may go by combining bounds, the entangled tag and
 * _disc_clear, which tests a disc against land and units. Spots are given as feet points with y
 * growing downward, so the tested disc has its centre half a size above them. Blink, smoke step
 * and pounce start from gate_spot_valid and add their own range or path tests. The dive check
 * works apart from these, comparing distances to other units on the floor row.
 */
#include "combat/SpotRules.h"

#include <cmath>
#include <limits>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/UnitMask.h"
#include "units/AimMeter.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

AimBody body_of(const UnitRef& u) {
    // An empty reference gives a default body instead of failing.
    if (const Player* p = u.player()) return p->aim_body();
    if (const Creature* c = u.creature()) return c->aim_body();
    return AimBody{};
}

bool entangled(const UnitRef& u) {
    if (const Player* p = u.player()) return p->has_tag("entangled");
    if (const Creature* c = u.creature()) return c->has_tag("entangled");
    return false;
}

bool sinking_or_sunk(const UnitRef& u) {
    if (const Player* p = u.player()) return p->sinking || p->sunk;
    if (const Creature* c = u.creature()) return c->sinking;
    return false;
}

double dist(Point2 a, Point2 b) { return DetMath::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

}  // namespace

int SpotRules::world_w() const {
    const PixelTerrain* t = _combat.terrain();
    return t && t->terrain_image ? t->width : DEFAULT_W;
}

int SpotRules::world_h() const {
    const PixelTerrain* t = _combat.terrain();
    return t && t->terrain_image ? t->height : DEFAULT_H;
}

Point2 SpotRules::aim_origin(const UnitRef& u) { return Point2::of(AimMeter::origin(body_of(u))); }
double SpotRules::aim_size(const UnitRef& u) { return AimMeter::unit_size(body_of(u)); }

// Land is sampled at the centre and along the outline, not over the whole disc. `ignore` is the
// unit that may overlap the spot, normally the one about to move there.
bool SpotRules::_disc_clear(Point2 centre, double radius, const UnitRef& ignore) const {
    const PixelTerrain* t = _combat.terrain();
    const bool land = t && t->terrain_image;
    const int cx = static_cast<int>(centre.x);
    const int cy = static_cast<int>(centre.y);
    const int r = static_cast<int>(radius);
    // Gives `outline` something to refer to without land; towers are then tested at the centre
    // pixel only.
    const std::vector<Vec2i> none;
    const std::vector<Vec2i>& outline = land ? t->get_circle_outline(r) : none;
    if (land) {
        if (t->is_solid(cx, cy)) return false;
        for (const Vec2i& o : outline)
            if (t->is_solid(cx + o.x, cy + o.y)) return false;
    }
    UnitMatch& m = _combat.match();
    const UnitMask::Bodies bodies = UnitMask::discs(m.match_surface(), ignore.surface());
    const UnitMask& mask = m.world().unit_mask();
    for (const UnitMask::Body& b : bodies) {
        // A tower is tested by its mask pixels instead of a circle. The list of one body keeps the
        // mask test to this tower alone.
        if (b.tower) {
            const UnitMask::Bodies one{b};
            if (mask.solid(one, cx, cy)) return false;
            for (const Vec2i& o : outline)
                if (mask.solid(one, cx + o.x, cy + o.y)) return false;
            continue;
        }
        // Discs that just touch are accepted: two radii of 16 need a distance of at least 32.
        if (dist(centre, Point2{b.cx, b.cy}) < radius + b.r) return false;
    }
    return true;
}

bool SpotRules::gate_spot_valid(const UnitRef& entity, Point2 feet) const {
    const double s = _unit_size(entity);
    // For a unit of size 32 in a 1920 x 960 world, the feet may stand at x 32 to 1888 and y 32 to
    // 944.
    if (feet.x < s || feet.x > world_w() - s) return false;
    if (feet.y < s || feet.y > world_h() - 16.0) return false;
    if (entangled(entity)) return false;
    return _disc_clear(Point2{feet.x, feet.y - s / 2.0}, s / 2.0, entity);
}

bool SpotRules::spot_valid(Point2 at) const {
    if (at.x < SPOT_SIZE || at.x > world_w() - SPOT_SIZE) return false;
    if (at.y < SPOT_SIZE || at.y > world_h() - SPOT_SIZE) return false;
    // The empty reference exempts no unit, so the caster's own body can block the spot too.
    return _disc_clear(Point2{at.x, at.y - SPOT_SIZE / 2.0}, SPOT_SIZE / 2.0, UnitRef{});
}

Point2 SpotRules::portal_entrance(const UnitRef& caster) const {
    const Point2 o = aim_origin(caster);
    const double size = aim_size(caster);
    const double feet_y = o.y + size / 2.0;
    // The entrance lies 32 above the unit's top edge: an origin at y 500 with size 32 has its feet
    // at 516 and the entrance at 452.
    return Point2{o.x, feet_y - size - 32.0};
}

bool SpotRules::portal_valid(const UnitRef& caster, Point2 target) const {
    // Both ends must be free, so a good target is still refused when something blocks the space
    // over the caster.
    return spot_valid(target) && spot_valid(portal_entrance(caster));
}

bool SpotRules::blink_spot_valid(const UnitRef& entity, Point2 feet) const {
    if (!entity.alive() || !gate_spot_valid(entity, feet)) return false;
    const double s = _unit_size(entity);
    const Point2 origin = aim_origin(entity);
    const Point2 centre{feet.x, feet.y - s / 2.0};
    const double d = dist(origin, centre);
    if (d > BLINK_RANGE) return false;
    // The path is sampled about every 4 units: a distance of 100 gives n = 25 and 24 inner points.
    // The far end has already been tested by gate_spot_valid, and when n is below 2 the loop does
    // not run, so there is no division by zero.
    const int n = static_cast<int>(d / 4.0);
    const PixelTerrain* t = _combat.terrain();
    // Without land nothing can block the path; other units matter only at the landing.
    if (!t || !t->terrain_image) return true;
    for (int i = 1; i < n; ++i) {
        const double k = static_cast<double>(i) / n;
        const double x = origin.x + (centre.x - origin.x) * k;
        const double y = origin.y + (centre.y - origin.y) * k;
        if (t->is_solid(static_cast<int>(DetMath::floor(x)), static_cast<int>(DetMath::floor(y)))) return false;
    }
    return true;
}

bool SpotRules::smoke_step_spot_valid(const UnitRef& entity, Point2 feet) const {
    if (!entity.alive() || !gate_spot_valid(entity, feet)) return false;
    const double s = _unit_size(entity);
    return dist(aim_origin(entity), Point2{feet.x, feet.y - s / 2.0}) <= SMOKE_STEP_RANGE;
}

// Picks the unit nearest to the clicked point, provided the point is within 8 of its edge and the
// unit is within range of the pouncer. Sides are not compared. On equal distance the first one
// wins, so players come before creatures.
UnitRef SpotRules::pounce_target(const UnitRef& entity, Point2 point) const {
    UnitMatch& m = _combat.match();
    const Point2 from = aim_origin(entity);
    UnitRef best;
    double best_d = std::numeric_limits<double>::infinity();
    auto consider = [&](const UnitRef& u) {
        if (u.same(entity) || sinking_or_sunk(u)) return;
        const Point2 o = aim_origin(u);
        const double d = dist(o, point);
        if (d > _unit_size(u) / 2.0 + 8.0) return;
        if (dist(o, from) > POUNCE_RANGE) return;
        if (d < best_d) {
            best_d = d;
            best = u;
        }
    };
    for (int s = 0; s < m.seat_count(); ++s)
        if (Player* w = m.player(s); w && !m.player_dead(s) && w->hp > 0) consider(UnitRef(w));
    for (Creature* c : _combat.creatures())
        if (c && !c->is_being_freed()) consider(UnitRef(c));
    return best;
}

Point2 SpotRules::pounce_landing(const UnitRef& entity, Point2 point) const {
    const UnitRef target = pounce_target(entity, point);
    if (!target.alive()) return Point2::none();
    const double t = _unit_size(target);
    const double s = _unit_size(entity);
    const Point2 to = aim_origin(target);
    const double feet_row = to.y + t / 2.0;
    const double tx = target.position().x;
    const double px = entity.position().x;
    const double near = px > tx ? 1.0 : -1.0;
    // The side facing the pouncer is tried first, at the target's foot level and then up to 24
    // higher, before the far side. With both sizes 32, a target at x 500 and the pouncer at 400,
    // the first try is x 466. Equal x counts as left.
    for (const double side : {near, -near})
        for (const double lift : {0.0, 8.0, 16.0, 24.0}) {
            const Point2 feet{tx + side * (t / 2.0 + s / 2.0 + 2.0), feet_row - lift};
            if (gate_spot_valid(entity, feet)) return feet;
        }
    return Point2::none();
}

double SpotRules::dive_floor(const UnitRef& diver) const {
    const PixelMover* m = nullptr;
    if (const Player* p = diver.player()) m = p->mover.get();
    else if (const Creature* c = diver.creature()) m = c->mover.get();
    // The water floor counts only when finite; the fallback is the lowest feet row that
    // gate_spot_valid accepts.
    if (m && std::isfinite(m->water_floor_y)) return m->water_floor_y;
    return world_h() - 16.0;
}

bool SpotRules::dive_spot_ok(const UnitRef& diver, double x) const {
    const double s = diver.creature() ? diver.creature()->creature_size() : 32.0;
    const PixelTerrain* t = _combat.terrain();
    if (t && t->terrain_image && (x < s || x > world_w() - s)) return false;
    const Point2 at{x, dive_floor(diver) - s / 2.0};
    // A ridden diver carries its rider along, so the rider must not block the spot. A creature
    // rider is skipped through this pointer, a player rider by comparing its riding part below.
    const Creature* rider_of = nullptr;
    if (const Creature* c = diver.creature()) rider_of = Creature::of(c->rider());
    UnitMatch& m = _combat.match();
    // A fallen wendrel still counts here.
    for (int k = 0; k < m.seat_count(); ++k) {
        const Player* w = m.player(k);
        if (!w || UnitRef(const_cast<Player*>(w)).same(diver)) continue;
        if (diver.creature() && diver.creature()->rider() == &const_cast<Player*>(w)->riding()) continue;
        if (dist(Point2::of(w->position), at) < w->CHARACTER_SIZE / 2.0 + s / 2.0) return false;
    }
    for (const Creature* c : _combat.creatures()) {
        if (!c || UnitRef(const_cast<Creature*>(c)).same(diver) || c == rider_of) continue;
        if (dist(Point2::of(c->position), at) < c->creature_size() / 2.0 + s / 2.0) return false;
    }
    return true;
}

}  // namespace qel
