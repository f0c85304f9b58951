/*
 * Rates the places a bot's units could stand, walk to or jump to, and proposes moves for its own
 * wendrel. Candidate spots come either from a probe body stepped through the movement code or, for
 * other units, from a column scan of the terrain; _spot_score then puts them all on one scale of
 * room, risk, hazards and the nearest foe. Results are kept in per-turn maps that _refresh empties
 * when the turn number changes, so code that reads the caches or blocked lists must run after it.
 * Slow forecasts can be advanced in slices by _forecast_one_jump, and _forecast finishes whatever
 * is still open when an answer is needed at once.
 */
#include "bot/BotGround.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bot/BotEval.h"
#include "bot/BotPlayer.h"
#include "bot/BotThinking.h"
#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "core/UnitMask.h"
#include "match/Game.h"
#include "platform/det/DetValue.h"
#include "platform/det/Pcg32.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/Player.h"

namespace qel {

// These strings are also the keys in blocked_jumps. The lookups compare only with "high_jump" and
// treat any other string as a long jump.
const char* const BotGround::JUMP_KINDS[2] = {"high_jump", "long_jump"};

namespace {

double dist(Point2 a, Point2 b) { return DetMath::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// Null for a node that is neither a Player nor a Creature, and also when such a unit has no mover,
// so callers must check.
const PixelMover* mover_of(const Node& unit) {
    if (const auto* p = dynamic_cast<const Player*>(&unit)) return p->mover.get();
    if (const auto* c = dynamic_cast<const Creature*>(&unit)) return c->mover.get();
    return nullptr;
}

// The mover's radius wins because the probe moves with it; a creature without one falls back to
// half its size.
double radius_of(const Node& unit) {
    if (const PixelMover* m = mover_of(unit)) return m->radius;
    if (const auto* c = dynamic_cast<const Creature*>(&unit)) return c->creature_size() / 2.0;
    return UnitMask::DEFAULT_RADIUS;
}

// Gives _scan_spots the surface to skip, so that a unit's own body does not count as an obstacle
// to its walk.
const UnitSurface* surface_of(const Node& unit) {
    auto& u = const_cast<Node&>(unit);
    if (auto* p = dynamic_cast<Player*>(&u)) return &p->unit_surface();
    if (auto* c = dynamic_cast<Creature*>(&u)) return &c->unit_surface();
    return nullptr;
}

// Casting NaN or infinity to an integer is undefined, so those become 0. Flooring keeps pixels
// even across zero: -0.5 goes to -1, where a plain cast would give 0.
int64_t floor_i(double v) { return std::isfinite(v) ? static_cast<int64_t>(std::floor(v)) : 0; }

}  // namespace

// A forecast that can be paused: everything _step needs to go on lives here, so running it in
// slices or in one go takes the same ticks.
struct BotGround::Running {
    Key key;
    int kind = WALK;
    int dir = 1;
    std::unique_ptr<PixelMover> probe;
    double surface = 0.0;
    int width = 0;
    double radius = 16.0;
    double start_x = 0.0;
    // Furthest walk progress so far in pixels along dir, and the ticks since it last grew by more
    // than half a pixel.
    double best = 0.0;
    int stall = 0;
    // Distance at which the next walk spot is recorded; it rises by 24 each time.
    double next_mark = 24.0;
    int steps = 0;
    Result result;
};

BotGround::BotGround(BotPlayer& bot) : _bot(bot) {}
BotGround::~BotGround() = default;

// Does not touch _turn, so a direct call in mid-turn just makes the caches fill again. It also
// frees the results that _forecast returned by reference.
void BotGround::clear() {
    blocked_dirs.clear();
    blocked_jumps.clear();
    forecasts_made = 0;
    _have_hazards = false;
    _hazards.clear();
    _risks.clear();
    _done.clear();
    _running.reset();
    _wander_made = false;
    _wander.reset();
}

void BotGround::_refresh(const Game& game) {
    if (game.turns().number() == _turn) return;
    clear();
    _turn = game.turns().number();
}

// Reads the list as it stands, without a turn check; callers in this class run _refresh first so
// that last turn's blocks are gone.
bool BotGround::dir_blocked(int dir) const {
    return std::find(blocked_dirs.begin(), blocked_dirs.end(), dir) != blocked_dirs.end();
}

bool BotGround::jump_blocked(const std::string& kind, int dir) const {
    return std::find(blocked_jumps.begin(), blocked_jumps.end(), std::make_pair(kind, dir)) != blocked_jumps.end();
}

// The bot's own player, or null when the seat is empty or the node is already being freed. The
// result must be tested before use.
const Player* BotGround::_wendrel(const Game& game) const {
    const Player* p = game.player(_bot.index);
    return (p && !p->is_being_freed()) ? p : nullptr;
}

// --- hazards and risk ------------------------------------------------------------------------

double BotGround::_hazard_cost(const Game& game, double x) {
    _refresh(game);
    // A flag rather than an empty-list test, because a turn without hazards is a valid answer and
    // should not be listed again on each call.
    if (!_have_hazards) {
        _hazards = BotHazards::list(game);
        _have_hazards = true;
    }
    return BotHazards::cost_at(_hazards, x);
}

// Cached per whole pixel, so (100.2, 50.9) and (100.8, 50.1) share the value computed for
// whichever came first. Size and the quarter flag are part of the key since both change what
// dunk_risk is asked.
double BotGround::_risk(const Game& game, const Node& unit, Point2 point) {
    _refresh(game);
    const double size = 2.0 * radius_of(unit);
    bool quarter = false;
    if (const auto* p = dynamic_cast<const Player*>(&unit)) quarter = p->arcane_form;
    if (const auto* c = dynamic_cast<const Creature*>(&unit)) quarter = c->creature_type_id == 7;
    const auto key = std::make_tuple(floor_i(point.x), floor_i(point.y), static_cast<int>(size), quarter);
    if (const auto it = _risks.find(key); it != _risks.end()) return it->second;
    const double r = BotEval::dunk_risk(game, point, size, quarter);
    _risks.emplace(key, r);
    return r;
}

// --- lines and ground ------------------------------------------------------------------------

bool BotGround::_ground_ahead(const Game& game, const Node& unit, int dir, double reach) const {
    const PixelTerrain* t = game.pixel_terrain();
    if (!t) return false;
    const Point2 c = BotPlayer::centre(game, unit);
    const double surface = BotEval::surface_y(game, *t);
    const double r = radius_of(unit);
    for (int step = 8; step <= reach; step += 8) {
        const int64_t x = floor_i(c.x) + dir * step;
        // Columns closer to the map edge than the unit's radius count as no ground.
        if (x < r || x > t->width - r) return false;
        bool ground = false;
        for (int64_t y = floor_i(c.y) - 48; y <= surface - 5; ++y)
            if (t->is_solid(static_cast<int>(x), static_cast<int>(y))) {
                ground = true;
                break;
            }
        if (!ground) return false;
    }
    return true;
}

// Samples about every 8 pixels but leaves out the first two and last two points, so ground
// touching either end does not break the line. For 80 pixels n is 10 and k runs from 2 to 8. Below
// 32 pixels nothing is sampled and the line is clear, which also keeps n = 0 away from the
// division.
bool BotGround::_clear_line(const Game& game, Point2 a, Point2 b) const {
    const PixelTerrain* t = game.pixel_terrain();
    if (!t) return true;
    const int n = static_cast<int>(dist(a, b) / 8.0);
    for (int k = 2; k <= n - 2; ++k) {
        const double x = a.x + (b.x - a.x) * k / n, y = a.y + (b.y - a.y) * k / n;
        if (t->is_solid(static_cast<int>(floor_i(x)), static_cast<int>(floor_i(y)))) return false;
    }
    return true;
}

// Tests six points, 24 to 64 pixels out from c. The distances hold only if dir has length 1.
bool BotGround::_launch_blocked(const Game& game, Point2 c, Point2 dir) const {
    const PixelTerrain* t = game.pixel_terrain();
    if (!t) return false;
    for (int d = 24; d <= LAUNCH_CLEAR; d += 8)
        if (t->is_solid(static_cast<int>(floor_i(c.x + dir.x * d)), static_cast<int>(floor_i(c.y + dir.y * d))))
            return true;
    return false;
}

// --- spots -----------------------------------------------------------------------------------

double BotGround::_spot_score(const Game& game, const Node& unit, Point2 feet) {
    const double r = radius_of(unit);
    const Point2 c{feet.x, feet.y - r};
    BotThinking& think = _bot.thinker();
    // The tighter side counts, so a spot against a wall gains little from open ground on the other
    // side.
    const double room = std::min(think._room_from(game, feet, -1), think._room_from(game, feet, 1));
    double score = 0.15 * room - RISK_WEIGHT * _risk(game, unit, c) - _hazard_cost(game, feet.x);
    const Player* foe = nullptr;
    double near = std::numeric_limits<double>::infinity();
    for (int s = 0; s < game.seat_count(); ++s) {
        const Player* p = game.player(s);
        if (s == _bot.index || !p || p->is_being_freed() || BotEval::ally(game, s, _bot.index) || game.player_dead(s) ||
            p->sunk)
            continue;
        const double d = dist(BotPlayer::centre(game, *p), c);
        if (d < near) {
            near = d;
            foe = p;
        }
    }
    if (!foe) return score;
    const Point2 f = BotPlayer::centre(game, *foe);
    // Y grows downwards, so standing above the foe is rewarded: 100 pixels higher gives +10, and
    // from 300 on the bonus stays at 30.
    score += std::clamp((f.y - c.y) * 0.1, -30.0, 30.0);
    // The two distance penalties leave a free band from 170 to 650. At 100 pixels the spot loses
    // 21, at 850 it loses 10.
    if (near < SPOT_NEAR) score -= (SPOT_NEAR - near) * 0.3;
    if (near > SPOT_FAR) score -= (near - SPOT_FAR) * 0.05;
    if (_clear_line(game, c, f)) score += 15.0;
    const double side = f.x >= c.x ? 1.0 : -1.0;
    const double h = 1.0 / DetMath::sqrt(2.0);
    // Charged only when both the level shot and the 45 degree upward shot towards the foe are
    // blocked; one open launch is enough. The factor h keeps the diagonal at length 1.
    if (_launch_blocked(game, c, {side, 0.0}) && _launch_blocked(game, c, {side * h, -h})) score -= LAUNCH_BLOCKED;
    return score;
}

// The first entry is the unit's present feet, whatever branch is taken; callers rely on this and
// use front() without a test. The probe forecast serves only the bot's own wendrel standing on the
// ground, anything else gets the cheaper scan.
std::vector<Point2> BotGround::_walkable_spots(const Game& game, const Node& unit) {
    _refresh(game);
    const Player* w = _wendrel(game);
    const PixelMover* m = mover_of(unit);
    if (w && &unit == w && m && m->on_ground && !w->is_in_tower && !w->flight_active) {
        const Point2 c = BotPlayer::centre(game, unit);
        std::vector<Point2> out{{c.x, c.y + radius_of(unit)}};
        for (int dir : {-1, 1}) {
            if (dir_blocked(dir)) continue;
            // The reference stays good while the other direction is forecast, since inserting into
            // a std::map does not move its entries.
            const std::vector<Point2>& walk = _forecast(game, unit, WALK, dir).feet;
            out.insert(out.end(), walk.begin(), walk.end());
        }
        return out;
    }
    return _scan_spots(game, unit);
}

// Follows the ground outwards on both sides in 8 pixel steps, each measured from the height of the
// last, and stops a side at the first obstacle. Without terrain only the starting point is
// returned.
std::vector<Point2> BotGround::_scan_spots(const Game& game, const Node& unit) {
    const PixelTerrain* t = game.pixel_terrain();
    const Point2 c = BotPlayer::centre(game, unit);
    const double r = radius_of(unit);
    const Point2 start{c.x, c.y + r};
    std::vector<Point2> out{start};
    if (!t) return out;
    const Player* w = _wendrel(game);
    const bool own = w && &unit == w;
    const UnitSurface* skip = surface_of(unit);
    const UnitMask mask;
    for (int dir : {-1, 1}) {
        if (own && dir_blocked(dir)) continue;
        Point2 feet = start;
        for (int step = 8; step <= SPOT_RANGE; step += 8) {
            const double x = start.x + dir * step;
            if (x < r || x > t->width - r) break;
            const int64_t top = floor_i(feet.y) - SPOT_CLIMB, bottom = floor_i(feet.y) + SPOT_DROP;
            int64_t ground = std::numeric_limits<int64_t>::min();
            for (int64_t y = top; y <= bottom; ++y)
                if (t->is_solid(static_cast<int>(floor_i(x)), static_cast<int>(y))) {
                    ground = y;
                    break;
                }
            // Solid at the very top of the window may be part of a taller wall, so it ends the
            // side. With feet at 200 the window is 186 to 240: ground at 187 is climbed, at 186 it
            // is not.
            if (ground == std::numeric_limits<int64_t>::min() || ground == top) break;
            const Point2 body{x, ground - r}, head{x, ground - (2.0 * r - 2.0)};
            if (t->is_solid(static_cast<int>(floor_i(head.x)), static_cast<int>(floor_i(head.y)))) break;
            if (mask.unit_at(const_cast<Game&>(game).match_surface(), body.x, body.y, skip) ||
                mask.unit_at(const_cast<Game&>(game).match_surface(), head.x, head.y, skip))
                break;
            feet = {x, static_cast<double>(ground)};
            // Checked every 8 pixels but kept every 24, the same spacing as the walk forecast, so
            // a side yields at most ten spots.
            if (step % 24 == 0) out.push_back(feet);
        }
    }
    return out;
}

std::optional<Point2> BotGround::_best_spot(const Game& game) {
    const Player* w = _wendrel(game);
    if (!w) return std::nullopt;
    const std::vector<Point2> spots = _walkable_spots(game, *w);
    if (spots.size() < 2) return std::nullopt;
    const double here = _spot_score(game, *w, spots.front());
    std::optional<Point2> best;
    double best_v = -std::numeric_limits<double>::infinity();
    for (size_t i = 1; i < spots.size(); ++i) {
        // Walking costs 0.02 a pixel, so near spots win close calls.
        const double v = _spot_score(game, *w, spots[i]) - 0.02 * std::fabs(spots[i].x - spots.front().x);
        if (v > best_v) {
            best_v = v;
            best = spots[i];
        }
    }
    // The margin of 6 comes on top of the walking cost: a spot 200 pixels off must score more than
    // 10 above the present one.
    if (best && best_v > here + 6.0) return best;
    return std::nullopt;
}

// How much the best walk would improve the score. It starts from the present spot, so it is never
// negative, and it is 0 when the wendrel cannot walk now.
double BotGround::_spot_gain(const Game& game) {
    const Player* w = _wendrel(game);
    if (!w || !w->mover || !w->mover->on_ground || w->is_in_tower) return 0.0;
    const std::vector<Point2> spots = _walkable_spots(game, *w);
    const double here = _spot_score(game, *w, spots.front());
    double best = here;
    for (size_t i = 1; i < spots.size(); ++i)
        best = std::max(best, _spot_score(game, *w, spots[i]) - 0.02 * std::fabs(spots[i].x - spots.front().x));
    return best - here;
}

// Returns the best of up to four jumps even when its gain is negative, so the caller has to judge
// the gain. Missing forecasts are run to their end here, outside the sample budget.
std::optional<BotJump> BotGround::_best_jump(const Game& game) {
    const Player* w = _wendrel(game);
    if (!w || !w->mover || !w->mover->on_ground || w->is_in_tower || w->flight_active || w->is_mounted)
        return std::nullopt;
    const Point2 c = BotPlayer::centre(game, *w);
    const Point2 feet{c.x, c.y + radius_of(*w)};
    // Scoring the present spot also refreshes the turn, which has to happen before jump_blocked
    // reads its list.
    const double here = _spot_score(game, *w, feet);
    std::optional<BotJump> best;
    for (const char* kind : JUMP_KINDS)
        for (int dir : {-1, 1}) {
            if (jump_blocked(kind, dir)) continue;
            const std::optional<Point2> to = _jump_cached(game, *w, kind, dir);
            if (!to) continue;
            // A jump that lands within 12 pixels both ways is no move at all.
            if (std::fabs(to->x - feet.x) <= 12.0 && std::fabs(to->y - feet.y) <= 12.0) continue;
            const double gain = _spot_score(game, *w, *to) - JUMP_COST - 0.02 * std::fabs(to->x - feet.x) - here;
            if (!best || gain > best->gain) best = BotJump{kind, dir, *to, gain};
        }
    return best;
}

// Decided once per turn and then repeated from _wander, including the decision to stay.
std::optional<BotWander> BotGround::_wander_spot(const Game& game) {
    _refresh(game);
    if (_wander_made) return _wander;
    const Player* w = _wendrel(game);
    // Leaves before _wander_made is set, so a wendrel in the air can still get its decision later
    // in the turn.
    if (!w || !w->mover || !w->mover->on_ground || w->is_in_tower || w->flight_active) return std::nullopt;
    _wander_made = true;
    // Seeded from the match seed, turn and seat, so the draws do not depend on how often or when
    // this is asked.
    Pcg32 rng(static_cast<uint64_t>(DetValue::list({game.setup().sim_seed, game.turns().number(), _bot.index}).hash()));
    if (rng.next_real() >= WANDER_CHANCE) return _wander;
    const std::vector<Point2> spots = _walkable_spots(game, *w);
    const Point2 feet = spots.front();
    std::vector<double> scores;
    double top = -std::numeric_limits<double>::infinity();
    for (const Point2& s : spots) {
        scores.push_back(_spot_score(game, *w, s));
        top = std::max(top, scores.back());
    }
    std::optional<double> foe_x;
    double near = std::numeric_limits<double>::infinity();
    for (const Point2& f : _bot.thinker()._foe_centres(game))
        if (std::fabs(f.x - feet.x) < near) {
            near = std::fabs(f.x - feet.x);
            foe_x = f.x;
        }
    // Double weight for spots that are closer in x to the nearest foe than the present one;
    // without foes all weigh the same.
    auto weight = [&](double x) { return foe_x && std::fabs(*foe_x - x) < std::fabs(*foe_x - feet.x) ? 2.0 : 1.0; };
    struct Pick {
        BotWander w;
        double weight;
    };
    std::vector<Pick> picks;
    for (size_t i = 1; i < spots.size(); ++i)
        if (std::fabs(spots[i].x - feet.x) >= WANDER_MIN && scores[i] >= top - WANDER_SLACK)
            picks.push_back({{spots[i], std::nullopt}, weight(spots[i].x)});
    for (const char* kind : JUMP_KINDS)
        for (int dir : {-1, 1}) {
            if (jump_blocked(kind, dir)) continue;
            // Uses only landings already forecast; wandering is not worth running a jump probe
            // for.
            const std::optional<Point2> to = _jump_known(game, *w, kind, dir);
            if (!to || std::fabs(to->x - feet.x) < WANDER_MIN) continue;
            if (_spot_score(game, *w, *to) - JUMP_COST < top - WANDER_SLACK) continue;
            // The gain is the fixed SPOT_MOVE_GAIN, not a measured difference as in _best_jump.
            picks.push_back({{*to, BotJump{kind, dir, *to, SPOT_MOVE_GAIN}}, weight(to->x)});
        }
    double total = 0.0;
    for (const Pick& p : picks) total += p.weight;
    if (picks.empty()) return _wander;
    // Weighted draw: with weights 2, 1, 1 and a random 0.6 the roll is 2.4, the first pick leaves
    // 0.4, the second takes it below zero and is chosen.
    double roll = rng.next_real() * total;
    for (const Pick& p : picks) {
        roll -= p.weight;
        if (roll <= 0.0) {
            _wander = p.w;
            break;
        }
    }
    return _wander;
}

// --- forecasts -------------------------------------------------------------------------------

BotGround::Key BotGround::_key(const Game& game, const Node& unit, int kind, int dir) const {
    const PixelMover* m = mover_of(unit);
    const Point2 c = m ? Point2{m->pos_x, m->pos_y} : BotPlayer::centre(game, unit);
    return {&unit, floor_i(c.x), floor_i(c.y), kind, dir};
}

// Copies the unit's position, radii and floor to a separate PixelMover and gives it the walk or
// jump. The unit itself is only read.
std::unique_ptr<BotGround::Running> BotGround::_start(const Game& game, const Node& unit, int kind, int dir) const {
    auto run = std::make_unique<Running>();
    run->key = _key(game, unit, kind, dir);
    run->kind = kind;
    run->dir = dir;
    const PixelMover* m = mover_of(unit);
    PixelTerrain* t = game.pixel_terrain();
    if (!m || !t) return run;  // no mover: nothing to forecast, it ends at once
    run->surface = BotEval::surface_y(game, *t);
    run->width = t->width;
    run->radius = m->radius;
    run->start_x = m->pos_x;
    auto probe = std::make_unique<PixelMover>();
    probe->terrain = ObjectRef<PixelTerrain>(t);
    probe->radius = m->radius;
    probe->player_collision_radius = m->player_collision_radius;
    probe->water_floor_y = m->water_floor_y;
    probe->set_position(m->pos_x, m->pos_y);
    // Set whatever the unit's own state, so the forecast is of a move begun from standing.
    probe->on_ground = true;
    if (kind == WALK) {
        double speed = 1.0;
        if (const auto* p = dynamic_cast<const Player*>(&unit)) speed = p->move_speed;
        probe->walk(dir, std::isfinite(speed) ? speed : 1.0);
    } else {
        const bool high = kind == HIGH_JUMP;
        Vec2 v = DetMath::make(1.0, 8.0);
        if (const auto* p = dynamic_cast<const Player*>(&unit)) {
            v = high ? DetMath::make(p->high_jump_horizontal, p->high_jump_vertical)
                     : DetMath::make(p->long_jump_horizontal, p->long_jump_vertical);
            if (Familiars* f = game.familiars())
                v = Familiars::frost_jump(v, !high, f->level(p, Familiars::FROST_SPRITE));
        } else if (!high) {
            v = DetMath::make(4.0, 6.0);
        }
        probe->jump(dir * static_cast<double>(v.x), static_cast<double>(v.y));
    }
    run->probe = std::move(probe);
    return run;
}

// Returns true once the forecast has ended, for whatever reason; walk spots found until then
// remain in the result. The limit of 300 ticks counts over all slices, not per call.
bool BotGround::_step(const Game& game, Running& run, int steps) const {
    (void)game;
    PixelMover* p = run.probe.get();
    if (!p) return true;
    for (int i = 0; i < steps; ++i) {
        if (run.steps >= WALK_FORECAST_TICKS) return true;
        ++run.steps;
        p->_do_tick();
        if (!std::isfinite(p->pos_x) || !std::isfinite(p->pos_y)) return true;
        if (run.kind == WALK) {
            // Tested before any mark is recorded, so a point past a ledge never becomes a spot.
            if (!p->on_ground || p->pos_y > run.surface) return true;
            const double progress = (p->pos_x - run.start_x) * run.dir;
            // Best moves only on gains above half a pixel, so slow progress adds up: at 0.2 a tick
            // the third tick counts. The walk is called stuck on the 13th tick without such a
            // gain.
            if (progress > run.best + 0.5) {
                run.best = progress;
                run.stall = 0;
            } else if (++run.stall > 12) {
                return true;
            }
            // A loop because one tick may pass several marks. It stands before the range test so
            // that the spot at 240 is still recorded.
            while (progress >= run.next_mark && run.next_mark <= SPOT_RANGE) {
                run.result.feet.push_back({p->pos_x, p->pos_y + run.radius});
                run.next_mark += 24.0;
            }
            if (progress >= SPOT_RANGE) return true;
        } else {
            if (p->pos_y > run.surface || p->pos_x < 0.0 || p->pos_x > run.width) return true;
            // Touching ground is not enough, as the body may still slide or bounce; the landing is
            // where it comes to rest. Ending in any other way leaves landed false.
            if (p->on_ground && std::fabs(p->vel_x) < 0.01 && std::fabs(p->vel_y) < 0.01) {
                run.result.feet = {{p->pos_x, p->pos_y + run.radius}};
                run.result.landed = true;
                return true;
            }
        }
    }
    return run.steps >= WALK_FORECAST_TICKS;
}

// Takes over the paused run if it is for the same key, so ticks already spent are not repeated; a
// paused run for another key is left alone. The reference holds until clear().
const BotGround::Result& BotGround::_forecast(const Game& game, const Node& unit, int kind, int dir) {
    _refresh(game);
    const Key key = _key(game, unit, kind, dir);
    if (const auto it = _done.find(key); it != _done.end()) return it->second;
    std::unique_ptr<Running> run;
    if (_running && _running->key == key) run = std::move(_running);
    else run = _start(game, unit, kind, dir);
    while (!_step(game, *run, WALK_FORECAST_TICKS)) {
    }
    ++forecasts_made;
    return _done.emplace(key, std::move(run->result)).first->second;
}

std::vector<Point2> BotGround::_walk_forecast(const Game& game, const Node& unit, int dir) {
    return _forecast(game, unit, WALK, dir).feet;
}

std::optional<Point2> BotGround::_jump_cached(const Game& game, const Node& unit, const std::string& kind, int dir) {
    // Without a mover there is nothing to run, and no empty result is stored.
    if (!mover_of(unit)) return std::nullopt;
    const Result& r = _forecast(game, unit, kind == "high_jump" ? HIGH_JUMP : LONG_JUMP, dir);
    if (!r.landed || r.feet.empty()) return std::nullopt;
    return r.feet.front();
}

std::optional<Point2> BotGround::_jump_known(const Game& game, const Node& unit, const std::string& kind,
                                             int dir) const {
    // Being const it cannot refresh, so it compares the turn itself; otherwise landings from an
    // earlier turn could be returned.
    if (game.turns().number() != _turn) return std::nullopt;
    const auto it = _done.find(_key(game, unit, kind == "high_jump" ? HIGH_JUMP : LONG_JUMP, dir));
    if (it == _done.end() || !it->second.landed || it->second.feet.empty()) return std::nullopt;
    return it->second.feet.front();
}

// Prepares walks as well as jumps, in the order below, so later calls find them finished. Each key
// is done once; when none is missing it returns at once.
void BotGround::_forecast_one_jump(const Game& game) {
    _refresh(game);
    const Player* w = _wendrel(game);
    if (_bot.level < 2 || !w || !w->mover || !w->mover->on_ground) return;
    static constexpr std::pair<int, int> ORDER[] = {{WALK, -1},     {WALK, 1},       {HIGH_JUMP, -1},
                                                    {HIGH_JUMP, 1}, {LONG_JUMP, -1}, {LONG_JUMP, 1}};
    const int64_t budget = _bot.mobile ? FORECAST_MOBILE_USEC : FORECAST_USEC;
    // Without a clock each call runs exactly one slice of 10 ticks, so a full 300 tick forecast
    // takes 30 calls.
    const int64_t start = _bot.clock ? _bot.clock() : 0;
    if (_running && std::get<0>(_running->key) == w) {
        const Key now = _key(game, *w, _running->kind, _running->dir);
        if (now != _running->key) _running.reset();  // the wendrel moved: that forecast is stale
    } else {
        _running.reset();
    }
    while (true) {
        if (!_running) {
            // Picks the first kind and direction not yet finished for the present position, so
            // after a move the list starts over.
            for (const auto& [kind, dir] : ORDER)
                if (!_done.count(_key(game, *w, kind, dir))) {
                    _running = _start(game, *w, kind, dir);
                    break;
                }
            if (!_running) return;
        }
        if (_step(game, *_running, STEPS_PER_SLICE)) {
            ++forecasts_made;
            _done.emplace(_running->key, std::move(_running->result));
            _running.reset();
        }
        // Checked after the slice, so even a tiny budget makes progress, and a call may run over
        // by up to one slice.
        if (!_bot.clock || _bot.clock() - start >= budget) return;
    }
}

}  // namespace qel
