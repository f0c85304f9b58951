/*
 * Plans the spells that one plain throw forecast does not cover, each against one given foe. A
 * planner forecasts where the shots, columns or bolts end up, adds up what that is worth over the
 * units, and returns a plan whose `ok` stays false unless the worth is positive. The longer
 * searches are cut into parts, and some into single steps whose state the caller holds, so the
 * work can be spread out. Bombs have a stepper of their own here, with a store of finished flights
 * that lasts until the terrain changes.
 */
#include "bot/BotSpecial.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "bot/BotFloor.h"
#include "bot/BotFootprint.h"
#include "bot/BotFootprintMemo.h"
#include "bot/BotHeading.h"
#include "combat/Silhouette.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "platform/log/Log.h"
#include "units/AimMeter.h"

namespace qel {

namespace {

double dist(Point2 a, Point2 b) { return DetMath::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

Point2 rounded(Point2 p) { return {std::round(p.x), std::round(p.y)}; }

// The throw at (angle, speed) becomes the plan, worth `value`, judged by where it lands.
void take_flight(BotPlan& plan, double angle, double speed, double value, const BotFlight& f, Point2 foe) {
    plan.ok = true;
    plan.angle = angle;
    plan.speed = speed;
    plan.value = value;
    plan.land = f.land;
    plan.miss = dist(f.land, foe);
    plan.ticks = f.ticks;
    plan.hit = f.hit;
}

}  // namespace

// The sign lets planners add up harm directly: damage to the bot's own side lowers the total,
// damage to foes raises it, and minions weigh by their own constants.
double BotSpecial::side_weight(const Game& game, int me, const BotUnit& u) {
    const bool own = u.owner == me || BotEval::ally(game, u.owner, me);
    if (own) return u.wendrel ? -BotEval::SELF : -BotEval::OWN_MINION;
    return u.wendrel ? 1.0 : BotEval::MINION;
}

int BotSpecial::arrow_reach(const Spell& spell) { return spell.spell_id == 110 ? ARROW_FULL_AGE : BotAim::HOMING_END; }

// Runs all angles of a part in one go. `occ` and `best` carry everything from step to step, so a
// caller that keeps them can take the angles one at a time with the same result.
BotPlan BotSpecial::arrow_search(const Game& game, int me, const Spell& spell, Point2 from, const BotUnit& foe,
                                 const UnitMask::Bodies& discs, BotShooter shooter, const std::vector<BotUnit>& units,
                                 int part) {
    BotPlan best;
    BotAim::Occ occ;
    for (int i = 0; i < ARROW_ANGLES; ++i)
        arrow_step(game, me, spell, from, foe, discs, shooter, units, part, i, occ, best);
    return best;
}

void BotSpecial::arrow_step(const Game& game, int me, const Spell& spell, Point2 from, const BotUnit& foe,
                            const UnitMask::Bodies& discs, BotShooter shooter, const std::vector<BotUnit>& units,
                            int part, int i, BotAim::Occ& occ, BotPlan& best) {
    const PixelTerrain* terrain = game.pixel_terrain();
    if (!terrain) return;
    // The part picks the charge; parts outside 0 to 3 are clamped to the nearest one.
    const double speed = BotAim::speed_for_bar(ARROW_BARS[static_cast<size_t>(std::clamp(part, 0, 3))]);
    const int reach = arrow_reach(spell);
    // Starts at -180 degrees and goes once round. Screen y grows downward, so the angles between
    // -180 and 0 point up.
    const double a = -DetMath::PI_D + DetMath::TAU * i / ARROW_ANGLES;
    // A flight longer than the reach, or than the best so far, is not taken:
    // it need not be flown past that.
    const int last_step = best.ok ? std::min(reach, best.ticks) : reach;
    const BotFlight f = BotAim::fly(*terrain, from, a, speed, discs, shooter, BotAim::contact_radius(&spell),
                                    BotAim::GRAVITY, &spell, &occ, foe.pos, last_step);
    // The arrow has to strike a unit, close enough to this foe to be a hit on it, and within the
    // reach; a hit on some other unit elsewhere is no plan.
    if (f.hit != "unit" || dist(f.land, foe.pos) > BotAim::DIRECT_HIT + foe.size / 2.0 || f.ticks > reach) return;
    const double v = BotEval::value(game, me, spell, f.land, f.hit, units);
    if (v <= 0.0) return;
    // The shortest flight wins and value just breaks ties. Against a best of 40 ticks worth 10, a
    // flight of 41 ticks loses even if worth 30, and one of 40 ticks must be worth more than 10.
    if (best.ok && (f.ticks > best.ticks || (f.ticks == best.ticks && v <= best.value))) return;
    take_flight(best, a, speed, v, f, foe.pos);
    best.arrow_target = rounded(foe.pos);
}

BotPlan BotSpecial::pebble_plan(const Game& game, int me, Point2 from, const BotUnit& foe,
                                const UnitMask::Bodies& discs, BotShooter shooter, const std::vector<BotUnit>& units) {
    BotPlan best;
    const PixelTerrain* t = game.pixel_terrain();
    const SpellPtr pebble = SpellLoader::fetch(PEBBLE_PATH);
    if (!t || !pebble) return best;
    for (double a : BotAim::angles_through(from, foe.pos, PEBBLE_SPEED, BotAim::GRAVITY)) {
        const BotFlight f = BotAim::fly(*t, from, a, PEBBLE_SPEED, discs, shooter, BotAim::contact_radius(pebble.get()),
                                        BotAim::GRAVITY, pebble.get());
        if (f.hit.empty()) continue;
        // One pebble is flown and its worth multiplied by the number of pebbles reckoned to hit.
        const double v = PEBBLES_HIT * BotEval::value(game, me, *pebble, f.land, f.hit, units);
        const bool better =
            !best.ok || v > best.value + 0.5 || (std::fabs(v - best.value) <= 0.5 && f.ticks < best.ticks);
        if (!better) continue;
        best.ok = true;
        best.value = v;
        best.angle = a;
        best.ticks = f.ticks;
        best.land = f.land;
        best.hit = f.hit;
        // This plan aims by a point, not an angle. At 3000 pixels out, rounding to whole pixels
        // turns the direction by less than 0.0003 radians.
        best.point = rounded({from.x + DetMath::cos(a) * 3000.0, from.y + DetMath::sin(a) * 3000.0});
    }
    // The first flight that hits is kept even at a negative value, so that a better one can
    // replace it; what is still worthless at the end is dropped here.
    if (best.ok && best.value <= 0.0) best = BotPlan{};
    return best;
}

namespace {

// The elevations 90, 84, ... -18 degrees of a fan or spray part, turned toward the foe's side.
std::vector<double> stream_angles(int part, bool right) {
    std::vector<double> out;
    for (int i = 0; i < 19; ++i) {
        // Each part takes every FAN_PARTS-th elevation, so one part already spans the range
        // coarsely and all parts together cover the 19. The double remainder maps a negative part
        // into range as well.
        if (i % BotSpecial::FAN_PARTS !=
            ((part % BotSpecial::FAN_PARTS) + BotSpecial::FAN_PARTS) % BotSpecial::FAN_PARTS)
            continue;
        const double e = (90.0 - 6.0 * i) * DetMath::PI_D / 180.0;
        // Up is negative in y. An elevation of 30 degrees becomes -30 to the right and -150 to the
        // left, mirror images of each other.
        out.push_back(right ? -e : e - DetMath::PI_D);
    }
    return out;
}

// Each pair holds a share of the spread angle and a speed mark; 0.95 and 1.05 stand for the full
// jitter down and up, which fan_step scales to the spell.
constexpr double STREAM_SAMPLES[9][2] = {{-0.8, 1.0}, {-0.4, 1.0}, {0.0, 1.0},   {0.4, 1.0}, {0.8, 1.0},
                                         {0.0, 0.95}, {0.0, 1.05}, {-0.5, 0.95}, {0.5, 1.05}};
// Offsets added to the glob's velocity in x and y. The first must stay {0, 0}, since spray_step
// uses it as the test flight.
constexpr double SPRAY_SAMPLES[9][2] = {{0, 0},     {0.6, 0},     {-0.6, 0},   {0, 0.6},   {0, -0.6},
                                        {0.6, 0.6}, {-0.6, -0.6}, {0.6, -0.6}, {-0.6, 0.6}};

}  // namespace

BotPlan BotSpecial::fan_search(const Game& game, int me, const Spell& spell, Point2 from, const BotUnit& foe,
                               const UnitMask::Bodies& discs, BotShooter shooter, const std::vector<BotUnit>& units,
                               int part) {
    BotPlan best;
    for (int i = 0; fan_step(game, me, spell, from, foe, discs, shooter, units, part, i, best); ++i) {
    }
    return best;
}

// Tries one elevation. The result tells whether another one follows in this part, not whether a
// plan was found, so every rejected elevation returns `more` and the search goes on.
bool BotSpecial::fan_step(const Game& game, int me, const Spell& spell, Point2 from, const BotUnit& foe,
                          const UnitMask::Bodies& discs, BotShooter shooter, const std::vector<BotUnit>& units,
                          int part, int i, BotPlan& best) {
    const PixelTerrain* t = game.pixel_terrain();
    if (!t || !std::isfinite(spell.base_speed)) return false;
    const std::vector<double> angles = stream_angles(part, foe.pos.x >= from.x);
    if (i < 0 || static_cast<size_t>(i) >= angles.size()) return false;
    const bool more = static_cast<size_t>(i) + 1 < angles.size();
    const double a = angles[static_cast<size_t>(i)];
    const double speed = spell.base_speed / 50.0;
    int count = std::max(1, spell.projectile_count);
    if (count > MAX_FAN) {
        // Logged at the first elevation alone, so a part warns once and not once per angle.
        if (i == 0) Log::warn("BOT fan of ", spell.spell_name, ": ", count, " shots counted as ", MAX_FAN);
        count = MAX_FAN;
    }
    const double spread = std::isfinite(spell.spread_angle) ? spell.spread_angle * DetMath::PI_D / 180.0 : 0.0;
    const double jitter = std::isfinite(spell.sequential_speed_jitter) ? spell.sequential_speed_jitter : 0.0;
    const double r = BotAim::contact_radius(&spell), g = BotAim::gravity_of(&spell);
    BotAim::Occ occ;
    const BotFlight mid = BotAim::fly(*t, from, a, speed, discs, shooter, r, g, &spell, &occ);
    // The middle shot is a cheap filter: the nine sample flights are made just for elevations
    // where it lands near the foe.
    if (mid.hit.empty() || dist(mid.land, foe.pos) > STREAM_NEAR) return more;
    double v = 0.0;
    for (const auto& sample : STREAM_SAMPLES) {
        // With a jitter of 0.1, the mark 0.95 gives (0.95 - 1) / 0.05 = -1 and thus 0.9 of the
        // speed; a mark of 1.0 leaves the speed as it is.
        const double sp = speed * (1.0 + jitter * (sample[1] - 1.0) / 0.05);
        const BotFlight f = BotAim::fly(*t, from, a + spread * sample[0], sp, discs, shooter, r, g, &spell, &occ);
        if (!f.hit.empty()) v += BotEval::value(game, me, spell, f.land, f.hit, units);
    }
    // Scales the nine samples to the real number of shots: a sum of 45 with 18 shots becomes 90.
    // Samples that hit nothing add zero but still count among the nine.
    v *= count / 9.0;
    // On equal value the elevation tried earlier stays.
    if (v <= 0.0 || (best.ok && v <= best.value)) return more;
    best.ok = true;
    best.value = v;
    best.angle = a;
    best.point = rounded({from.x + DetMath::cos(a) * 3000.0, from.y + DetMath::sin(a) * 3000.0});
    // Landing, miss, hit and ticks describe the middle shot, while the value covers the whole fan.
    best.land = mid.land;
    best.miss = dist(mid.land, foe.pos);
    best.hit = mid.hit;
    best.ticks = mid.ticks;
    return more;
}

BotPlan BotSpecial::spray_search(const Game& game, int me, const Spell& spell, Point2 from, const BotUnit& foe,
                                 const UnitMask::Bodies& discs, BotShooter shooter, const std::vector<BotUnit>& units,
                                 int part) {
    BotPlan best;
    for (int i = 0; spray_step(game, me, spell, from, foe, discs, shooter, units, part, i, best); ++i) {
    }
    return best;
}

// Works like fan_step, but flies the spell's secondary spell from the caster's launch distance and
// scatters the velocity in x and y instead of angle and speed. Without a secondary spell there is
// nothing to fly and the search ends at once.
bool BotSpecial::spray_step(const Game& game, int me, const Spell& spell, Point2 from, const BotUnit& foe,
                            const UnitMask::Bodies& discs, BotShooter shooter, const std::vector<BotUnit>& units,
                            int part, int i, BotPlan& best) {
    const PixelTerrain* t = game.pixel_terrain();
    const SpellPtr glob = spell.secondary_spell;
    if (!t || !glob) return false;
    const std::vector<double> angles = stream_angles(part, foe.pos.x >= from.x);
    if (i < 0 || static_cast<size_t>(i) >= angles.size()) return false;
    const bool more = static_cast<size_t>(i) + 1 < angles.size();
    const double a = angles[static_cast<size_t>(i)];
    AimBody body;
    body.position = from.narrow();
    const double out = AimMeter::launch_distance(body, spell.spell_id);
    const double r = BotAim::contact_radius(glob.get()), g = BotAim::gravity_of(glob.get());
    const double m = BotAim::muzzle(glob.get());
    const double dx = DetMath::cos(a), dy = DetMath::sin(a);
    const Point2 launch{from.x + dx * out, from.y + dy * out};
    BotAim::Occ occ;
    double v = 0.0;
    for (size_t k = 0; k < 9; ++k) {
        const double vx = dx * 12.0 + SPRAY_SAMPLES[k][0], vy = dy * 12.0 + SPRAY_SAMPLES[k][1];
        const double sp = DetMath::sqrt(vx * vx + vy * vy);
        // Written as a negation so that a speed that is not a number is skipped along with zero.
        if (!(sp > 0.0)) continue;
        const double ga = DetMath::atan2(vy, vx);
        // The forecast starts its muzzle out; start it that much back.
        const Point2 start{launch.x - DetMath::cos(ga) * m, launch.y - DetMath::sin(ga) * m};
        const BotFlight f = BotAim::fly(*t, start, ga, sp, discs, shooter, r, g, glob.get(), &occ);
        // The unscattered glob comes first and decides for the rest: if it misses the foe's
        // surroundings, the other eight are not flown.
        if (k == 0 && (f.hit.empty() || dist(f.land, foe.pos) > STREAM_NEAR)) return more;
        // Globs that end on rock add nothing here, unlike the shots of a fan.
        if (f.hit == "unit") v += BotEval::value(game, me, *glob, f.land, f.hit, units);
    }
    v *= static_cast<double>(SPRAY_GLOBS) / 9.0;
    if (v <= 0.0 || (best.ok && v <= best.value)) return more;
    best.ok = true;
    best.value = v;
    best.angle = a;
    best.point = rounded({from.x + dx * 3000.0, from.y + dy * 3000.0});
    return more;
}

// Values each unit near the foe's column by how open the space under it is. It gives no plan when
// the caster stands too close sideways, whatever the difference in height.
BotPlan BotSpecial::maelstrom_plan(const Game& game, int me, const BotUnit& foe, const std::vector<BotUnit>& units) {
    BotPlan out;
    const PixelTerrain* t = game.pixel_terrain();
    const Player* w = game.player(me);
    if (!t || !w) return out;
    if (std::fabs(static_cast<double>(w->position.x) - foe.pos.x) < MAELSTROM_SELF) return out;
    double total = 0.0;
    for (const BotUnit& u : units) {
        if (!u.node) continue;
        const double dx = std::fabs(u.pos.x - foe.pos.x);
        if (dx > MAELSTROM_REACH) continue;
        const int feet = static_cast<int>(std::floor(u.pos.y + u.size / 2.0));
        int open = 0;
        // Looks down nine columns, 6 pixels apart, from 24 left to 24 right of the unit. One solid
        // sample between its feet and the bottom closes a column.
        for (int k = -4; k <= 4; ++k) {
            const int x = static_cast<int>(std::floor(u.pos.x)) + 6 * k;
            bool rock = false;
            for (int y = t->height - 2; y > feet; y -= 6)
                if (t->is_solid(x, y)) {
                    rock = true;
                    break;
                }
            if (!rock) ++open;
        }
        // Distance takes off up to half. With six of nine columns open at half the reach, the
        // share is 0.667 * 0.75 = 0.5.
        const double share = open / 9.0 * (1.0 - 0.5 * dx / MAELSTROM_REACH);
        // A unit cannot lose more than its remaining health, so a nearly dead one counts for
        // little.
        const double worth = std::min(MAELSTROM_WORTH * share, static_cast<double>(u.hp));
        total += worth * side_weight(game, me, u);
    }
    if (total <= 0.0) return out;
    out.ok = true;
    out.point = {std::round(foe.pos.x), static_cast<double>(t->height - 40)};
    out.value = total;
    return out;
}

// Finds what a thing falling straight down at x meets first, a unit or rock. An empty hit means
// that it falls out of the picture.
BotSpecial::Column BotSpecial::column_hit(const Game& game, double x, const std::vector<BotUnit>& units) {
    const PixelTerrain* t = game.pixel_terrain();
    Column c{{x, t ? static_cast<double>(t->height) : 0.0}, ""};
    if (!t) return c;
    double top = std::numeric_limits<double>::infinity();
    for (const BotUnit& u : units) {
        if (!u.node) continue;
        const double r = u.size / 2.0, dx = x - u.pos.x;
        if (std::fabs(dx) > r) continue;
        // The height at which the unit's circle is met: with r = 20 and dx = 12 that is 16 above
        // the centre. The max keeps a rounding error at the rim from reaching the root as a
        // negative number.
        top = std::min(top, u.pos.y - DetMath::sqrt(std::max(0.0, r * r - dx * dx)));
    }
    const int ix = static_cast<int>(std::floor(x));
    for (int y = -64; y < t->height; y += 2) {
        // Units are tested before rock, so a unit wins at equal height. One that reaches above -64
        // is met on the first step.
        if (y >= top) return {{x, top}, "unit"};
        if (ix >= 0 && ix < t->width && t->is_solid(ix, y)) return {{x, static_cast<double>(y)}, "rock"};
    }
    return c;
}

BotPlan BotSpecial::volley_plan(const Game& game, int me, const Spell& spell, const BotUnit& foe,
                                const std::vector<BotUnit>& units) {
    BotPlan out;
    // A volley without a spell of its own for the falling shots is valued as the cast spell
    // itself.
    const Spell& falling = spell.sky_volley_spell ? *spell.sky_volley_spell : spell;
    int count = std::max(1, spell.sky_volley_count);
    if (count > MAX_VOLLEY) {
        Log::warn("BOT volley of ", spell.spell_name, ": ", count, " shots counted as ", MAX_VOLLEY);
        count = MAX_VOLLEY;
    }
    const double spread = std::isfinite(spell.sky_volley_spread) ? spell.sky_volley_spread : 0.0;
    double total = 0.0;
    for (int i = 0; i < count; ++i) {
        // Homing shots need no column: each is counted as arriving at the foe.
        if (falling.homing_enabled) {
            total += BotEval::value(game, me, falling, rounded(foe.pos), "", units);
            continue;
        }
        // Centres the row on the foe: three shots with a spread of 20 fall at -20, 0 and +20.
        const double x = foe.pos.x + spread * i - spread * (count - 1) / 2.0;
        const Column c = column_hit(game, x, units);
        if (c.hit.empty()) continue;
        total += BotEval::value(game, me, falling, c.at, c.hit, units);
    }
    if (total <= 0.0) return out;
    out.ok = true;
    out.point = rounded(foe.pos);
    out.land = out.point;
    out.value = total;
    return out;
}

BotPlan BotSpecial::aura_plan(const Game& game, int me, const Spell& spell, const BotUnit& foe,
                              const std::vector<BotUnit>& units) {
    BotPlan out;
    const double radius = std::isfinite(spell.aura_radius) ? spell.aura_radius : 0.0;
    double total = 0.0;
    for (const BotUnit& u : units) {
        // A unit counts as soon as its circle touches the aura's, not just when its centre is
        // inside.
        if (!u.node || dist(u.pos, foe.pos) > radius + u.size / 2.0) continue;
        double worth = std::min(AURA_TURNS * spell.aura_damage_per_turn, static_cast<double>(u.hp));
        // The sign turns after the cap by health. An undead foe therefore lowers the plan's worth,
        // and an undead unit of the bot's own side raises it.
        if (u.undead) worth = -worth;
        total += worth * side_weight(game, me, u);
    }
    if (total <= 0.0) return out;
    out.ok = true;
    out.point = rounded(foe.pos);
    out.value = total;
    return out;
}

BotPlan BotSpecial::deluge_plan(const Game& game, int me, const BotUnit& foe, const std::vector<BotUnit>& units) {
    BotPlan out;
    const Column c = column_hit(game, foe.pos.x, units);
    // The fall must meet a unit first, at the foe's own place. Rock overhead, or another unit
    // higher up in the column, rules the plan out.
    if (c.hit != "unit" || dist(c.at, foe.pos) > foe.size) return out;
    double total = DELUGE_WORTH;
    for (const BotUnit& u : units) {
        if (!u.node || u.node.get() == foe.node.get()) continue;
        const bool own = u.owner == me || BotEval::ally(game, u.owner, me);
        // Counts by sideways distance alone, so a friend far above or below the foe is charged as
        // well.
        if (own && std::fabs(u.pos.x - foe.pos.x) < 24.0)
            total -= DELUGE_WORTH * (u.wendrel ? BotEval::SELF : BotEval::OWN_MINION);
    }
    if (total <= 0.0) return out;
    out.ok = true;
    // Scaled after the sign test: the factor for a minion ranks the plan lower without deciding
    // whether there is one.
    out.value = foe.wendrel ? total : total * BotEval::MINION;
    out.point = rounded(foe.pos);
    return out;
}

// Walks the straight line from the caster toward the foe, counting the steps that pass through
// rock. The first unit met must be the foe; anyone else on the line, or leaving the field, ends it
// without a plan.
BotPlan BotSpecial::shock_plan(const Game& game, int me, Point2 caster, const BotUnit& foe,
                               const UnitMask::Bodies& discs_no_owner, const std::vector<BotUnit>& units) {
    BotPlan out;
    const PixelTerrain* t = game.pixel_terrain();
    if (!t) return out;
    const double len = dist(caster, foe.pos);
    // Also refuses a caster exactly on the foe, where there is no direction to divide out.
    if (!(len > 0.0)) return out;
    const double dx = (foe.pos.x - caster.x) / len, dy = (foe.pos.y - caster.y) / len;
    AimBody body;
    body.position = caster.narrow();
    const double start = AimMeter::launch_distance(body, 36) + 24.0;
    int rock_steps = 0;
    double first_rock = -1.0;
    bool met = false;
    for (int k = 0; k < 400 && !met; ++k) {
        const double d = start + SHOCK_STEP * k;
        const double x = caster.x + dx * d, y = caster.y + dy * d;
        if (x < -640.0 || x > t->width + 640.0 || y < -480.0 || y > t->height) return out;
        for (const UnitMask::Body& b : discs_no_owner) {
            // Towers do not stop the bolt in this forecast.
            if (b.tower) continue;
            if (dist({b.cx, b.cy}, {x, y}) <= b.r + 2.0) {
                // The bodies carry no unit here, so the foe is known by its centre, to within 2
                // pixels.
                if (dist({b.cx, b.cy}, foe.pos) <= 2.0) {
                    met = true;
                    break;
                }
                return out;
            }
        }
        if (met) break;
        const int ix = BotFloor::px(x), iy = BotFloor::px(y);
        // Samples four points around the place, so rock up to 2 pixels beside the line counts too.
        if (t->is_solid(ix - 2, iy) || t->is_solid(ix + 2, iy) || t->is_solid(ix, iy - 2) || t->is_solid(ix, iy + 2)) {
            ++rock_steps;
            if (first_rock < 0.0) first_rock = d;
        }
    }
    // Refuses a line whose first rock is too near the caster. Ten rock steps would leave no damage
    // in the formula below.
    if (!met || (first_rock >= 0.0 && first_rock < SHOCK_SAFE) || rock_steps >= 10) return out;
    Spell bolt;
    // Each rock step takes a tenth of the strength: three steps leave 5 * 7 = 35, times
    // SHOCK_KEEP. The makeshift spell exists so that BotEval can value the hit like any other.
    bolt.damage_max = bolt.damage_min = static_cast<int>(std::round(5.0 * (10 - rock_steps) * SHOCK_KEEP));
    bolt.explosion_radius = 8.0;
    bolt.knockback_force = 64.0;
    const double v = BotEval::value(game, me, bolt, foe.pos, "unit", units);
    if (v <= 0.0) return out;
    out.ok = true;
    out.value = v;
    out.point = rounded({caster.x + dx * 3000.0, caster.y + dy * 3000.0});
    out.land = foe.pos;
    return out;
}

int BotSpecial::bomb_fuse(const Spell& spell) {
    // A fuse given in frames wins over one in seconds, which counts 50 steps a second rounded up:
    // 1.25 seconds become 63.
    double steps = spell.fuse_frames > 0 ? spell.fuse_frames : std::ceil(50.0 * spell.fuse_time);
    // Must come before the cap and the cast, because turning an infinite or undefined double into
    // an int has no defined result.
    if (!std::isfinite(steps) || steps < 0.0) steps = 0.0;
    if (steps > MAX_FUSE) {
        Log::warn("BOT fuse of ", spell.spell_name, ": ", steps, " steps forecast as ", MAX_FUSE);
        steps = MAX_FUSE;
    }
    return static_cast<int>(steps);
}

// Steps the bomb through its flight until the fuse runs out, it comes to rest or it leaves the
// field. The first two end with the hit "rest" and the place where it lies; leaving, or input that
// is not finite, ends with an empty hit, which bomb_search takes as no plan.
BotFlight BotSpecial::bomb_fly(const PixelTerrain& terrain, Point2 from, double angle, double speed, const Spell& spell,
                               const UnitMask::Bodies& discs, const UnitMask::Bodies& discs_no_owner,
                               BotAim::Occ* occ) {
    BotFlight out;
    out.land = from;
    if (!std::isfinite(angle) || !std::isfinite(speed) || !from.is_finite()) return out;
    BotAim::Occ local;
    if (!occ) occ = &local;
    Silhouette::TablePtr full = BotAim::_full_turns(&spell, occ), rim = BotAim::_rim_turns(&spell, occ);
    // Rounded up and widened by two pixels, so the box searched for rock covers the rim at any
    // place within the pixel.
    const int ri = static_cast<int>(std::ceil(BotFootprint::reach(rim))) + 2;
    BotAim::_grid(terrain, *occ);
    const BotSolidRows* solid_rows = BotSolidRows::of(terrain);
    double dx, dy;
    DetMath::sincos(angle, dy, dx);
    const double m = BotAim::muzzle(&spell);
    double x = from.x + dx * m, y = from.y + dy * m, vx = dx * speed, vy = dy * speed;
    const double g = BotAim::gravity_of(&spell);
    const int fuse = bomb_fuse(spell);
    const BotHeading headings(&spell);
    int heading = headings.step(vx, vy, 0);
    // The heading is turned only when a footprint is read: the velocity that
    // last set it is kept until then.
    double heading_vx = vx, heading_vy = vy;
    bool heading_due = false;
    bool stuck = false;
    // The places of the last BOMB_REST_TICKS steps, oldest at `seen` modulo the count.
    std::array<Point2, BOMB_REST_TICKS> last{};
    size_t seen = 0;
    std::vector<const UnitMask::Body*> near;
    // Reads `near`, which is filled anew in every step, so the answer holds for the current step's
    // bodies. Towers are tested by their own shape, other bodies as discs.
    auto masked = [&](int px, int py) {
        if (terrain.is_solid(px, py)) return true;
        for (const UnitMask::Body* b : near) {
            if (b->tower ? b->tower->tower_holds(px, py) : UnitMask::in_disc(px - b->cx, py - b->cy, b->r)) return true;
        }
        return false;
    };
    // The rim's and the whole shape's pixels of the heading they were last
    // fetched for: the heading stays the same for many steps.
    const BotFootprint::Pixels* fetched[2] = {nullptr, nullptr};
    int fetched_heading = heading;
    auto pixels = [&](bool whole) -> const BotFootprint::Pixels& {
        if (heading_due) {
            heading = headings.step(heading_vx, heading_vy, heading);
            heading_due = false;
        }
        // The fetched pixels belong to one heading and must be dropped when it turns, or the old
        // shape would go on being tested.
        if (heading != fetched_heading) {
            fetched[0] = fetched[1] = nullptr;
            fetched_heading = heading;
        }
        const BotFootprint::Pixels*& p = fetched[whole ? 1 : 0];
        if (!p) p = &BotFootprint::of(whole ? full : rim, heading);
        return *p;
    };
    // With no body near and the footprint on the picture, the mask is the
    // rock alone and its pixels are read without bounds checks.
    auto rock_only = [&](const BotFootprint::Pixels& p, int px, int py) {
        return near.empty() && BotFootprint::on_picture(terrain, p, px, py);
    };
    // The rock under a footprint does not change while the bomb flies: the
    // answers of the last few pixels asked are kept.
    BotFootprintMemo<bool> rim_answers;
    auto touches = [&](int px, int py) {
        const BotFootprint::Pixels& p = pixels(false);
        // Just the answers from rock alone are kept. Bodies come and go between steps, so a kept
        // answer that included them could be wrong later.
        if (rock_only(p, px, py)) {
            if (const bool* known = rim_answers.find(&p, px, py)) return *known;
            const bool solid = BotFootprint::any_solid(solid_rows, terrain, p, px, py);
            rim_answers.keep(&p, px, py, solid);
            return solid;
        }
        for (const BotFootprint::Offset& o : p.at)
            if (masked(px + o.x, py + o.y)) return true;
        return false;
    };
    auto near_rock_or_body = [&](double px, double py) {
        if (px < -ri || py < -ri) return false;
        if (!near.empty()) return true;
        const int ix = BotFloor::px(px), iy = BotFloor::px(py);
        return BotAim::_rock_near(terrain, *occ, ix - ri, iy - ri, ix + ri, iy + ri);
    };
    // Every rim point lies within ri of the bomb's pixel, so where nothing is
    // near the rim touches nothing: the grid answers most steps without a
    // pixel test.
    auto touches_at = [&](double px, double py) {
        return near_rock_or_body(px, py) && touches(BotFloor::px(px), BotFloor::px(py));
    };
    struct Centre {
        int64_t sx, sy;
        int n;
    };
    BotFootprintMemo<Centre> centres;
    for (int t = 0; t <= fuse; ++t) {
        out.ticks = t;
        // Ends one step before the count: a fuse of 100 stops at t = 99, and a fuse of 0 or 1
        // stops at the start.
        if (t + 1 >= fuse) {
            out.land = {x, y};
            out.hit = "rest";
            return out;
        }
        // The sides have a margin and the bottom has none. The top is not tested, since a bomb
        // thrown high comes down again.
        if (x < -BotAim::SIDE_MARGIN || x > terrain.width + BotAim::SIDE_MARGIN || y > terrain.height ||
            !std::isfinite(x) || !std::isfinite(y)) {
            out.land = {x, y};
            out.hit = "";
            return out;
        }
        // For its first steps the bomb ignores its thrower, whose body it would otherwise touch at
        // the start.
        const UnitMask::Bodies& bodies = t < BOMB_OWNER_AGES ? discs_no_owner : discs;
        near.clear();
        // The two speed parts together are at least as long as the step, so a body the bomb can
        // reach within this step is already in the list.
        const double span = ri + std::fabs(vx) + std::fabs(vy) + 2.0;
        for (const UnitMask::Body& b : bodies) {
            const double reach = b.tower ? BotAim::SHAPE_REACH + ri : b.r + span;
            // A cheap rejection that spares most distant bodies the root below.
            if (BotAim::_far_apart(b.cx - x, b.cy - y, reach)) continue;
            if (DetMath::sqrt((b.cx - x) * (b.cx - x) + (b.cy - y) * (b.cy - y)) <= reach) near.push_back(&b);
        }
        if (Silhouette::heading_follows(&spell, vx, vy)) {
            heading_vx = vx;
            heading_vy = vy;
            heading_due = true;
        }
        if (stuck) {
            // The test is repeated because the set of bodies may have changed since, for instance
            // when the thrower starts to count; a bomb that is free again flies on.
            if (touches_at(x, y)) {
                out.land = {x, y};
                out.hit = "rest";
                return out;
            }
            stuck = false;
        }
        // Gravity enters the speed here and the move once more below: from rest with g = 0.2, the
        // bomb moves 0.4 and leaves the step with a speed of 0.2.
        vy += g;
        const double sx0 = x, sy0 = y;
        // Whether the bomb touched before it moved: asked only once it bounces.
        int pre = -1;
        bool bounced = false;
        // The last test, made where the step ends when the bomb did not bounce.
        bool touch_here = false;
        // Each round tries the whole move. If it ends in something solid, the bomb goes back to
        // where the step began with a reflected velocity and tries again, until a move ends free
        // or a limit stops it.
        for (int k = 0;;) {
            y += vy + g;
            x += vx;
            const int px = BotFloor::px(x), py = BotFloor::px(y);
            touch_here = near_rock_or_body(x, y) && touches(px, py);
            if (!touch_here) break;
            // The masked pixels' centre: whole pixels plus a half each, a sum
            // that is exact in integers as in doubles.
            int64_t sx = 0, sy = 0;
            int n = 0;
            const BotFootprint::Pixels& whole = pixels(true);
            if (rock_only(whole, px, py)) {
                if (const Centre* known = centres.find(&whole, px, py)) {
                    sx = known->sx;
                    sy = known->sy;
                    n = known->n;
                } else {
                    const BotFootprint::Sums sums = BotFootprint::solid_sums(solid_rows, terrain, whole, px, py);
                    sx = sums.x;
                    sy = sums.y;
                    n = sums.n;
                    centres.keep(&whole, px, py, {sx, sy, n});
                }
            } else {
                for (const BotFootprint::Offset& o : whole.at) {
                    const int qx = px + o.x, qy = py + o.y;
                    if (masked(qx, qy)) {
                        sx += qx;
                        sy += qy;
                        ++n;
                    }
                }
            }
            if (n == 0) break;
            const double cx = static_cast<double>(sx) + 0.5 * n, cy = static_cast<double>(sy) + 0.5 * n;
            // The normal runs from the centre of the overlapped pixels to the bomb, so rock below
            // pushes it up and a wall pushes it sideways.
            double nx = px - cx / n, ny = py - cy / n;
            double d = DetMath::sqrt(nx * nx + ny * ny);
            // With the overlap centred on the bomb, the direction means nothing; straight up is
            // taken instead.
            if (d < 1.0) {
                nx = 0.0;
                ny = -1.0;
                d = 1.0;
            }
            double vn = (nx * vx + ny * vy) / d, vt = (ny * vx - nx * vy) / d;
            // If the bomb is already moving along the normal, the normal is turned round. The
            // tangent turns with it, so the sliding part of the velocity stays as it was.
            if (vn > 0.0) {
                vn = -vn;
                vt = -vt;
                nx = -nx;
                ny = -ny;
            }
            // The normal part is reversed and halved. A velocity of (3, 8) on flat ground becomes
            // (3, -4).
            vn = -vn * 0.5;
            const double threshold = spell.bounce_elastic_tangent_threshold;
            // A slow slide is damped again in both parts, making that (1.5, -2). A threshold of
            // zero or less damps every bounce this way, unless the spell turns the damping off.
            if ((threshold <= 0.0 || std::fabs(vt) < threshold) && !spell.bounce_slow_damping_off) {
                vn *= 0.5;
                vt *= 0.5;
            }
            // Must undo the move before the next try; it also leaves the bomb at the step's start
            // when the tries run out.
            x = sx0;
            y = sy0;
            vx = (ny * vt + nx * vn) / d;
            vy = (ny * vn - nx * vt) / d;
            bounced = true;
            ++k;
            if (pre < 0) pre = touches_at(sx0, sy0) ? 1 : 0;
            // If the bomb touched before moving, one reflection is enough for this step: it stays
            // put and uses the new velocity in the next.
            if (pre == 1 || k >= BOMB_MAX_ITERS) break;
        }
        // Reached when the rim touches but the whole shape covers no solid pixel, so there was no
        // normal to bounce along. The bomb halts, and the next step decides whether it rests.
        if (!bounced && touch_here) {
            vx = vy = 0.0;
            stuck = true;
        }
        last[seen % last.size()] = {x, y};
        ++seen;
        // After the increment this slot holds the oldest place, the one about to be overwritten.
        const Point2 first = last[seen % last.size()];
        // The root of a square below one is below one, and of one or more is
        // one or more (a correctly rounded root keeps order and meets 1 at 1),
        // so the square is compared without its root.
        static_assert(BOMB_REST_PX == 1.0);
        // Compares places instead of speeds, because a bomb jittering on the ground keeps some
        // velocity. Until the ring has been filled once, its unused slots must not be compared.
        if (seen >= last.size() && (first.x - x) * (first.x - x) + (first.y - y) * (first.y - y) < 1.0) {
            out.land = {x, y};
            out.hit = "rest";
            return out;
        }
    }
    out.land = {x, y};
    out.hit = "rest";
    return out;
}

// A flight holds just for the rock it was flown over, so another terrain or a new revision empties
// the store.
void BombFlights::_follow(const PixelTerrain& terrain) {
    if (_terrain == &terrain && _revision == terrain.revision()) return;
    _terrain = &terrain;
    _revision = terrain.revision();
    _entries.clear();
}

size_t BombFlights::KeyHash::operator()(const Key& k) const {
    // 0.0 and -0.0 compare equal but differ in their bits, so both are hashed as zero; equal keys
    // must hash alike.
    auto bits = [](double v) { return v == 0.0 ? uint64_t{0} : std::bit_cast<uint64_t>(v); };
    uint64_t h = reinterpret_cast<uintptr_t>(k.spell);
    // The body lists count by address, not by content. A caller must not change a list, or reuse
    // its address, while flights made with it are still stored.
    for (const uint64_t v : {bits(k.from.x), bits(k.from.y), bits(k.angle), bits(k.speed),
                             static_cast<uint64_t>(reinterpret_cast<uintptr_t>(k.discs)),
                             static_cast<uint64_t>(reinterpret_cast<uintptr_t>(k.discs_no_owner))})
        h = (h ^ v) * 0x100000001b3ull + (h >> 29);
    return static_cast<size_t>(h);
}

// The result points into the store, so it must not be kept past a call made after the terrain has
// changed.
const BotFlight* BombFlights::find(const PixelTerrain& terrain, const Spell* spell, Point2 from, double angle,
                                   double speed, const UnitMask::Bodies* discs,
                                   const UnitMask::Bodies* discs_no_owner) {
    _follow(terrain);
    const auto it = _entries.find({spell, from, angle, speed, discs, discs_no_owner});
    return it == _entries.end() ? nullptr : &it->second;
}

void BombFlights::keep(const PixelTerrain& terrain, const Spell* spell, Point2 from, double angle, double speed,
                       const UnitMask::Bodies* discs, const UnitMask::Bodies* discs_no_owner, const BotFlight& flight) {
    _follow(terrain);
    // If the key is already there, the first flight stays.
    _entries.emplace(Key{spell, from, angle, speed, discs, discs_no_owner}, flight);
}

// Makes one throw per part and returns a plan for it alone; picking the best among the parts is
// left to the caller.
BotPlan BotSpecial::bomb_search(const Game& game, int me, const Spell& spell, Point2 from, const BotUnit& foe,
                                const UnitMask::Bodies& discs, const UnitMask::Bodies& discs_no_owner,
                                const std::vector<BotUnit>& units, int part, BotAim::Occ* occ, BombFlights* shared) {
    BotPlan out;
    const PixelTerrain* t = game.pixel_terrain();
    if (!t) return out;
    // The part number holds both choices: the quotient by BOMB_SLICES picks the charge, the
    // remainder by BOMB_ANGLES the elevation.
    const int bar = std::clamp(part / BOMB_SLICES, 0, 3), i = ((part % BOMB_ANGLES) + BOMB_ANGLES) % BOMB_ANGLES;
    const double speed = BotAim::speed_for_bar(BOMB_BARS[static_cast<size_t>(bar)]);
    // Goes down from straight up in steps of 7.5 degrees: i = 6 gives 45 degrees and i = 12 level.
    const double elevation = DetMath::PIO2 * (1.0 - i / 12.0);
    const double angle = foe.pos.x >= from.x ? -elevation : elevation - DetMath::PI_D;
    // Both foes on one side ask for the same throws.
    const BotFlight* known = shared ? shared->find(*t, &spell, from, angle, speed, &discs, &discs_no_owner) : nullptr;
    const BotFlight f = known ? *known : bomb_fly(*t, from, angle, speed, spell, discs, discs_no_owner, occ);
    if (shared && !known) shared->keep(*t, &spell, from, angle, speed, &discs, &discs_no_owner, f);
    if (f.hit.empty()) return out;
    // Valued with an empty hit, as a blast at the resting place and not as a strike on a unit.
    const double v = BotEval::value(game, me, spell, f.land, "", units);
    if (v <= 0.0) return out;
    take_flight(out, angle, speed, v, f, foe.pos);
    return out;
}

}  // namespace qel
