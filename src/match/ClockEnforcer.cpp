#include "match/ClockEnforcer.h"

#include <algorithm>

#include "match/Game.h"
#include "platform/log/Log.h"

namespace qel {

void ClockEnforcer::enforce(int64_t owner) {
    Game& g = _game;
    GameConnection& link = *g.ports().connection;
    if (!link.is_server() || owner == 1 || g.turn_clock().limit() <= 0.0 || g.state().game_over) return;
    if (g.turns().phase() != TurnPhase::MOVE && g.turns().phase() != TurnPhase::AIM) return;
    const double now = g.wall_now();
    if (!_counting || _turn_number != g.turns().number()) {
        _counting = true;
        _turn_number = g.turns().number();
        _left = g.turn_clock().limit() + GRACE;
        _last = now;
        return;
    }
    _left -= std::max(0.0, now - _last);
    _last = now;
    if (_left > 0.0 || _skip_tick >= 0) return;
    // Only a silent owner: one whose samples still come is slow, and ending
    // its turn under it would only put it out of step.
    const LockstepInbox& inbox = g.lockstep_session().inbox();
    const double last = inbox.last_arrival_ms(owner);
    if (now * 1000.0 - last < GRACE * 1000.0) return;
    // The seat's owner let its clock run out without a word: the host ends the turn.
    const int seat = g.turns().seat();
    const int64_t from = std::max(g.state().sim_frame, inbox.last_tick_from(owner) + 1);
    Log::warn("Lockstep: peer ", owner, " let seat ", seat, "'s clock run out; the host ends the turn from tick ",
              from);
    link.send_call(0, "net_skip_takeover", nlohmann::json::array({seat, from}));
    take_skip(seat, from);
    g.turn_clock().ask_timeout();
    ++_skip_takeovers;
}

void ClockEnforcer::turn_opens(int64_t tick) {
    if (_skip_tick >= 0 && tick > _skip_tick) {
        _skip_tick = -1;
        _skip_seat = -1;
    }
}

}  // namespace qel
