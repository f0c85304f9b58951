/*
 * Turns a landing point into one number for a seat: positive when the blast favours it, negative
 * when it harms its own side more. The score works on a snapshot of the living units, picks at
 * most one direct target, then adds up damage and shoves over the list. A shove is a start
 * velocity, which a short fall simulation over the terrain follows to see whether the body ends in
 * the water. The same simulation, fed with sample blasts, rates how risky a standing spot is. No
 * state is kept between calls, so a caller may reuse one snapshot while the units stand still.
 */
#include "bot/BotEval.h"

#include <algorithm>
#include <cmath>

#include "bot/BotFloor.h"
#include "bot/BotPlayer.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/Water.h"
#include "match/Game.h"

namespace qel {

namespace {

double dist(Point2 a, Point2 b) { return DetMath::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// Pairs of spell id and bonus points. An id missing here earns no bonus.
constexpr std::pair<int, double> EXTRAS[] = {{15, 40},  {19, 15},  {25, 12},  {27, 20},  {28, 12},
                                             {48, 22},  {49, 60},  {51, 40},  {58, 50},  {63, 15},
                                             {103, 20}, {110, 15}, {115, 14}, {127, 25}, {128, 25}};

constexpr int MINION_QUARTER_TYPE = 7;

}  // namespace

double BotEval::extra_of(int id) {
    for (const auto& [k, v] : EXTRAS)
        if (k == id) return v;
    return 0.0;
}

// Wendrels come first in seat order, then creatures. The scoring refers to units by their index in
// this list, and on equal distance to a landing the earlier entry becomes the direct target.
std::vector<BotUnit> BotEval::units(const Game& game) {
    std::vector<BotUnit> out;
    for (int seat = 0; seat < game.seat_count(); ++seat) {
        Player* p = game.player(seat);
        if (!p || p->is_being_freed() || game.player_dead(seat) || p->sunk) continue;
        BotUnit u;
        u.node = ObjectRef<Node>(p);
        u.pos = BotPlayer::centre(game, *p);
        u.size = p->CHARACTER_SIZE;
        u.hp = p->hp;
        u.owner = seat;
        u.wendrel = true;
        u.undead = p->is_undead;
        u.quarter = p->arcane_form;
        u.in_tower = p->is_in_tower;
        out.push_back(u);
    }
    for (Creature* c : game.state().creatures) {
        if (!c || c->is_being_freed()) continue;
        BotUnit u;
        u.node = ObjectRef<Node>(c);
        u.pos = BotPlayer::centre(game, *c);
        u.size = c->creature_size();
        u.hp = c->creature_hp;
        u.owner = c->owner_player_index;
        u.undead = c->is_undead;
        u.quarter = c->creature_type_id == MINION_QUARTER_TYPE;
        u.in_tower = c->tower_shape != nullptr;
        out.push_back(u);
    }
    return out;
}

// A seat is not its own ally here, so callers that mean "our side" must also compare the owner
// with the seat. Seats that are negative or beyond the team list have no allies.
bool BotEval::ally(const Game& game, int a, int b) {
    if (!game.state().team_mode || a == b || a < 0 || b < 0) return false;
    const auto& t = game.state().player_teams;
    if (a >= static_cast<int>(t.size()) || b >= static_cast<int>(t.size())) return false;
    return t[static_cast<size_t>(a)] == t[static_cast<size_t>(b)];
}

int BotEval::damage_to(const Spell& spell, Point2 at, const BotUnit& u, bool direct) {
    if (direct) return spell.damage_max;
    const double d = dist(at, u.pos);
    const double radius = spell.explosion_radius;
    if (!std::isfinite(radius) || !spell.splash_damage) return 0;
    // The blast reaches a unit's edge, not its centre: with radius 64 and size 32 a centre 80
    // pixels away is just out of reach.
    if (d >= radius + u.size / 2.0) return 0;
    const double inner = radius / 2.0 + u.size / 2.0;
    // Full damage applies in the inner zone, and at any reached distance for spells with no spread
    // or at most 5 damage. The radius test also keeps a zero radius out of the division below.
    if (radius <= 0.0 || d < inner || spell.damage_min >= spell.damage_max || spell.damage_max <= 5)
        return spell.damage_max;
    return static_cast<int>(std::floor(spell.damage_max * (d - u.size / 2.0) / radius));
}

// Gives the start velocity in pixels per step. The vertical part has a constant lift on top of the
// push away from the blast. With k 256, radius 96 and size 32, a blast 16 pixels to the left at
// equal height gives (16, -8), and one 16 pixels straight below gives (0, -16).
Point2 BotEval::knock_at(Point2 centre, double size, Point2 at, double radius, double k, bool quarter) {
    double dvx = centre.x - at.x, dvy = centre.y - at.y;
    double d = DetMath::sqrt(dvx * dvx + dvy * dvy);
    // A blast on the centre has no direction, so it counts as coming from straight below, which
    // also avoids dividing by almost nothing.
    if (d < 1.0) {
        dvx = 0.0;
        dvy = -1.0;
        d = 1.0;
    }
    const double inner = radius / 2.0 + size / 2.0;
    double kk = k;
    if (d >= inner) {
        if (d >= radius + size / 2.0 || radius <= 0.0) return {0.0, 0.0};
        kk = k / 2.0 + k * (d - inner) / radius;
    }
    if (quarter) kk /= 4.0;
    return {kk * dvx / d / 16.0, ((kk / 2.0) * dvy / d - kk / 2.0) / 16.0};
}

double BotEval::surface_y(const Game& game, const PixelTerrain& terrain) {
    if (const Water* w = game.water()) return w->water_y_position;
    return terrain.height - 32.0;
}

bool BotEval::flies_into_sea(const Game& game, const PixelTerrain& terrain, Point2 pos, double size, Point2 v) {
    // Shoves slower than 1.5 are taken not to carry the unit off. Written as a negation so that a
    // NaN speed also ends here instead of running the fall.
    if (!(DetMath::sqrt(v.x * v.x + v.y * v.y) >= 1.5)) return false;
    const double surface = surface_y(game, terrain);
    const int r = static_cast<int>(size / 2.0);
    double x = pos.x, y = pos.y, vx = v.x, vy = v.y;
    for (int i = 0; i < FALL_STEPS; ++i) {
        vy += UNIT_GRAVITY;
        x += vx;
        y += vy;
        // Leaving the picture sideways by more than 40 pixels counts as drowning too.
        if (y > surface || x < -40.0 || x > terrain.width + 40.0) return true;
        const int ix = BotFloor::px(x), iy = BotFloor::px(y);
        // Ground stops the body only while it falls, so a rising body passes through rock
        // overhead. For size 32 the feet are tested at 16 pixels below the centre and, 8 pixels to
        // either side, at 14 below.
        if (vy >= 0.0 && (terrain.is_solid(ix, iy + r) || terrain.is_solid(ix - r / 2, iy + r - 2) ||
                          terrain.is_solid(ix + r / 2, iy + r - 2)))
            return false;
        // A wall takes the sideways speed but not the fall: the body may still slide down into the
        // water.
        if (terrain.is_solid(vx > 0.0 ? ix + r : ix - r, iy)) vx = 0.0;
    }
    return false;
}

bool BotEval::dunked(const Game& game, const PixelTerrain& terrain, const Spell& spell, Point2 at, const BotUnit& u) {
    if (!(spell.knockback_force > 0.0) || !std::isfinite(spell.knockback_force) || !u.node || u.in_tower) return false;
    const Point2 v = knock_at(u.pos, u.size, at, spell.explosion_radius, spell.knockback_force, u.quarter);
    return flies_into_sea(game, terrain, u.pos, u.size, v);
}

double BotEval::dunk_risk(const Game& game, Point2 centre, double size, bool quarter) {
    const PixelTerrain* t = game.pixel_terrain();
    if (!t) return 0.0;
    struct Shove {
        double k, r, ox, oy;
    };
    // Each row is force, radius and the blast's offset from the body: from both sides and from
    // below at both diagonals, strong and then weaker. Two wet outcomes out of eight give a risk
    // of 0.25.
    static constexpr Shove SHOVES[8] = {{256, 96, -16, 0}, {256, 96, 16, 0}, {256, 96, -14, 14}, {256, 96, 14, 14},
                                        {128, 64, -16, 0}, {128, 64, 16, 0}, {128, 64, -12, 12}, {128, 64, 12, 12}};
    int wet = 0;
    for (const Shove& s : SHOVES) {
        const Point2 v = knock_at(centre, size, {centre.x + s.ox, centre.y + s.oy}, s.r, s.k, quarter);
        if (flies_into_sea(game, *t, centre, size, v)) ++wet;
    }
    return wet / 8.0;
}

double BotEval::value(const Game& game, int me, const Spell& spell, Point2 land, const std::string& hit,
                      const std::vector<BotUnit>& given) {
    const PixelTerrain* terrain = game.pixel_terrain();
    if (!terrain || !land.is_finite()) return 0.0;
    std::vector<BotUnit> looked_up;
    // An empty list means "look them up", so passing one does not score a blast without units.
    if (given.empty()) looked_up = units(game);
    const std::vector<BotUnit>& all = given.empty() ? looked_up : given;
    // 1. the direct target
    int direct = -1;
    if (hit == "unit") {
        // The direct target is the unit whose edge lies nearest the landing, less than 14 pixels
        // away. Inside a body the edge distance is negative, so the deepest hit wins.
        double best = 14.0;
        for (size_t i = 0; i < all.size(); ++i) {
            const double edge = dist(land, all[i].pos) - all[i].size / 2.0;
            if (edge < best) {
                best = edge;
                direct = static_cast<int>(i);
            }
        }
    }
    // 2.
    const double offset = std::isfinite(spell.blast_offset_y) ? spell.blast_offset_y : 0.0;
    const Point2 at{land.x, land.y + offset};
    double sum = 0.0;
    bool hurts_enemy = false;
    for (size_t i = 0; i < all.size(); ++i) {
        const BotUnit& u = all[i];
        if (!u.node) continue;
        const bool own = u.owner == me || ally(game, u.owner, me);
        int damage = damage_to(spell, at, u, static_cast<int>(i) == direct);
        // The spared caster loses no health but can still be shoved into the water, so the unit is
        // not skipped yet.
        if (u.wendrel && u.owner == me && spell.exclude_self_from_damage) damage = 0;
        bool wet = false;
        // A cheap test before the fall simulation. A shove ends at the radius plus half the size,
        // so this wider circle misses no unit that could be pushed.
        if (damage > 0 || dist(at, u.pos) <= spell.explosion_radius + u.size)
            wet = dunked(game, *terrain, spell, at, u);
        if (damage <= 0 && !wet) continue;
        // Damage beyond the remaining health earns nothing: 40 damage on 15 health counts as 15,
        // plus the kill.
        const int lost = std::min(damage, u.hp);
        const bool dead = damage >= u.hp;
        if (spell.death_heals_undead && u.undead) {
            sum += own ? lost : -lost;
            continue;
        }
        if (u.wendrel) {
            if (own) {
                sum -= SELF * lost + (dead ? SELF_DEATH : 0.0) + (wet ? SELF_DUNK : 0.0);
            } else {
                sum += lost + (dead ? KILL : 0.0);
                // A drowned survivor adds a share of the health it has left. At 100 health, 40
                // damage and a dunk give 40 + 45 + 30 = 115.
                if (wet && !dead) sum += DUNK + std::max(25, (u.hp - damage) / 2);
                if (damage > 0) hurts_enemy = true;
            }
        } else {
            const double worth = MINION * lost + ((dead || wet) ? MINION_KILL : 0.0);
            // Dividing by MINION swaps the enemy weight for the own one, kill bonus included: a
            // minion killed at 20 health is worth 19 as a foe's and costs about 32.6 as our own.
            if (own) sum -= OWN_MINION * worth / MINION;
            else sum += worth;
        }
    }
    // Paid once per blast however many enemy wendrels are hurt. Hurting only minions does not earn
    // it.
    if (hurts_enemy) {
        sum += extra_of(spell.spell_id);
        if (spell.spell_id == DRAIN_BOLT && me >= 0 && me < game.seat_count()) {
            if (const Player* w = game.player(me)) sum += 0.6 * std::min(spell.damage_max, 250 - w->hp);
        }
    }
    return sum;
}

}  // namespace qel
