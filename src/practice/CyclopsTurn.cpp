/*
 * Plays one creature's turn as a list of moves, advanced a tick at a time. begin fixes the
 * direction and builds the list; step runs the current stage, and when the list is used up it
 * returns CAST once and goes idle. A jump takes two stages, GROUND to wait for footing and LAND to
 * wait for touchdown, while a walk takes one.
 */
#include "practice/CyclopsTurn.h"

#include "core/SharedRandom.h"

namespace qel {

// The first creature costs no draw, so n living ones advance the shared sequence by n - 1. Later
// ones override earlier ones: with three, the chances are 49%, 21% and 30% in order. An empty list
// gives null.
Creature* CyclopsTurn::pick(const std::vector<Creature*>& living, SharedRandom& draws) {
    Creature* chosen = nullptr;
    for (Creature* c : living) {
        if (!chosen) {
            chosen = c;
            continue;
        }
        if (draws.randf() < PICK_BELOW) chosen = c;
    }
    return chosen;
}

double CyclopsTurn::power_of(double fraction) {
    return Creature::POWER_MIN + (Creature::POWER_MAX - Creature::POWER_MIN) * fraction;
}

void CyclopsTurn::begin(Creature* cyclops, double wendrel_x) {
    _actor = ObjectRef<Creature>(cyclops);
    const double cx = cyclops->mover ? cyclops->mover->pos_x : static_cast<double>(cyclops->position.x);
    _toward = wendrel_x < cx ? -1 : 1;
    // Strictly greater, so a distance of exactly 100 counts as near.
    _far = (wendrel_x > cx ? wendrel_x - cx : cx - wendrel_x) > FAR;
    // A far actor closes in and a near one backs off. With the wendrel at 400, an actor at 250
    // gets 1 and one at 320 gets -1, while _toward is 1 for both.
    _way = _far ? _toward : -_toward;
    _moves = {Move::LONG_JUMP, Move::WALK, Move::HIGH_JUMP};
    if (!_far) _moves.push_back(Move::LONG_JUMP);
    _move = 0;
    _next_move();
}

bool CyclopsTurn::_dead() const {
    const Creature* c = _actor.get();
    return !c || c->is_being_freed() || c->hp() <= 0;
}

void CyclopsTurn::_next_move() {
    _ticks = 0;
    if (_move >= _moves.size()) {
        _stage = Stage::DONE;
        return;
    }
    _stage = _moves[_move] == Move::WALK ? Stage::WALK : Stage::GROUND;
}

CyclopsTurn::Outcome CyclopsTurn::step() {
    if (_stage == Stage::IDLE) return Outcome::STOPPED;
    if (_dead()) {
        _stage = Stage::IDLE;
        return Outcome::STOPPED;
    }
    Creature* c = _actor.get();
    switch (_stage) {
        case Stage::GROUND: {
            // A body that never stands does not jump; the script goes on.
            if (!c->mover || (!c->mover->on_ground && ++_ticks < GROUND_WAIT)) return Outcome::WAITING;
            if (!c->mover->on_ground) {
                ++_move;
                _next_move();
                return Outcome::WAITING;
            }
            c->facing_right = _way > 0;
            const bool high = _moves[_move] == Move::HIGH_JUMP;
            const Vec2 v = c->_get_jump_velocities(high ? 1 : 0);
            c->is_jumping = true;
            c->mover->jump(_way * static_cast<double>(v.x), v.y);
            _stage = Stage::LAND;
            _ticks = 0;
            return Outcome::WAITING;
        }
        case Stage::LAND:
            // The first tick is ignored because the mover may still report the ground it jumped
            // from. After LAND_WAIT ticks the jump counts as over even in the air.
            if (++_ticks < LAND_WAIT && !(c->mover && c->mover->on_ground && _ticks > 1)) return Outcome::WAITING;
            c->is_jumping = false;
            ++_move;
            _next_move();
            return Outcome::WAITING;
        case Stage::WALK:
            if (_ticks++ < WALK_TICKS) {
                c->set_move_intent(_way);
                return Outcome::WAITING;
            }
            // Reached on the tick after the 32 walking ones; without it the last intent would stay
            // set.
            c->set_move_intent(0.0);
            ++_move;
            _next_move();
            return Outcome::WAITING;
        case Stage::DONE: _stage = Stage::IDLE; return Outcome::CAST;
        case Stage::IDLE: break;
    }
    return Outcome::STOPPED;
}

}  // namespace qel
