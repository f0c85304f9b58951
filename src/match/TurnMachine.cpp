/*
 * Drives a match from turn to turn by moving one phase variable and its timers. open runs the
 * upkeep in FIRE with _opening set; fire_step waits for stillness and calls give_control, which
 * enters MOVE. After a cast fire_step starts RESOLVE, and resolve_step either returns the same
 * seat to MOVE or calls hand_over, which picks the next seat and calls open again. Deaths can end
 * the match in several of these steps, so game_over is tested again after a verdict before going
 * on.
 */
#include "match/TurnMachine.h"

#include <algorithm>
#include <cmath>

#include "core/DetMath.h"
#include "core/WaterRules.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "platform/scene/SceneTree.h"

namespace qel {

// Passed seats count in the number too, so with 4 seats turn 9 lies in round 2 (9 / 4), whoever
// was skipped. The max avoids a division by zero before any seat exists.
int TurnMachine::round() const { return _number / std::max(1, _game.seat_count()); }

void TurnMachine::_auto_select_gate_later() {
    Game& g = _game;
    // Deferred, so the pick doesn't run inside the step that asked for it. Without a scene tree
    // nothing is queued.
    if (SceneTree* t = g.tree()) t->call_deferred(&g, [&g]() { g.cast_rules().auto_select_gate(); });
}

// --- turn opening -------------------------------------------------------------------------

void TurnMachine::open() {
    Game& g = _game;
    if (g.state().game_over) return;
    const bool practice = GameSettings::flag_of(g.setup().settings, "sandbox", false) ||
                          GameSettings::has(g.setup().settings, "tutorial");
    // A limit of 0 or less means none. With 2 seats and a limit of 10, the draw falls when turn
    // number 20 would open, before any of its upkeep runs.
    if (g.setup().round_limit > 0 && !practice && round() >= g.setup().round_limit) {
        g.state().game_over = true;
        g.state().game_winner = -1;
        g.turn_clock().stop();
        Log::info("Round ", g.setup().round_limit, " is over and nobody has won: a draw");
        g._tally(TallyMatchEnded{-1, g.moments().units()});
        g.lobby_report().report_ranked(-1);
        g.show_results_after_drain(-1);
        g.recording().note("end", nlohmann::json::array({""}));
        return;
    }
    // Happens once a match, and before the seat is copied below, because a form can change which
    // seat opens.
    if (!_first_opened) {
        _first_opened = true;
        if (Familiars* f = g.familiars()) f->refield();
        g.forms().apply_arcane_forms();
        // A seat due a form opens the match.
        const int first = g.forms().first_turn_seat();
        if (first >= 0 && first != _seat && !g.player_dead(first)) _seat = first;
        g.events().add(FirstTurnOpened{_seat});
    }
    const int seat = _seat;
    g.recording().note("turn", nlohmann::json::array({seat}));
    std::vector<int> healths;
    // A dead seat is entered as 0 without touching its player.
    for (int s = 0; s < g.seat_count(); ++s) healths.push_back(g.player_dead(s) ? 0 : g.player(s)->hp);
    g._tally(TallyTurnOpened{seat, _number, std::move(healths), g.moments().units()});
    // The turn is already recorded and tallied by now, even for a fallen seat. Practice may take
    // such a turn over; otherwise hand_over looks for the next seat and calls back into open.
    if (g.player_dead(seat)) {
        if (g.practice() && g.practice()->fallen_turn(g, seat)) return;
        hand_over();
        return;
    }
    MatchServices& c = *g.ports().services;
    // This order is part of the rules: each step sees the health, units and terrain the earlier
    // ones left, so swapping two of them changes the match and its hashes.
    c._tick_mines_on_new_turn(g);
    c._tick_status_effects(g, seat);
    c._turn_start_upkeep(g, seat);
    c._tick_tower_effects(g, seat);
    c._tick_damage_auras(g);
    c._reactivate_deflectors(g, seat);
    c._reactivate_volcanos(g, seat);
    c._rearm_creature_behaviors(g, seat);
    if (SceneTree* t = g.tree())
        t->call_group<TurnStartListener>("turn_start_listeners",
                                         [seat](TurnStartListener& l) { l.on_turn_start(seat); });
    c._lasting_turn_start(g, seat);
    g.spell_bars().refresh_spellbook(seat);
    c._reactivate_storms(g, seat);
    c.map_events_turn(g, seat);
    // FIRE together with _opening makes fire_step wait for the upkeep's effects and then give
    // control, instead of settling a cast.
    _phase = TurnPhase::FIRE;
    _opening = true;
    _opening_ticks = 0;
    _opening_held = 0.0;
    g.hud().update();
}

bool TurnMachine::_opening_holds(double delta) {
    ++_opening_ticks;
    // The count rises first, so two calls always hold and the third is the earliest that can
    // release.
    if (_opening_ticks < TURN_START_MIN_TICKS) return true;
    // Pending throws hold without a time limit, unlike busy units, whose holding adds up to
    // RESOLVE_HOLD_MAX at most.
    if (_game.ports().services->monkey_throws_pending(_game) > 0) return true;
    if (_any_unit_busy() && _opening_held < RESOLVE_HOLD_MAX) {
        _opening_held += delta;
        return true;
    }
    return false;
}

void TurnMachine::give_control() {
    Game& g = _game;
    // The upkeep may have killed someone, so the verdict comes before control. A seat that fell in
    // its own opening is passed on without entering MOVE.
    g.verdict().check(true);
    if (g.state().game_over) return;
    const int seat = _seat;
    if (g.player_dead(seat)) {
        hand_over();
        return;
    }
    _phase = TurnPhase::MOVE;
    // Hashed after the phase change but before selection and start_turn touch the units. Peers
    // compare this hash, so what runs before it must be the same on all of them.
    g.turn_hash_check().note_turn();
    _auto_select_gate_later();
    g.unit_control().select(nullptr);
    Player* p = g.player(seat);
    if (p) p->set_stunned(false);
    for (Creature* c : g.state().creatures)
        if (c && c->owner_player_index == seat) c->set_stunned(false);
    g.spell_bars().activate_spellbook_for_player(seat);
    if (p) p->start_turn();
    g.turn_clock().start();
    if (Familiars* f = g.familiars()) f->on_turn_start(seat);
    g.hud().update();
    g.spell_bars().update_spell_panel_visibility(true);
}

// --- busy units ---------------------------------------------------------------------------

bool TurnMachine::_unit_busy(const void* id, PixelMover* mover, bool sinking, bool sunk, bool mounted,
                             bool flight_at_rest, Vec2 pos) {
    // Returns before the position is stored, so a sinking unit keeps its older last position.
    if (sinking) return true;
    Vec2 last = pos;
    bool found = false;
    for (auto& e : _busy_last_pos) {
        if (e.first == id) {
            last = e.second;
            e.second = pos;
            found = true;
            break;
        }
    }
    // A unit seen for the first time is compared with its own position and so has not moved. Units
    // are known by address alone.
    if (!found) _busy_last_pos.emplace_back(id, pos);
    if (sunk || mounted || !mover || mover->frozen) return false;
    // In flight the velocity decides, not the distance covered; flight_at_rest keeps a unit busy
    // even at zero velocity.
    if (mover->flight_mode) return mover->vel_x != 0.0 || mover->vel_y != 0.0 || flight_at_rest;
    // A unit whose bottom edge is within 1 of the water floor and that hardly moves sideways
    // counts as still, so bobbing up and down can't stretch a settle.
    if (std::isfinite(mover->water_floor_y) && std::fabs(mover->pos_y + mover->radius - mover->water_floor_y) <= 1.0 &&
        std::fabs(mover->vel_x) < 0.05)
        return false;
    // Strictly more: a step of 0.2 is still, one of 0.3 is busy.
    return DetMath::dist(last, pos) > BUSY_MOVE;
}

bool TurnMachine::_any_unit_busy() {
    // Stops at the first busy unit: the units after it keep the positions
    // they had at their last look.
    Game& g = _game;
    for (int s = 0; s < g.seat_count(); ++s) {
        Player* p = g.state().players[static_cast<size_t>(s)];
        if (!p || g.player_dead(s)) continue;
        if (_unit_busy(p, p->mover.get(), p->sinking, p->sunk, p->is_mounted, p->_flight_ends_at_rest, p->position))
            return true;
    }
    for (Creature* c : g.state().creatures) {
        if (!c) continue;
        if (_unit_busy(c, c->mover.get(), c->sinking, false, c->is_mounted, false, c->position)) return true;
    }
    return false;
}

// --- FIRE and RESOLVE ------------------------------------------------------------------------

void TurnMachine::fire_step(bool shots_alive) {
    Game& g = _game;
    bool alive = shots_alive;
    // Evaluated only when no shot is alive, so ticks with shots in the air don't count towards the
    // opening's minimum.
    if (!alive && _opening) alive = _opening_holds(Game::TICK_DELTA);
    if (!alive && g.practice() && g.practice()->holds_fire()) alive = true;
    if (alive) return;
    if (_opening) {
        _opening = false;
        // A non-terminal spell gives the turn back unless spend_turn was called during the cast;
        // the other branch clears that mark for the next one.
        give_control();
    } else if (g.picked_spell() && g.picked_spell()->is_non_terminal && !_spends_turn) {
        start_resolve_keeping_turn();
    } else {
        _spends_turn = false;
        start_resolve();
    }
}

void TurnMachine::resolve_step() {
    Game& g = _game;
    if (_no_seat_left) return;
    const bool holders = g.tree() && g.tree()->has_group("resolve_holders");
    // While something is busy the timer is lifted to at least 0.25 s, so about 15 quiet ticks must
    // follow. The max leaves a longer wait from hold_resolve alone. Once 10 s have been held the
    // lifting stops and the timer runs out regardless.
    if ((_any_unit_busy() || holders) && _resolve_held < RESOLVE_HOLD_MAX)
        _resolve_timer = std::max(_resolve_timer, RESOLVE_BUSY_SETTLE);
    _resolve_held += Game::TICK_DELTA;
    _resolve_timer -= Game::TICK_DELTA;
    ++_resolve_ticks;
    if (_resolve_timer > 0.0) return;
    // The same turn goes on: no hand-over, so the number, the cooldowns and the turn clock are not
    // touched here.
    if (_keeps_turn) {
        _keeps_turn = false;
        _phase = TurnPhase::MOVE;
        g.spell_bars().activate_spellbook_for_player(_seat);
        g.spell_bars().update_spell_panel_visibility(true);
        if (Player* p = g.player(_seat)) p->start_turn();
        _auto_select_gate_later();
    } else {
        hand_over();
    }
}

void TurnMachine::start_resolve() {
    Game& g = _game;
    // _keeps_turn is deliberately left as it is: on_wendrel_sunk may have set it during FIRE, and
    // it has to last until the settle ends.
    _phase = TurnPhase::RESOLVE;
    _resolve_timer = RESOLVE_SETTLE;
    // Developer switch: one joining peer settles this turn nine ticks late,
    // to exercise the out-of-step detection.
    static bool late_done = false;
    if (!late_done && g.lockstep() && !g.watching() && !g.ports().connection->is_server()) {
        const std::string late = Env::dev_get("LOCKSTEP_LATE_TURN");
        if (!late.empty() && late == std::to_string(_number)) {
            late_done = true;
            _resolve_timer = RESOLVE_SETTLE + 9.0 / 60.0;
            Log::info("TEST: settling turn ", _number, " nine ticks late on this machine only");
        }
    }
    // Each settle gets its own full holding allowance.
    _resolve_held = 0.0;
    _resolve_ticks = 0;
    g.hud().update();
}

void TurnMachine::start_resolve_keeping_turn() {
    start_resolve();
    _keeps_turn = true;
}

void TurnMachine::skip() {
    const Game& g = _game;
    if (!g.game_started() || g.state().game_over || g.replaying()) return;
    // A turn already in FIRE or RESOLVE ends by itself; a skip there would restart the settle.
    if (_phase != TurnPhase::MOVE && _phase != TurnPhase::AIM) return;
    end_now();
}

void TurnMachine::end_now() {
    Game& g = _game;
    // The click mode, arrow target, picked spell and previews all belong to the unfinished cast,
    // and fire_step reads the picked spell, so none may reach the next turn.
    g.set_click_mode(Game::NO_MODE);
    g.ports().services->clear_arrow_target(g);
    g.set_picked_spell(nullptr);
    if (g.state().spell_panel) g.state().spell_panel->deselect();
    if (Player* p = g.unit_control().active_wendrel()) {
        p->summon_radius = 0.0;
        p->tower_preview_width = p->tower_preview_height = 0;
        p->tower_preview_texture.clear();
        p->set_phase(Player::Phase::MOVE);
        // A walk still going would carry into RESOLVE, where movement stretches the settle.
        if (p->mover) p->mover->stop_walk();
    }
    start_resolve();
}

// --- hand-over --------------------------------------------------------------------------------

void TurnMachine::tick_sunk(int seat) {
    Game& g = _game;
    Player* p = g.player(seat);
    if (!p || !p->sunk || g.player_dead(seat)) return;
    // Integer half: 31 health gives 15, unless the minimum is larger. The loss may exceed what is
    // left, so health is floored at 0 and the verdict checked afterwards.
    const int loss = std::max(WaterRules::SUNK_TURN_DAMAGE_MIN, p->hp / 2);
    p->hp = std::max(0, p->hp - loss);
    p->hp_changed.emit(p->hp, p->MAX_HP);
    g.verdict().check(false);
}

void TurnMachine::on_wendrel_sunk(int seat) {
    if (seat != _seat) return;
    // The flag is read when the settle ends. In AIM nothing happens here, nor for a seat that
    // isn't on turn.
    if (_phase == TurnPhase::FIRE || _phase == TurnPhase::RESOLVE) _keeps_turn = true;
    else if (_phase == TurnPhase::MOVE) _auto_select_gate_later();
}

void TurnMachine::hand_over() {
    Game& g = _game;
    if (g.state().game_over) return;
    g.verdict().check(true);
    if (g.state().game_over) return;
    bool any_resigned = false;
    for (int s = 0; s < g.seat_count(); ++s) {
        // A resigned seat loses its health only here, between turns, so a resignation never cuts
        // into a running cast. The second verdict then sees those deaths.
        if (!g.state().resigned[static_cast<size_t>(s)] || g.player_dead(s)) continue;
        Player* p = g.player(s);
        p->hp = 0;
        p->hp_changed.emit(0, p->MAX_HP);
        any_resigned = true;
    }
    if (any_resigned) {
        g.verdict().check(false);
        if (g.state().game_over) return;
    }
    const int s = _seat;
    // Only the unit in control ends its turn, a selected creature before the wendrel; this must
    // precede the deselection, which forgets which one it was.
    if (Creature* c = g.unit_control().selected()) c->end_turn();
    else if (Player* p = g.unit_control().active_wendrel()) p->end_turn();
    g.unit_control().select(nullptr);
    g.turn_clock().stop();
    // The closing steps run while _number and _seat still name the ending turn. A sunk wendrel's
    // loss comes after its buffs tick and before its cooldowns.
    g._tally(TallyTurnClosed{s, g.moments().units()});
    g.ports().services->_tick_buffs(g, s);
    tick_sunk(s);
    g.ports().services->_tick_cooldowns(g, s);
    g.ports().services->_tick_persistent_effects(g);
    ++_number;
    PracticeRules* practice = g.practice();
    // Two tests go in: team play asks only whether a seat lives, while the plain order also lets
    // practice decide who plays.
    const TurnOrder::Handover handover = _order.after(
        s, g.seat_count(), g.state().team_mode, g.state().player_teams, [&g](int k) { return !g.player_dead(k); },
        [&g, practice](int k) { return practice ? practice->seat_plays(g, k, !g.player_dead(k)) : !g.player_dead(k); });
    // With 3 seats and seat 1 dead, going from seat 0 to seat 2 raises the number by 2: one for
    // the turn, one for the passed seat.
    _number += handover.passed;
    if (handover.new_round) ++_rounds_completed;
    const int next = handover.next;
    if (next < 0) {
        // Nobody can play: no turn opens, and the RESOLVE that led here does
        // not run the hand-over again (turn number and cooldowns would race).
        _no_seat_left = true;
        Log::warn("No seat left to play at turn ", _number);
        return;
    }
    _seat = next;
    open();
}

}  // namespace qel
