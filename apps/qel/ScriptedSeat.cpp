/*
 * Derives each tick's input from the turn number and a count of MOVE-phase ticks that restarts
 * with every new turn, so next() must be called once per tick.
 */
#include "ScriptedSeat.h"

#include "core/SimInput.h"
#include "match/Game.h"

namespace qel {

nlohmann::json ScriptedSeat::next(Game& g) {
    const nlohmann::json idle = nlohmann::json::array({0, 0, 0, 0, 0, nlohmann::json::array()});
    if (g.turns().number() != _turn) {
        _turn = g.turns().number();
        _ticks = 0;
    }
    if (g.turn_phase() != TurnPhase::MOVE) return idle;
    ++_ticks;
    int64_t held = 0, pressed = 0;
    // Even turns walk right and odd ones left, for ticks 1 to 39.
    if (_ticks < 40) held = SimInput::_bit(_turn % 2 == 0 ? "move_right" : "move_left");
    if (_ticks == 20) pressed = held |= SimInput::_bit("high_jump");
    if (_ticks == 90) {
        nlohmann::json s = idle;
        s[5].push_back(nlohmann::json::array({"skip", nlohmann::json::array()}));
        return s;
    }
    // The aim shifts with the turn: turn 3 gives x = 200 + 21 = 221.
    return nlohmann::json::array({held, pressed, 0, 200 + _turn * 7, 150, nlohmann::json::array()});
}

}  // namespace qel
