/*
 * Answers whose input counts for the seat to move, and acts on the calls that arrive from other
 * machines. When a peer drops out or falls out of step, the host plays its seat from the tick
 * after that peer's last input; the peer can later ask for the seat back, and the host names the
 * tick at which it returns. Peer 1 is the host throughout, and takeovers and hand-backs are
 * accepted from it alone. Ownership itself is kept in the seating, so each change goes through
 * there with its tick.
 */
#include "match/PeerLinks.h"

#include <algorithm>
#include <cctype>

#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"

namespace qel {

namespace {

// Told to everyone when the host rebuilds a machine that differed (after the seat's name).
constexpr const char* OUT_OF_STEP = "'s game fell out of step - it is catching up.";

// The unsigned char matters: std::tolower is undefined for negative values, which a plain char can
// hold for non-ASCII bytes.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

int64_t PeerLinks::my_peer() const { return _game.ports().connection->my_peer(); }

int64_t PeerLinks::input_owner_peer() const {
    const Game& g = _game;
    const int seat = g.turns().seat();
    // Asked before the seating, because the clock enforcer can give a turn to the host while the
    // seating still names the seat's own peer.
    if (g.clock_enforcer().host_plays(seat, g.state().sim_frame)) return 1;
    return g.seating().owner_at(seat, g.state().sim_frame);
}

bool PeerLinks::local_input() const {
    const Game& g = _game;
    if (g.log_replay().active() || g.replaying() || g.watching()) return false;
    if (!g.online()) return true;
    // Both tests are needed: after a takeover the seat to move can still be the local one while
    // its input belongs to peer 1.
    return g.turns().seat() == g.local_seat() && input_owner_peer() == my_peer();
}

bool PeerLinks::turn_is_private() const {
    const Game& g = _game;
    if (g.watching() || g.replaying() || g.log_replay().active()) return false;
    // A bot's turn is private offline too, whereas another person's turn is private only online.
    if (g.is_bot(g.turns().seat())) return true;
    return g.online() && g.turns().seat() != g.local_seat();
}

void PeerLinks::remember_seats() {
    Game& g = _game;
    g.seating().remember_first_owners();
    if (!g.ports().connection->is_server()) return;
    const nlohmann::json roster = g.ports().connection->roster();
    for (const auto& [seat, peer] : g.seating().peers()) {
        // The account is what lets a player reclaim the seat later under a new peer number; a peer
        // without a vouched name leaves it unset.
        if (std::string user = _vouched_user(peer); !user.empty()) g.seating().set_account(seat, std::move(user));
        if (roster.is_array())
            for (const auto& r : roster)
                if (r.is_object() && GameSettings::int_of(r, "peer", 0) == peer) g.seating().set_roster_entry(seat, r);
    }
}

// --- takeovers and lost peers ---------------------------------------------------------

void PeerLinks::take_over(int seat, int64_t from_tick) {
    Game& g = _game;
    if (seat < 0 || seat >= g.seat_count() || from_tick < 0) return;
    // When the seating declines the change, nothing is logged or sent on.
    if (!g.seating().take_over(seat, from_tick)) return;
    Log::info("Lockstep: the host plays seat ", seat, " from tick ", from_tick);
    // Samples gathered for the takeover's ticks came from the old owner; the host's now count.
    if (g.ports().connection->is_server())
        g.ports().connection->send_call(0, "net_takeover", nlohmann::json::array({seat, from_tick}));
}

void PeerLinks::player_disconnected(int64_t peer) {
    Game& g = _game;
    const int seat = g.seating().seat_of(peer);
    // A spectator, or a seat that has since moved to another peer.
    if (seat < 0) return;
    Log::info("Player ", seat, " disconnected (peer ", peer, ")");
    // Every machine notes that the seat was left, but only the host goes on to take it over.
    g.seating().set_left(seat, true);
    if (!g.ports().connection->is_server()) return;
    // If the peer's last input was for tick 240, the host plays from 241, so input that already
    // arrived keeps its owner.
    const int64_t from = g.lockstep_session().inbox().last_tick_from(peer) + 1;
    take_over(seat, from);
    // The chat offers a return only while the match is running and the seat has an account to
    // recognise the player by.
    if (g.game_started() && !g.state().game_over && g.seating().has_account(seat)) {
        g.seating().mark_away(seat, g.wall_now() * 1000.0);
        g.chat().system_line(g.player_name(seat) + " lost their connection. They may rejoin.");
    }
    if (!g.lockstep_session().started()) {
        if (SceneTree* t = g.tree()) t->call_deferred(&g, [&g]() { g.lockstep_session().ready(1); });
        else g.lockstep_session().ready(1);
    }
}

void PeerLinks::server_disconnected() {
    Log::info("Host disconnected!");
    // After the verdict, losing the host no longer sends the player away.
    if (_game.state().game_over) return;
    _game.svc().leave_to_menu(_game, "Home", "Host disconnected. Returning to lobby.");
}

// --- calls from the connection -------------------------------------------------------

void PeerLinks::receive(int64_t sender, const std::string& call, const nlohmann::json& a) {
    Game& g = _game;
    const bool from_host = sender == 1;
    const bool host = g.ports().connection->is_server();
    LockstepSession& session = g.lockstep_session();
    auto i = [&](size_t k) { return a[k].get<int64_t>(); };
    // Draft calls end here even when no draft node exists, so a late one is dropped and does not
    // reach the match's own calls.
    if (call.rfind("draft_", 0) == 0) {
        if (MatchDraft* d = g.draft().node()) d->receive(call, sender, a);
        return;
    }
    if (call == "net_ready") {
        session.ready(sender);
    } else if (call == "net_go") {
        if (from_host) session.go();
    } else if (call == "net_runs") {
        // The last flag is true only when the host hears a peer directly. In the "_from" form the
        // host passes on another peer's input with its sender in i(0), and a peer skips its own
        // input coming back.
        session.accept_runs(sender, i(0), a[1], i(2), host && !from_host);
    } else if (call == "net_runs_from") {
        if (from_host && i(0) != my_peer()) session.accept_runs(i(0), i(1), a[2], i(3), false);
    } else if (call == "net_idle") {
        session.accept_idle(sender, i(0), i(1), i(2), host && !from_host);
    } else if (call == "net_idle_from") {
        if (from_host && i(0) != my_peer()) session.accept_idle(i(0), i(1), i(2), i(3), false);
    } else if (call == "net_check") {
        // Checks for ticks already played are dropped: at sim_frame 300 one for 299 is ignored,
        // one for 300 kept.
        if (i(0) >= g.state().sim_frame) session.inbox().add_check(i(0), sender, i(1));
    } else if (call == "net_hash") {
        // The host takes turn hashes from every peer, the others only from the host.
        if (!host && !from_host) return;
        g.turn_hash_check().receive(sender, i(0), i(2));
    } else if (call == "net_turn_mark") {
        // The host's turn starts; a differing count is caught by the turn hash.
    } else if (call == "net_takeover") {
        if (from_host) take_over(static_cast<int>(i(0)), i(1));
    } else if (call == "net_skip_takeover") {
        if (from_host) g.clock_enforcer().take_skip(static_cast<int>(i(0)), i(1));
    } else if (call == "net_desync") {
        // A peer that finds itself out of step is rebuilt; others only hear of it.
        if (host && !from_host && i(1) == sender) resync_peer(sender, i(0));
        else if (from_host && i(1) != my_peer()) {
            Log::warn("Lockstep: peer ", i(1), " is out of step from tick ", i(0));
            for (const auto& [seat, peer] : g.seating().peers())
                if (peer == i(1)) g.chat().system_line(g.player_name(seat) + OUT_OF_STEP);
        }
    } else if (call == "net_resync") {
        if (from_host && !g.watching()) {
            // The mark and the rejoin state are set before the reload, since the screen is about
            // to be replaced. With a tree the reload is deferred, so that it does not run inside
            // this call's handling.
            g.play_log().mark_desynced();
            Log::warn("Lockstep: the host found this game out of step at tick ", i(0), " - rebuilding it");
            g.ports().connection->set_rejoin_state(2);
            if (SceneTree* t = g.tree()) t->call_deferred(&g, [&g]() { g.startup().reload_screen(); });
            else g.startup().reload_screen();
        }
    } else if (call == "net_reclaim_request") {
        if (host) _reclaim_request(sender, static_cast<int>(i(0)));
    } else if (call == "net_reclaim") {
        if (from_host) _reclaim(static_cast<int>(i(0)), i(1), i(2));
    } else if (call == "net_reclaim_refused") {
        if (!from_host) return;
        Log::warn("Lockstep: the host kept seat ", i(0), ": ", a[1].get<std::string>().substr(0, 80));
        g.spectating().stop_rejoining();
    } else if (call == "net_resign_request") {
        g.resignations().request(static_cast<int>(i(0)), sender);
    } else if (call == "net_game_chat") {
        g.chat().receive(sender, a[0].get<std::string>());
    }
}

// --- out of step, rejoin ----------------------------------------------------------

int PeerLinks::_own_seat() const {
    // A new connection finds the seat that carries this machine's name.
    return _game.seating().own_seat(my_peer(), lower(_game.ports().connection->local_name()));
}

// Gives the lower-case account name for a peer, or an empty string when the table has no text
// entry for it. Peers are keyed by decimal text, so peer 42 is looked up as "42".
std::string PeerLinks::_vouched_user(int64_t peer) const {
    const nlohmann::json accounts = _game.ports().connection->vouched_accounts();
    const std::string key = std::to_string(peer);
    if (!accounts.is_object() || !accounts.contains(key) || !accounts[key].is_object() ||
        !accounts[key].contains("user") || !accounts[key]["user"].is_string())
        return {};
    return lower(accounts[key]["user"].get<std::string>());
}

void PeerLinks::resync_peer(int64_t peer, int64_t tick) {
    Game& g = _game;
    GameConnection& link = *g.ports().connection;
    if (!link.is_server() || peer == 1) return;
    const int seat = g.seating().seat_of(peer);
    // The takeover at the end makes this test true, so repeated reports from the same peer do
    // nothing until the seat is handed back.
    if (seat < 0 || g.seating().taken_over(seat)) return;
    ++_resyncs_sent;
    Log::warn("Lockstep: peer ", peer, " is out of step from tick ", tick, " - it rebuilds and the host plays seat ",
              seat);
    // The first call informs all; the peer concerned ignores it, as it carries its own number, and
    // acts on the second.
    link.send_call(0, "net_desync", nlohmann::json::array({tick, peer}));
    link.send_call(peer, "net_resync", nlohmann::json::array({tick}));
    g.chat().system_line(g.player_name(seat) + OUT_OF_STEP);
    const int64_t from = g.lockstep_session().inbox().last_tick_from(peer) + 1;
    // Clamped because take_over refuses negative ticks.
    take_over(seat, std::max<int64_t>(from, 0));
}

void PeerLinks::request_reclaim() {
    // One request is enough: the flag is set just before sending, so the attempt that finds no
    // seat leaves it clear.
    if (_reclaim_asked) return;
    const int seat = _own_seat();
    if (seat < 0) {
        Log::warn("Lockstep: no seat of this peer to take back");
        _game.spectating().stop_rejoining();
        return;
    }
    _reclaim_asked = true;
    _game.ports().connection->send_call(1, "net_reclaim_request", nlohmann::json::array({seat}));
}

void PeerLinks::_reclaim_request(int64_t sender, int seat) {
    Game& g = _game;
    const Seating& seats = g.seating();
    std::string refusal;
    // The range test comes first because the later ones look the seat up. A sender qualifies as
    // the seat's first peer or by a matching vouched account. The account must not be empty, or a
    // seat without one would match a sender without one. The seat must also be in the host's hands
    // and still in play.
    if (seat < 0 || seat >= g.seat_count()) refusal = "no such seat";
    else if (!seats.first_peer_is(seat, sender) &&
             !(!seats.account(seat).empty() && seats.account(seat) == _vouched_user(sender)))
        refusal = "not your seat";
    else if (!seats.taken_over(seat)) refusal = "the seat is played";
    else if (g.player_dead(seat) || g.state().game_over) refusal = "the seat is out";
    if (!refusal.empty()) {
        Log::warn("Lockstep: seat ", seat, " not handed back to peer ", sender, ": ", refusal);
        g.ports().connection->send_call(sender, "net_reclaim_refused", nlohmann::json::array({seat, refusal}));
        return;
    }
    const int64_t from = g.state().sim_frame;
    g.ports().connection->send_call(0, "net_reclaim", nlohmann::json::array({seat, from, sender}));
    // The host applies the same seat, tick and peer that it sent, so all machines change the owner
    // at the same tick.
    _reclaim(seat, from, sender);
}

void PeerLinks::_reclaim(int seat, int64_t from_tick, int64_t peer) {
    Game& g = _game;
    if (seat < 0 || seat >= g.seat_count() || from_tick < 0) return;
    g.seating().hand_back(seat, from_tick, peer);
    // Only the returning peer, still watching after its rebuild or rejoin, takes its seat up again
    // here; the rest just log the change.
    if (peer == my_peer() && g.watching()) {
        // Read before the watching state is undone, because the closing chat line depends on it.
        const bool was_out_of_step = g.spectating().resyncing();
        g.spectating().set_watching(false);
        g.spectating().seated_again();
        g.play_log().clear_desync();
        g.set_local_seat(seat);
        // Ends the rejoin, undoing the 2 that net_resync sets.
        g.ports().connection->set_rejoin_state(0);
        g.chat().system_line(g.player_name(seat) + (was_out_of_step ? " is back in step." : " is back."));
        return;
    }
    Log::info("Lockstep: peer ", peer, " plays seat ", seat, " again from tick ", from_tick);
}

}  // namespace qel
