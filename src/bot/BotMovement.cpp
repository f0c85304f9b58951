// Level-2 movement of the wendrel: whether to walk or jump before casting,
// and the stretches themselves, sample by sample. A stretch that gets
// nowhere blocks its direction (or its jump) for the rest of the turn, so
// the bot never repeats a failing move; every stretch has a sample budget
// and ends in a settle and a rethink.

#include <algorithm>
#include <cmath>

#include "bot/BotEval.h"
#include "bot/BotPlayer.h"
#include "bot/BotThinking.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "core/SimInput.h"
#include "match/Game.h"

namespace qel {

namespace {

constexpr int MOVES = 8;
constexpr int WALK = 70;
// Pixels of progress that count as moving at the halfway check, and also how near the destination
// counts as arrived.
constexpr double STUCK = 6.0;
constexpr double STUCK_SPAN = 12.0;
constexpr double CLOSE = 140.0;
constexpr double GOOD = 24.0;
constexpr double CLOCK_MARGIN = 9.0;
constexpr double MOVE_GAIN = BotGround::SPOT_MOVE_GAIN;
constexpr int SETTLE_TICKS = 150;
constexpr int STILL_SAMPLES = 5;

const int64_t MOVE_LEFT = SimInput::_bit("move_left");
const int64_t MOVE_RIGHT = SimInput::_bit("move_right");
const int64_t LONG_JUMP = SimInput::_bit("long_jump");

int64_t jump_bit(const std::string& kind) { return SimInput::_bit(kind); }

}  // namespace

// Returns -1, 0 or 1. `dest` is filled only for a chosen spot; a walk toward a foe leaves it
// empty, so that stretch has no arrival point to stop at.
int BotPlayer::_walk_direction(Game& game, std::optional<double>* dest) {
    if (dest) dest->reset();
    const Player* w = game.player(index);
    if (!w) return 0;
    const Point2 me = centre(game, *w);
    std::optional<Point2> spot = _ground->_best_spot(game);
    if (!spot && moved == 0)
        if (const std::optional<BotWander> wander = _ground->_wander_spot(game)) spot = wander->spot;
    // A spot nearer than 12 pixels along x counts as reached, and the choice falls through to the
    // fight below.
    if (spot && std::fabs(spot->x - me.x) >= 12.0) {
        if (dest) *dest = spot->x;
        return spot->x > me.x ? 1 : -1;
    }
    // No spot worth it: toward the fight, the plan's target or the nearest foe.
    std::optional<Point2> goal;
    if (plan && plan->target >= 0 && plan->target != index) {
        if (const Player* t = game.player(plan->target); t && !game.player_dead(plan->target) && !t->sunk)
            goal = centre(game, *t);
    }
    if (!goal) {
        double best = std::numeric_limits<double>::infinity();
        for (const Point2& f : _think->_foe_centres(game)) {
            const double d = std::hypot(f.x - me.x, f.y - me.y);
            if (d < best) {
                best = d;
                goal = f;
            }
        }
    }
    // Within CLOSE along x the bot stays put: a foe 100 pixels away gives 0, one 200 pixels to the
    // left gives -1 if that side is open.
    if (!goal || std::fabs(goal->x - me.x) <= CLOSE) return 0;
    const int dir = goal->x > me.x ? 1 : -1;
    if (_ground->dir_blocked(dir)) return 0;
    return _ground->_ground_ahead(game, *w, dir, BotGround::LOOK_AHEAD) ? dir : 0;
}

bool BotPlayer::_wants_to_move(Game& game) {
    if (level < 2 || moved >= MOVES || game.turns().phase() != TurnPhase::MOVE) return false;
    const Player* w = game.player(index);
    if (!w || !w->mover || !w->mover->on_ground || w->is_in_tower || w->stunned() || w->flight_active ||
        game.unit_control().selected())
        return false;
    // Short turns scale the reserve down: a 30 second limit stops moves below 9 seconds left, a 10
    // second limit below 5.5.
    if (game.turn_time_limit() > 0.0 && time_left(game) < std::min(CLOCK_MARGIN, 0.55 * game.turn_time_limit()))
        return false;
    // Kept in a field because _start_move reads it, so this check has to run just before a stretch
    // begins.
    _chosen_jump = _ground->_best_jump(game);
    const double spot_gain = _ground->_spot_gain(game);
    const bool better = spot_gain >= MOVE_GAIN || (_chosen_jump && _chosen_jump->gain >= MOVE_GAIN);
    const double plan_value = plan ? plan->value : 0.0;
    const bool wander = moved == 0 && plan_value < BotEval::KILL && _ground->_wander_spot(game).has_value();
    // Without a better place or a first wander, a plan worth GOOD or a defending one is cast from
    // here.
    if (!better && !wander && plan && (plan->value >= GOOD || plan->defend)) return false;
    // The jump has to beat the walk outright; equal gains walk.
    if (_chosen_jump && _chosen_jump->gain >= MOVE_GAIN && _chosen_jump->gain > spot_gain) return true;
    return _walk_direction(game, nullptr) != 0;
}

// Slot 0 holds the bits that are down and slot 1 those newly pressed. `extra` goes in both, so a
// jump is pressed in one sample and gone from the next.
nlohmann::json BotPlayer::_walk_sample(int64_t extra) const {
    nlohmann::json s = _idle();
    const int64_t bit = _move_dir > 0 ? MOVE_RIGHT : MOVE_LEFT;
    s[0] = bit | extra;
    s[1] = extra;
    return s;
}

nlohmann::json BotPlayer::_start_move(Game& game) {
    const Player* w = game.player(index);
    _move_start_x = w ? centre(game, *w).x : 0.0;
    _move_left_ground = false;
    _move_jump_tried.reset();
    _move_dest.reset();
    if (moved == 0) {
        const std::optional<BotWander> wander = _ground->_wander_spot(game);
        if (wander && wander->jump && !_ground->_best_spot(game) && (!_chosen_jump || _chosen_jump->gain < MOVE_GAIN))
            _chosen_jump = wander->jump;
    }
    const double spot_gain = _ground->_spot_gain(game);
    _counter = WALK;
    ++moved;
    _state = State::MOVE;
    // The same test as in _wants_to_move, so the jump that justified the move is the one taken.
    if (_chosen_jump && _chosen_jump->gain >= MOVE_GAIN && _chosen_jump->gain > spot_gain) {
        _move_dir = _chosen_jump->dir;
        _move_jumped = true;
        _move_jump_tried = std::make_pair(_chosen_jump->kind, _chosen_jump->dir);
        return _walk_sample(jump_bit(_chosen_jump->kind));
    }
    _move_jumped = false;
    _move_dir = _walk_direction(game, &_move_dest);
    return _walk_sample(0);
}

nlohmann::json BotPlayer::_rest() {
    _state = State::SETTLE;
    _counter = SETTLE_TICKS;
    _still = 0;
    return _idle();
}

// Net distance along x decides failure: ending 10 pixels from the start blocks the move, 12 or
// more does not. With a planned jump, that kind and direction are blocked and the walking
// direction stays open.
nlohmann::json BotPlayer::_end_stretch(Game& game) {
    const Player* w = game.player(index);
    if (w && std::fabs(centre(game, *w).x - _move_start_x) < STUCK_SPAN) {
        if (_move_jump_tried) _ground->blocked_jumps.push_back(*_move_jump_tried);
        else _ground->blocked_dirs.push_back(_move_dir);
    }
    return _rest();
}

nlohmann::json BotPlayer::_move_tick(Game& game) {
    const Player* w = game.player(index);
    if (game.turns().phase() != TurnPhase::MOVE || !w || !w->mover) return _end_stretch(game);
    --_counter;
    // In the air the budget runs on below zero, from 70 down to -90, so a long fall gets up to 160
    // samples. Running out there rests without blocking anything.
    if (!w->mover->on_ground) {
        _move_left_ground = true;
        if (_counter > -90) return _walk_sample(0);
        return _rest();
    }
    // Back on the ground after a jump, the stretch is over; walking on could carry the bot off the
    // landing place.
    if (_move_jumped && _move_left_ground) return _end_stretch(game);
    if (_counter > 0) {
        const double x = centre(game, *w).x;
        const double progress = (x - _move_start_x) * _move_dir;
        // After 35 of the 70 samples, less than 6 pixels of progress means something is in the
        // way, so a long jump is tried if ground lies beyond. _move_jump_tried stays empty, so
        // failure still blocks the direction.
        if (_counter == WALK / 2 && progress < STUCK && _ground->_ground_ahead(game, *w, _move_dir, 120.0)) {
            _counter = 12;
            _move_jumped = true;
            return _walk_sample(LONG_JUMP);
        }
        if (_move_dest && std::fabs(x - *_move_dest) <= STUCK) return _end_stretch(game);
        // Looked at on every eighth count only; stops the walk before a drop.
        if (_counter % 8 == 0 && !_ground->_ground_ahead(game, *w, _move_dir, 24.0)) return _end_stretch(game);
        return _walk_sample(0);
    }
    return _end_stretch(game);
}

nlohmann::json BotPlayer::_settle_tick(Game& game) {
    const Player* w = game.player(index);
    const bool still =
        w && w->mover && w->mover->on_ground && std::fabs(w->mover->vel_x) < 0.01 && std::fabs(w->mover->vel_y) < 0.01;
    _still = still ? _still + 1 : 0;
    --_counter;
    // Needs five still samples in a row, since a single one may be the top of a bounce. The
    // counter ends the wait for a body that keeps sliding.
    if ((_still < STILL_SAMPLES && _counter > 0) || game.turns().phase() != TurnPhase::MOVE) return _idle();
    _state = State::THINK;
    _counter = RETHINK_TICKS;
    // Cleared so that the next THINK sample begins afresh from the new position; jobs queued for
    // the old one are dropped.
    _thinking = false;
    _think->drop_work();
    return _idle();
}

}  // namespace qel
