#pragma once
// The turn machine: whose turn it is, the turn's phase (MOVE, AIM, FIRE,
// RESOLVE) and the steps between turns: the opening's upkeep and its hold
// until the world is still, giving the seat control, the settle after a
// cast, and the hand-over to the next seat. Every step is a rule all peers
// run alike on the same tick; the controller calls them in its tick's order.
//
// Its counters (turn number, rounds, the settle's timers) are part of the
// full state hash, so their order of change is fixed here.

#include <utility>
#include <vector>

#include "core/Vec2.h"
#include "match/TurnOrder.h"
#include "units/UnitMatch.h"

namespace qel {

class Game;
class PixelMover;

class TurnMachine {
public:
    // A settle of 4 ticks; busy units stretch it to a quarter second at a
    // time, but never past RESOLVE_HOLD_MAX of holding.
    static constexpr double RESOLVE_SETTLE = 4.0 / 60.0;
    static constexpr double RESOLVE_HOLD_MAX = 10.0;
    static constexpr double RESOLVE_BUSY_SETTLE = 0.25;
    // The opening's upkeep holds at least this many ticks before control.
    static constexpr int TURN_START_MIN_TICKS = 3;
    // A unit that moved more than this since its last look is busy.
    static constexpr double BUSY_MOVE = 0.2;

    explicit TurnMachine(Game& game) : _game(game) {}

    // --- the turn's state ---------------------------------------------------------
    int seat() const { return _seat; }
    void set_seat(int seat) { _seat = seat; }
    TurnPhase phase() const { return _phase; }
    void set_phase(TurnPhase phase) { _phase = phase; }
    // Turns opened so far, passed seats included.
    int number() const { return _number; }
    void set_number(int number) { _number = number; }
    int rounds_completed() const { return _rounds_completed; }
    // Rounds count from 0: the turn number over the seats.
    int round() const;
    // The opening's upkeep (mines, statuses, map events) runs in FIRE before
    // the seat gets control; its hits are made by no one's cast.
    bool opening() const { return _opening; }
    // The current cast gives the turn back to the same seat after its settle.
    bool keeps_turn() const { return _keeps_turn; }
    void set_keeps_turn(bool keeps) { _keeps_turn = keeps; }
    // A cast marked as keeping the turn spends it after all (a Gate from below).
    void spend_turn() { _spends_turn = true; }
    // A hand-over found no seat: no turn opens and RESOLVE stops stepping.
    bool no_seat_left() const { return _no_seat_left; }
    double resolve_timer() const { return _resolve_timer; }
    // Keeps the settle from ending for `seconds` more (a lesson's scripted wait).
    void hold_resolve(double seconds) { _resolve_timer = seconds; }
    double resolve_held() const { return _resolve_held; }
    double opening_held() const { return _opening_held; }
    // RESOLVE ticks of the current settle.
    int resolve_ticks() const { return _resolve_ticks; }
    const TurnOrder& order() const { return _order; }

    // --- steps ---------------------------------------------------------------------
    // Seating is done: no seat played yet.
    void reset_order(bool team_mode, const std::vector<int>& teams) { _order.reset(team_mode, teams); }
    // The round limit's draw, the first turn's forms, the opening's upkeep.
    void open();
    // The opening is over: the seat moves (or, fallen, is passed).
    void give_control();
    // The cast is done: the world settles, then the hand-over.
    void start_resolve();
    void start_resolve_keeping_turn();
    // Ends the turn from MOVE or AIM only; a flight under way finishes.
    void skip();
    // Ends the turn at once, whatever the phase (a "timeout", a forfeit).
    void end_now();
    // Closing upkeep of the seat, then the next seat's turn opens.
    void hand_over();
    // A sunk wendrel loses half its health (at least the minimum) as its turn closes.
    void tick_sunk(int seat);
    // The seat's wendrel sank: a cast under way keeps the turn; in MOVE the Gate is picked.
    void on_wendrel_sunk(int seat);
    // FIRE once nothing is alive: the opening gives control after its hold,
    // else the settle starts.
    void fire_step(bool shots_alive);
    // RESOLVE: the settle runs down, then the turn is handed over or given back.
    void resolve_step();

private:
    bool _opening_holds(double delta);
    bool _any_unit_busy();
    bool _unit_busy(const void* id, PixelMover* mover, bool sinking, bool sunk, bool mounted, bool flight_at_rest,
                    Vec2 pos);
    void _auto_select_gate_later();

    Game& _game;
    int _seat = 0;
    TurnPhase _phase = TurnPhase::FIRE;
    int _number = 0;
    int _rounds_completed = 0;
    double _resolve_timer = 0.0;
    double _resolve_held = 0.0;
    int _resolve_ticks = 0;
    bool _keeps_turn = false;
    bool _spends_turn = false;
    bool _opening = false;
    int _opening_ticks = 0;
    double _opening_held = 0.0;
    bool _no_seat_left = false;
    bool _first_opened = false;
    std::vector<std::pair<const void*, Vec2>> _busy_last_pos;
    TurnOrder _order;
};

}  // namespace qel
