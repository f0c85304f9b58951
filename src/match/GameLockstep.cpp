// The lockstep layer of the match around the sample exchange
// (LockstepSession): seat owners, light and turn hashes, takeovers of lost
// seats, the host's clock enforcement, resyncs and rejoins, and the calls
// that arrive from the connection.
//
// Every peer plays the same sample for every tick. The owner of the acting
// seat makes it (its person, or its bot) and sends it; everyone else plays
// the received copy. Wall time reaches the simulation only as commands the
// owner puts in its samples ("timeout", "forfeit", "skip").

#include <algorithm>
#include <cinttypes>

#include "core/SampleJson.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "match/InputLog.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "platform/scene/SceneTree.h"

namespace qel {

// Told to everyone when the host rebuilds a machine that differed (after the seat's name).
constexpr const char* OUT_OF_STEP = "'s game fell out of step - it is catching up.";

namespace {

// Turn hashes of others kept for checking.
constexpr size_t MAX_PENDING_TURN_HASHES = 64;

}  // namespace

// Uses the connection without a check, so it needs one to exist; _local_input settles offline play
// before it gets here.
int64_t Game::_my_peer() const { return _ports.connection->my_peer(); }

int64_t Game::_seat_owner_at(int seat, int64_t tick) const { return _seating.owner_at(seat, tick); }

int64_t Game::_input_owner_peer() const {
    const int seat = _turns.seat();
    // A skip takeover overrides the seating for one seat from one tick on. With seat 1 and tick
    // 500, the usual owner still makes tick 499 and peer 1, the host, makes tick 500.
    if (_skip_takeover_tick >= 0 && _skip_takeover_seat == seat && _state.sim_frame >= _skip_takeover_tick) return 1;
    return _seat_owner_at(seat, _state.sim_frame);
}

bool Game::_local_input() const {
    if (_input_replay.active() || replaying() || watching()) return false;
    if (!online()) return true;
    // Both tests are needed: after a takeover this machine still has its seat, but the host makes
    // the samples for it.
    return _turns.seat() == _local_seat && _input_owner_peer() == _my_peer();
}

bool Game::turn_is_private() const {
    if (watching() || replaying() || _input_replay.active()) return false;
    // A bot's turn is private offline too; a person's turn is private only online and only when
    // the seat is not this machine's.
    if (is_bot(_turns.seat())) return true;
    return online() && _turns.seat() != _local_seat;
}

void Game::_remember_seats() {
    _seating.remember_first_owners();
    // All peers note the first owners, but accounts and roster entries are kept by the host alone,
    // which needs them to decide who may take a seat back.
    if (!_ports.connection->is_server()) return;
    const nlohmann::json roster = _ports.connection->roster();
    for (const auto& [seat, peer] : _seating.peers()) {
        if (std::string user = _vouched_user(peer); !user.empty()) _seating.set_account(seat, std::move(user));
        if (roster.is_array())
            for (const auto& r : roster)
                if (r.is_object() && GameSettings::int_of(r, "peer", 0) == peer) _seating.set_roster_entry(seat, r);
    }
}

void Game::_verify_check() {
    if (const std::map<int64_t, int64_t>* checks = _lockstep.inbox().checks_at(_state.sim_frame)) {
        // Around a handover the check for this tick may come from the owner of the tick before or
        // from the present one, so both are accepted. Tick 0 has no tick before it, hence -1.
        const int64_t owner = _state.sim_frame > 0 ? _seat_owner_at(_turns.seat(), _state.sim_frame - 1) : -1;
        const int64_t mine = _light_hash();
        for (const auto& [peer, hash] : *checks) {
            if (peer != owner && peer != _input_owner_peer()) continue;
            // Once this game is marked as out of step, further differences tell nothing new.
            if (hash == mine || _play_log.desynced()) continue;
            // The host's state is the reference: it rebuilds the peer that differs and never marks
            // itself. Any other peer marks itself and tells the host.
            if (_ports.connection->is_server()) {
                _resync_peer(peer, _state.sim_frame);
                continue;
            }
            _play_log.mark_desynced();
            Log::warn("Lockstep: out of step with peer ", peer, " at tick ", _state.sim_frame, " (light hash)");
            if (!_ports.connection->is_server())
                _ports.connection->send_call(1, "net_desync", nlohmann::json::array({_state.sim_frame, _my_peer()}));
        }
    }
    // Runs even when nothing was compared, so checks for ticks already reached do not pile up.
    _lockstep.inbox().drop_checks_through(_state.sim_frame);
}

// --- turn hashes ----------------------------------------------------------------------

void Game::_note_turn_hash() {
    // A skip takeover lasts for the turn it ended.
    if (_skip_takeover_tick >= 0 && _state.sim_frame > _skip_takeover_tick) {
        // The test is strictly later: a takeover from tick 900 survives a turn hash noted at tick
        // 900 and ends with one at 901 or after.
        _skip_takeover_tick = -1;
        _skip_takeover_seat = -1;
    }
    const int64_t h = full_state_hash();
    // Stored before _check_turn_hashes runs, because that looks up this machine's own hash for the
    // tick in this log.
    _play_log.add_turn_hash({_state.sim_frame, _turns.number(), h});
    if (_input_replay.active()) _replay_turn_check(_play_log.turn_hashes().back());
    if (!lockstep() || watching()) return;
    // The host sends its hash to everyone and the others send theirs to the host alone, so each
    // comparison has the host on one side.
    _ports.connection->send_call(_ports.connection->is_server() ? 0 : 1, "net_hash",
                                 nlohmann::json::array({_state.sim_frame, _turns.number(), h}));
    if (_ports.connection->is_server())
        _ports.connection->send_call(0, "net_turn_mark",
                                     nlohmann::json::array({_state.sim_frame, _turns.number(), _turns.seat()}));
    // Developer check of the out-of-step path: this peer alone drifts at one turn.
    static const int64_t late = Env::dev_integer("LOCKSTEP_LATE_TURN", -1);
    if (late >= 0 && late == _turns.number() && !_ports.connection->is_server()) {
        if (Player* p = player(_turns.seat())) {
            Log::warn("Developer check: this peer drifts at turn ", _turns.number());
            // The hash for this turn is already taken and sent, so the changed health shows only
            // in later hashes. Health stays at 1 or more.
            p->hp = std::max(1, p->hp - 1);
        }
    }
    _check_turn_hashes();
}

void Game::_check_turn_hashes() {
    for (auto it = _peer_turn_hashes.begin(); it != _peer_turn_hashes.end();) {
        const int64_t tick = it->first;
        // Relies on the entries being in tick order: a hash for a tick this machine has not
        // reached stays, and so do those after it.
        if (tick > _state.sim_frame) break;
        const auto mine = std::find_if(_play_log.turn_hashes().begin(), _play_log.turn_hashes().end(),
                                       [&](const std::array<int64_t, 3>& e) { return e[0] == tick; });
        if (mine != _play_log.turn_hashes().end()) {
            for (const auto& [peer, hash] : it->second) {
                if (hash == (*mine)[2]) continue;
                if (_ports.connection->is_server()) {
                    Log::warn("Lockstep: peer ", peer, " is out of step at tick ", tick, " (turn ", (*mine)[1], ")");
                    _resync_peer(peer, tick);
                } else if (_play_log.mark_desynced()) {
                    Log::warn("Lockstep: this game is out of step with the host at tick ", tick, " (turn ", (*mine)[1],
                              ")");
                }
            }
        }
        // An entry goes once its tick is reached, whether or not it was compared, which makes room
        // under MAX_PENDING_TURN_HASHES.
        it = _peer_turn_hashes.erase(it);
    }
}

// --- barrier, takeovers --------------------------------------------------------------

void Game::net_takeover(int seat, int64_t from_tick) {
    if (seat < 0 || seat >= seat_count() || from_tick < 0) return;
    // A takeover the seating does not accept stops here, so it is neither logged nor passed on.
    if (!_seating.take_over(seat, from_tick)) return;
    Log::info("Lockstep: the host plays seat ", seat, " from tick ", from_tick);
    // Samples gathered for the takeover's ticks came from the old owner; the host's now count.
    if (_ports.connection->is_server())
        _ports.connection->send_call(0, "net_takeover", nlohmann::json::array({seat, from_tick}));
}

void Game::_on_network_player_disconnected(int64_t peer) {
    const int seat = _seating.seat_of(peer);
    // A spectator, or a seat that has since moved to another peer.
    if (seat < 0) return;
    Log::info("Player ", seat, " disconnected (peer ", peer, ")");
    // Each peer marks the seat as left, but only the host goes on to take it over; the others wait
    // for its net_takeover call.
    _seating.set_left(seat, true);
    if (!_ports.connection->is_server()) return;
    // The host starts right after the last sample the lost peer delivered. If that was for tick
    // 740, the takeover begins at 741 and what had arrived is still played.
    const int64_t from = _lockstep.inbox().last_tick_from(peer) + 1;
    net_takeover(seat, from);
    // Coming back is offered only in a running match and for a seat with a known account, since a
    // new connection has a new peer number and needs the account to prove its claim.
    if (game_started() && !_state.game_over && _seating.has_account(seat)) {
        _seating.mark_away(seat, wall_now() * 1000.0);
        _chat.system_line(player_name(seat) + " lost their connection. They may rejoin.");
    }
    // Before the start, the host repeats its own ready call now that the peer is gone. With a tree
    // the call is deferred, so it runs outside this disconnect handler.
    if (!_lockstep.started()) {
        if (SceneTree* t = tree()) t->call_deferred(this, [this]() { net_ready(1); });
        else net_ready(1);
    }
}

void Game::_on_network_server_disconnected() {
    Log::info("Host disconnected!");
    // After the match has ended the players may stay where they are; losing the host no longer
    // sends them to the menu.
    if (_state.game_over) return;
    _ports.services->leave_to_menu(*this, "Home", "Host disconnected. Returning to lobby.");
}

// --- calls from the connection -------------------------------------------------------

void Game::net_receive(int64_t sender, const std::string& call, const nlohmann::json& a) {
    const bool from_host = sender == 1;
    const bool host = _ports.connection->is_server();
    auto i = [&](size_t k) { return a[k].get<int64_t>(); };
    // All draft calls end here, even when there is no draft to receive them.
    if (call.rfind("draft_", 0) == 0) {
        if (MatchDraft* d = _draft.node()) d->receive(call, sender, a);
        return;
    }
    if (call == "net_ready") {
        net_ready(sender);
    } else if (call == "net_go") {
        if (from_host) net_go();
    } else if (call == "net_runs") {
        // The last argument is true only on the host, and only for runs that came from another
        // peer.
        _lockstep.accept_runs(sender, i(0), a[1], i(2), host && !from_host);
    } else if (call == "net_runs_from") {
        // This form names the maker in its first argument, so it is taken from the host alone. A
        // machine's own runs coming back to it are skipped.
        if (from_host && i(0) != _my_peer()) _lockstep.accept_runs(i(0), i(1), a[2], i(3), false);
    } else if (call == "net_idle") {
        _lockstep.accept_idle(sender, i(0), i(1), i(2), host && !from_host);
    } else if (call == "net_idle_from") {
        if (from_host && i(0) != _my_peer()) _lockstep.accept_idle(i(0), i(1), i(2), i(3), false);
    } else if (call == "net_check") {
        // _verify_check asks only for the tick being played, so a check for an earlier tick could
        // never be used.
        if (i(0) >= _state.sim_frame) _lockstep.inbox().add_check(i(0), sender, i(1));
    } else if (call == "net_hash") {
        if (!host && !from_host) return;
        // A game that is still catching up lags far behind, so the window is measured from the
        // catch-up target when that is further on.
        const int64_t now = std::max<int64_t>(_state.sim_frame, _spectating.catch_up_ticks());
        // Ticks below zero or too far ahead are refused, and so is any hash while the list is
        // full.
        if (i(0) < 0 || i(0) > now + NET_WINDOW || _peer_turn_hashes.size() >= MAX_PENDING_TURN_HASHES) {
            Log::error("Lockstep: a turn hash from peer ", sender, " for tick ", i(0), " dropped");
            return;
        }
        // Kept by tick and then by peer, so a repeated hash from one peer replaces its earlier
        // one.
        _peer_turn_hashes[i(0)][sender] = i(2);
        // Checked at once, because the tick may already have been played here.
        _check_turn_hashes();
    } else if (call == "net_turn_mark") {
        // The host's turn starts; a differing count is caught by the turn hash.
    } else if (call == "net_takeover") {
        if (from_host) net_takeover(static_cast<int>(i(0)), i(1));
    } else if (call == "net_skip_takeover") {
        if (from_host) {
            // The same pair the host sets for itself in _enforce_clock, so all peers switch owner
            // at the same tick.
            _skip_takeover_seat = static_cast<int>(i(0));
            _skip_takeover_tick = i(1);
        }
    } else if (call == "net_desync") {
        // A peer that finds itself out of step is rebuilt; others only hear of it.
        if (host && !from_host && i(1) == sender) _resync_peer(sender, i(0));
        else if (from_host && i(1) != _my_peer()) {
            Log::warn("Lockstep: peer ", i(1), " is out of step from tick ", i(0));
            for (const auto& [seat, peer] : _seating.peers())
                if (peer == i(1)) _chat.system_line(player_name(seat) + OUT_OF_STEP);
        }
    } else if (call == "net_resync") {
        // A machine that is only watching is not rebuilt by this call.
        if (from_host && !watching()) {
            _play_log.mark_desynced();
            Log::warn("Lockstep: the host found this game out of step at tick ", i(0), " - rebuilding it");
            _ports.connection->set_rejoin_state(2);
            // Deferred where a tree exists, so the screen is not replaced while this call is still
            // being handled.
            if (SceneTree* t = tree()) t->call_deferred(this, [this]() { _reload_screen(); });
            else _reload_screen();
        }
    } else if (call == "net_reclaim_request") {
        if (!host) return;
        const int seat = static_cast<int>(i(0));
        std::string refusal;
        // The range test comes first because the later ones look things up by seat. The sender
        // must be the seat's first peer or have its account; an empty account never counts, or two
        // unknown users would match.
        if (seat < 0 || seat >= seat_count()) refusal = "no such seat";
        else if (!_seating.first_peer_is(seat, sender) &&
                 !(!_seating.account(seat).empty() && _seating.account(seat) == _vouched_user(sender)))
            refusal = "not your seat";
        else if (!_seating.taken_over(seat)) refusal = "the seat is played";
        else if (player_dead(seat) || _state.game_over) refusal = "the seat is out";
        if (!refusal.empty()) {
            Log::warn("Lockstep: seat ", seat, " not handed back to peer ", sender, ": ", refusal);
            _ports.connection->send_call(sender, "net_reclaim_refused", nlohmann::json::array({seat, refusal}));
            return;
        }
        // One tick is chosen here and sent to everyone, so all peers change the seat's owner at
        // the same point. The host then applies it to itself directly.
        const int64_t from = _state.sim_frame;
        _ports.connection->send_call(0, "net_reclaim", nlohmann::json::array({seat, from, sender}));
        _net_reclaim(seat, from, sender);
    } else if (call == "net_reclaim") {
        if (from_host) _net_reclaim(static_cast<int>(i(0)), i(1), i(2));
    } else if (call == "net_reclaim_refused") {
        if (!from_host) return;
        // The reason is text from the connection, so the log takes at most 80 characters of it.
        Log::warn("Lockstep: the host kept seat ", i(0), ": ", a[1].get<std::string>().substr(0, 80));
        _spectating.stop_rejoining();
    } else if (call == "net_resign_request") {
        // The real sender goes along, so net_resign_request can compare it with the peer that
        // plays the seat.
        net_resign_request(static_cast<int>(i(0)), sender);
    } else if (call == "net_game_chat") {
        _chat.receive(sender, a[0].get<std::string>());
    }
}

// --- the host's enforcement of a remote seat's clock ------------------------------------

void Game::_enforce_clock(int64_t owner) {
    // Only the host enforces, only against a remote owner and only when turns have a time limit.
    if (!_ports.connection->is_server() || owner == 1 || _turn_clock.limit() <= 0.0 || _state.game_over) return;
    if (_turns.phase() != TurnPhase::MOVE && _turns.phase() != TurnPhase::AIM) return;
    const double now = wall_now();
    // The first call in a turn only starts the countdown. With a limit of 30 seconds it begins at
    // 30 plus ENFORCE_GRACE, so the owner's own timeout has time to arrive first.
    if (!_enforce_turn || _enforce_turn_number != _turns.number()) {
        _enforce_turn = true;
        _enforce_turn_number = _turns.number();
        _enforce_left = _turn_clock.limit() + ENFORCE_GRACE;
        _enforce_last = now;
        return;
    }
    // Counts the wall time between calls; a clock that steps back counts as zero and does not
    // lengthen the turn.
    _enforce_left -= std::max(0.0, now - _enforce_last);
    _enforce_last = now;
    // A skip takeover already set is not issued a second time.
    if (_enforce_left > 0.0 || _skip_takeover_tick >= 0) return;
    // Only a silent owner: one whose samples still come is slow, and ending
    // its turn under it would only put it out of step.
    const double last = _lockstep.inbox().last_arrival_ms(owner);
    // The current time is in seconds and the last arrival in milliseconds, so the time and the
    // grace are both scaled before comparing.
    if (now * 1000.0 - last < ENFORCE_GRACE * 1000.0) return;
    // The seat's owner let its clock run out without a word: the host ends the turn.
    const int64_t from = std::max(_state.sim_frame, _lockstep.inbox().last_tick_from(owner) + 1);
    Log::warn("Lockstep: peer ", owner, " let seat ", _turns.seat(),
              "'s clock run out; the host ends the turn from tick ", from);
    _ports.connection->send_call(0, "net_skip_takeover", nlohmann::json::array({_turns.seat(), from}));
    _skip_takeover_seat = _turns.seat();
    _skip_takeover_tick = from;
    // Only a request: the turn ends through a command in the host's samples, so all peers end it
    // on the same tick.
    _turn_clock.ask_timeout();
    ++_skip_takeovers;
}

// --- out of step, rejoin ----------------------------------------------------------

int Game::_own_seat() const {
    // A new connection finds the seat that carries this machine's name.
    std::string me = _ports.connection->local_name();
    // The cast to unsigned char keeps tolower defined for bytes above 127, as found in names with
    // non-ASCII letters.
    std::transform(me.begin(), me.end(), me.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return _seating.own_seat(_my_peer(), me);
}

std::string Game::_vouched_user(int64_t peer) const {
    const nlohmann::json accounts = _ports.connection->vouched_accounts();
    const std::string key = std::to_string(peer);
    // Anything missing or of the wrong type gives an empty name, which the callers read as no
    // account.
    if (!accounts.is_object() || !accounts.contains(key) || !accounts[key].is_object() ||
        !accounts[key].contains("user") || !accounts[key]["user"].is_string())
        return {};
    std::string user = accounts[key]["user"].get<std::string>();
    // Lower case on both sides lets the account stored by _remember_seats equal the one asked for
    // at a reclaim, however it was typed.
    std::transform(user.begin(), user.end(), user.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return user;
}

void Game::_resync_peer(int64_t peer, int64_t tick) {
    if (!_ports.connection->is_server() || peer == 1) return;
    const int seat = _seating.seat_of(peer);
    // A seat already taken over is left alone, so further differing hashes from the same peer do
    // not start another rebuild.
    if (seat < 0 || _seating.taken_over(seat)) return;
    ++_resyncs_sent;
    Log::warn("Lockstep: peer ", peer, " is out of step from tick ", tick, " - it rebuilds and the host plays seat ",
              seat);
    // Everyone hears of the difference, but only the peer concerned gets net_resync and rebuilds;
    // it ignores the net_desync that names itself.
    _ports.connection->send_call(0, "net_desync", nlohmann::json::array({tick, peer}));
    _ports.connection->send_call(peer, "net_resync", nlohmann::json::array({tick}));
    _chat.system_line(player_name(seat) + OUT_OF_STEP);
    const int64_t from = _lockstep.inbox().last_tick_from(peer) + 1;
    // Held at 0 or above, because net_takeover rejects a negative tick.
    net_takeover(seat, std::max<int64_t>(from, 0));
}

void Game::_request_reclaim() {
    // Asks once. The flag is set only after a seat was found, just before the request goes out.
    if (_reclaim_asked) return;
    const int seat = _own_seat();
    if (seat < 0) {
        Log::warn("Lockstep: no seat of this peer to take back");
        _spectating.stop_rejoining();
        return;
    }
    _reclaim_asked = true;
    _ports.connection->send_call(1, "net_reclaim_request", nlohmann::json::array({seat}));
}

void Game::_net_reclaim(int seat, int64_t from_tick, int64_t peer) {
    if (seat < 0 || seat >= seat_count() || from_tick < 0) return;
    // Done on each peer with the same tick, so they agree on whose samples count from there. What
    // follows is only for the machine that returns.
    _seating.hand_back(seat, from_tick, peer);
    if (peer == _my_peer() && watching()) {
        // Read before the spectating state changes below, because the chat line depends on how the
        // machine came to be watching.
        const bool was_out_of_step = _spectating.resyncing();
        _spectating.set_watching(false);
        _spectating.seated_again();
        // _verify_check skips its comparisons while the mark is set, so it has to go before this
        // game can be checked again.
        _play_log.clear_desync();
        _local_seat = seat;
        _ports.connection->set_rejoin_state(0);
        _chat.system_line(player_name(seat) + (was_out_of_step ? " is back in step." : " is back."));
        return;
    }
    Log::info("Lockstep: peer ", peer, " plays seat ", seat, " again from tick ", from_tick);
}

}  // namespace qel
