// Level-2 minion moves: up to three of the seat's minions walk or fly
// toward the nearest foe until it is within their own spells' reach. The
// machine cycles to the minion, drives it under a sample budget and cycles
// back to the wendrel; a minion that gets nowhere is given up, never stalled on.

#include <algorithm>
#include <cmath>
#include <limits>

#include "bot/BotPlayer.h"
#include "bot/BotThinking.h"
#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "core/SimInput.h"
#include "match/Game.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

namespace {

constexpr int MINION_WALKS = 3;
constexpr int MINION_WALK = 180;
constexpr int MINION_FLY = 420;
// In seconds. With a turn limit no walk starts with less than this left, and the sample budget is
// measured against it.
constexpr double MINION_CLOCK = 5.5;
constexpr double RANGED_REACH = 380.0;
constexpr double ENGAGE_FIST = 50.0;
constexpr double ENGAGE_SWARM = 50.0;
constexpr double FLY_OVER = 260.0;
constexpr int SWITCH_MINION_TICKS = 16;
constexpr int SWARM_STATE = 6;

// Pairs of spell id and reach in pixels, read by largest.
constexpr std::pair<int, double> ENGAGE[] = {{137, 90}, {123, 90},  {138, 90}, {155, 110},
                                             {86, 140}, {149, 140}, {125, 60}};
constexpr std::pair<int, double> ENGAGE_FLY[] = {{129, 700}, {127, 320}, {128, 320}};
constexpr int STAY_STATES[] = {12, 36, 37};
constexpr int TROLL_STATES[] = {28, 29, 30};

const int64_t MOVE_LEFT = SimInput::_bit("move_left");
const int64_t MOVE_RIGHT = SimInput::_bit("move_right");
const int64_t LONG_JUMP = SimInput::_bit("long_jump");
const int64_t HIGH_JUMP = SimInput::_bit("high_jump");

double dist(Point2 a, Point2 b) { return DetMath::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// The greatest reach among the table's spells that the unit knows, or start when it knows none of
// them.
template <size_t N>
double largest(const std::pair<int, double> (&table)[N], const SpellList& spells, double start) {
    double v = start;
    for (const SpellPtr& s : spells)
        if (s)
            for (const auto& [id, reach] : table)
                if (id == s->spell_id) v = std::max(v, reach);
    return v;
}

template <size_t N>
bool one_of(const int (&ids)[N], int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// The cast turns a null or foreign node into null, so callers need just one test for gone, wrong
// type or being freed.
const Creature* live_creature(const Node* n) {
    const auto* c = dynamic_cast<const Creature*>(n);
    return (c && !c->is_being_freed()) ? c : nullptr;
}

}  // namespace

// No foes gives an empty result. On equal distances the earlier foe stays, as the comparison is
// strict.
std::optional<Point2> BotPlayer::_nearest_foe(const Game& game, Point2 from) const {
    std::optional<Point2> goal;
    double best = std::numeric_limits<double>::infinity();
    for (const Point2& f : _think->_foe_centres(game)) {
        const double d = dist(f, from);
        if (d < best) {
            best = d;
            goal = f;
        }
    }
    return goal;
}

// How near the unit wants to be to a foe; 0 means it is not to be moved. A flyer outside the swarm
// type whose spells are not in ENGAGE_FLY also gets 0, so a new flying spell needs a row there
// before its unit will move.
double BotPlayer::_engage_of(const Game& game, const Creature& unit) const {
    if (unit.get_creature_spells().empty() || !unit.mover || unit.stunned()) return 0.0;
    if (unit.is_flying) {
        const Player* w = game.player(index);
        // The mount under the seat's own player is not sent off as a minion.
        if (w && w->is_mounted && Creature::of(w->mount()) == &unit) return 0.0;
        const double base = unit.creature_type_id == SWARM_STATE ? ENGAGE_SWARM : 0.0;
        return largest(ENGAGE_FLY, unit.get_creature_spells(), base);
    }
    if (unit.is_mountable) return 0.0;
    double reach =
        largest(ENGAGE, unit.get_creature_spells(), one_of(TROLL_STATES, unit.creature_type_id) ? ENGAGE_FIST : 0.0);
    // A walker with no listed spell counts as a shooter, unless its type is one that stays. The
    // troll types start from ENGAGE_FIST, so they do not come here with 0.
    if (reach == 0.0 && !one_of(STAY_STATES, unit.creature_type_id)) reach = RANGED_REACH;
    return reach;
}

// Besides a clear line the slope must be shallow: at 100 across, the foe may be at most 90 higher
// or lower. The swarm needs neither.
bool BotPlayer::_flyer_line(const Game& game, const Creature& unit, Point2 from, Point2 goal) const {
    if (unit.creature_type_id == SWARM_STATE) return true;
    return std::fabs(goal.y - from.y) <= 0.9 * std::fabs(goal.x - from.x) && _ground->_clear_line(game, from, goal);
}

// Samples the minion may be driven for. With 7 seconds left the sum is (7 - 5.5 + 1) * 60 = 150,
// which cuts a walk of 180 to 150 but never below 20. An infinite clock keeps the full budget, and
// the lower bound of -1.0e6 keeps the cast to int in range.
int BotPlayer::_walk_budget(const Game& game, bool flies) const {
    int n = flies ? MINION_FLY : MINION_WALK;
    if (game.turn_time_limit() > 0.0) {
        const double left = (time_left(game) - MINION_CLOCK + 1.0) * 60.0;
        n = std::min(n, std::isfinite(left) ? static_cast<int>(std::max(-1.0e6, std::floor(left))) : n);
    }
    return std::max(20, n);
}

// Picks the first owned unit worth moving, stores its goal and enters MINION_SWITCH. It sends no
// sample itself, so on true the caller still has to answer the tick.
bool BotPlayer::_minion_walk_start(Game& game) {
    if (level < 2 || static_cast<int>(_minions_moved.size()) >= MINION_WALKS || game.turns().phase() != TurnPhase::MOVE)
        return false;
    if (game.turn_time_limit() > 0.0 && time_left(game) < MINION_CLOCK) return false;
    if (_think->_foe_centres(game).empty()) return false;
    const std::vector<Node*> owned = game.unit_control().owned_units(index);
    for (size_t i = 1; i < owned.size(); ++i) {
        const Creature* c = live_creature(owned[i]);
        if (!c) continue;
        const bool done = std::any_of(_minions_moved.begin(), _minions_moved.end(),
                                      [&](const ObjectRef<Node>& m) { return m.get() == c; });
        if (done) continue;
        const double reach = _engage_of(game, *c);
        if (reach <= 0.0) continue;
        const bool flies = c->is_flying;
        if (!flies && !c->mover->on_ground) continue;
        const Point2 me = centre(game, *c);
        const std::optional<Point2> goal = _nearest_foe(game, me);
        if (!goal) continue;
        // The exact comparison holds because _engage_of returns the constant untouched. A table
        // row with this same reach would be taken for a shooter.
        const bool ranged = !flies && reach == RANGED_REACH;
        // A unit already in reach stays where it is, provided flyers and shooters also have their
        // line; melee walkers need none.
        if (dist(me, *goal) <= reach) {
            const bool line = flies    ? _flyer_line(game, *c, me, *goal)
                              : ranged ? _ground->_clear_line(game, me, *goal)
                                       : true;
            if (line) continue;
        }
        const int dir = goal->x >= me.x ? 1 : -1;
        const double dx = std::fabs(goal->x - me.x);
        // Walking only helps across the ground. A melee walker already within half its reach
        // sideways, or a walker within 60, has the foe mostly above or below it and is left alone.
        if (!flies && ((!ranged && dx <= reach / 2.0) || dx <= 60.0 || !_ground->_ground_ahead(game, *c, dir, 24.0)))
            continue;
        // Noted before the switch is tried, so a minion that cannot be selected still uses up its
        // turn and is not picked again.
        _minions_moved.emplace_back(const_cast<Creature*>(c));
        _minion = ObjectRef<Node>(const_cast<Creature*>(c));
        _minion_ranged = ranged;
        // Stops short of the foe by 0.7 of the reach: with reach 90, a foe at 500 and the unit to
        // its left, the goal is 437.
        _minion_dest = goal->x - dir * reach * 0.7;
        _move_dir = dir;
        _state = State::MINION_SWITCH;
        _counter = SWITCH_MINION_TICKS;
        return true;
    }
    return false;
}

nlohmann::json BotPlayer::_key_sample(int64_t bit) const {
    nlohmann::json s = _idle();
    s[0] = bit;
    s[1] = bit;
    return s;
}

// Cycles on even counts and idles between them, looking at the selection first on each tick. From
// 16 this allows seven cycle commands, at 14 down to 2, before it gives up at 0.
nlohmann::json BotPlayer::_minion_switch_tick(Game& game) {
    const Creature* c = live_creature(_minion.get());
    if (!c || game.turns().phase() != TurnPhase::MOVE) return _switch_back(game);
    if (game.unit_control().selected() != c) {
        if (--_counter <= 0) return _switch_back(game);
        return (_counter % 2 == 0) ? _command("cycle", nlohmann::json::array()) : _idle();
    }
    // From here the counter holds the sample budget and no longer the switch ticks.
    _counter = _walk_budget(game, c->is_flying);
    _minion_start = centre(game, *c);
    _minion_jumped = false;
    _flight_back_off = 0;
    _flight_climb = 0;
    _flight_climbed = false;
    _state = State::MINION_MOVE;
    return _walk_sample(0);
}

nlohmann::json BotPlayer::_minion_move_tick(Game& game) {
    const Creature* c = live_creature(_minion.get());
    if (game.turns().phase() != TurnPhase::MOVE || !c || !c->mover || game.unit_control().selected() != c)
        return _switch_back(game);
    if (c->is_flying) return _minion_flight_tick(game, *c);
    --_counter;
    // A minion in the air is not left there when its budget ends: the count may run below zero,
    // down to -90, so that a jump can land.
    if (!c->mover->on_ground) {
        if (_counter > -90) return _walk_sample(0);
        return _switch_back(game);
    }
    const Point2 me = centre(game, *c);
    // Multiplying by the direction lets one test serve both ways: going left to 300, a unit at 290
    // gives -10 * -1 = 10 and has arrived.
    if (_counter <= 0 || (me.x - _minion_dest) * _move_dir >= 0.0) return _switch_back(game);
    if (_counter % 40 == 0) {
        // Under 6 pixels of progress since the last mark means it is stuck. One long jump is tried
        // if there is ground ahead; the mark stays put, so the next check judges the jump, and a
        // second failure ends the walk.
        if ((me.x - _minion_start.x) * _move_dir < 6.0) {
            if (_minion_jumped || !_ground->_ground_ahead(game, *c, _move_dir, 120.0)) return _switch_back(game);
            _minion_jumped = true;
            return _walk_sample(LONG_JUMP);
        }
        _minion_start = me;
    }
    if (_counter % 8 == 0 && !_ground->_ground_ahead(game, *c, _move_dir, 24.0)) return _switch_back(game);
    // Runs on other samples than the ledge test above. Any foe in sight and reach ends the walk,
    // not just the one it set out for.
    if (_minion_ranged && _counter % 8 == 4)
        for (const Point2& f : _think->_foe_centres(game))
            if (dist(f, me) <= RANGED_REACH && _ground->_clear_line(game, me, f)) return _switch_back(game);
    return _walk_sample(0);
}

// The foe and the line are worked out anew on each sample. The order of the branches matters:
// getting unstuck comes first, then finding a line, then slope, distance and height.
nlohmann::json BotPlayer::_minion_flight_tick(Game& game, const Creature& unit) {
    --_counter;
    const Point2 me = centre(game, unit);
    const double reach = _engage_of(game, unit);
    const std::optional<Point2> goal = _nearest_foe(game, me);
    if (!goal || _counter <= 0) return _switch_back(game);
    const bool line = _flyer_line(game, unit, me, *goal);
    if (dist(me, *goal) <= reach && line) return _switch_back(game);
    // Moving less than 12 on both axes since the last mark counts as stuck. Backing off for 40 and
    // climbing for 80 fills exactly the 120 samples until the next check. After one such climb,
    // another stall ends the flight.
    if (_counter % 120 == 0) {
        if (std::fabs(me.x - _minion_start.x) < 12.0 && std::fabs(me.y - _minion_start.y) < 12.0) {
            if (_flight_climbed) return _switch_back(game);
            _flight_back_off = 40;
            _flight_climb = 80;
        }
        _minion_start = me;
    }
    const double dx = goal->x - me.x, dy = goal->y - me.y;
    const int64_t toward = dx >= 0.0 ? MOVE_RIGHT : MOVE_LEFT;
    const int64_t away = dx >= 0.0 ? MOVE_LEFT : MOVE_RIGHT;
    const bool swarm = unit.creature_type_id == SWARM_STATE;
    const bool sight = swarm || _ground->_clear_line(game, me, *goal);
    const bool steep = !swarm && std::fabs(dy) > 0.9 * std::fabs(dx);
    // Since y grows downward, this means no more than 260 above the foe and not yet at the top of
    // the map.
    const bool can_climb = me.y > goal->y - FLY_OVER && me.y > unit.creature_size() / 2.0 + 8.0;
    if (_flight_back_off > 0) {
        --_flight_back_off;
        return _key_sample(away);
    }
    if (_flight_climb > 0) {
        --_flight_climb;
        _flight_climbed = true;
        return _key_sample(HIGH_JUMP);
    }
    // With no line and a steep angle, moving away flattens the angle; otherwise it climbs over
    // what is in between. Once it can climb no further, it flies toward the foe only if that is
    // neither steep nor within 40 sideways.
    if (!sight && steep && can_climb) return _key_sample(away);
    if (!sight && can_climb) return _key_sample(HIGH_JUMP);
    if (!sight && std::fabs(dx) > 40.0 && !steep) return _key_sample(toward);
    if (!sight) return _switch_back(game);
    if (steep) return _key_sample(away);
    if (std::fabs(dx) > 0.7 * reach) return _key_sample(toward);
    if (dy < -40.0) return _key_sample(HIGH_JUMP);
    if (dy > 40.0) return _key_sample(LONG_JUMP);
    return _switch_back(game);
}

// The common way out, whether the minion arrived, got stuck or was lost. The entry in
// _minions_moved remains.
nlohmann::json BotPlayer::_switch_back(Game& game) {
    (void)game;
    _minion = ObjectRef<Node>();
    _state = State::SWITCH_BACK;
    _counter = SWITCH_MINION_TICKS;
    return _idle();
}

nlohmann::json BotPlayer::_switch_back_tick(Game& game) {
    if (game.turns().phase() != TurnPhase::MOVE) return _idle();
    // Another minion is tried before going back, and success resets the state and the counter.
    // This ends because the list of moved minions grows with each one and is capped.
    if (_minion_walk_start(game)) return _idle();
    if (game.unit_control().selected()) {
        // If the selection never clears, the turn is skipped so that the seat does not hang.
        if (--_counter <= 0) {
            _state = State::DONE;
            return _command("skip", nlohmann::json::array());
        }
        return (_counter % 2 == 0) ? _command("cycle", nlohmann::json::array()) : _idle();
    }
    return _rest();
}

}  // namespace qel
