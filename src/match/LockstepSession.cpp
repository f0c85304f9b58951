/*
 * Decides for each tick which input sample the simulation plays, or that it holds. When this
 * machine owns the acting seat, take_sample builds a sample and queues it in the outbox; otherwise
 * it takes the owner's from the inbox. Both ways go through clean_received, so sender and
 * receivers play the same commands. Peers' batches enter by accept_runs and accept_idle, which can
 * relay them once the inbox has taken them. The start barrier is kept by ready, go and
 * wait_for_go, which share _go and _ready_peers.
 */
#include "match/LockstepSession.h"

#include <algorithm>

#include "core/CommandCleaner.h"
#include "match/Game.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

const nlohmann::json& idle_sample_json() {
    static const nlohmann::json idle = nlohmann::json::array({0, 0, 0, 0, 0, nlohmann::json::array()});
    return idle;
}

// Every seat a person plays has lost its peer: the host makes no new ticks,
// so only what the players sent before they went is played out.
bool everyone_left(const Game& g) {
    if (!g.online() || g.watching() || g.state().game_over) return false;
    // Without this flag a match of bots alone would count as left by everyone, since the loop
    // would find nobody still present.
    bool people = false;
    for (const auto& [seat, peer] : g.seating().peers()) {
        if (g.is_bot(seat)) continue;
        people = true;
        if (!g.seating().has_left(seat)) return false;
    }
    return people;
}

// Brings the sample into its six-entry shape before appending, so index 5 is a command list: [3,
// 0] becomes [3, 0, 0, 0, 0, []] and then takes the [name, args] pair.
void add_command(nlohmann::json& sample, const std::string& name, nlohmann::json args) {
    if (!sample.is_array()) sample = idle_sample_json();
    while (sample.size() < 6) sample.push_back(sample.size() == 5 ? nlohmann::json::array() : nlohmann::json(0));
    if (!sample[5].is_array()) sample[5] = nlohmann::json::array();
    sample[5].push_back(nlohmann::json::array({name, std::move(args)}));
}

}  // namespace

// --- the tick's sample ---------------------------------------------------------------

std::optional<nlohmann::json> LockstepSession::take_sample() {
    Game& g = _game;
    // A watcher first re-plays what the match played before it came.
    if (std::optional<nlohmann::json> sample = g.spectating().catch_up_sample()) return sample;
    g.turn_hash_check().verify_light();
    const int64_t owner = g.peer_links().input_owner_peer();
    if (owner == g.peer_links().my_peer() && !g.watching()) return _own_sample();
    // Another peer drives this tick: what this machine gathered goes out now.
    flush(true);
    if (g.clock_enforcer().skip_takeover_tick() < 0) g.turn_clock().drop_timeout();
    if (!_inbox.has(g.state().sim_frame, owner)) {
        // Kept across ticks: after running out, one late sample is not enough to resume, and the
        // cushion test below has to pass first.
        _dry = true;
        g.hold().note_why("dry");
        g.clock_enforcer().enforce(owner);
        return std::nullopt;
    }
    if (_dry) {
        // After running dry, wait for a cushion unless the owner has stopped sending for now.
        const int64_t ready = _inbox.ready_run(g.state().sim_frame, owner);
        const double last = _inbox.last_arrival_ms(owner);
        // Holding on needs both: fewer than NET_CUSHION ticks ready, and a batch heard within the
        // last NET_BATCH_SECONDS. An owner that has gone quiet may have nothing more to send, so
        // insisting on a full cushion would stall ticks that are already here.
        if (ready < Game::NET_CUSHION && g.wall_now() * 1000.0 - last < Game::NET_BATCH_SECONDS * 1000.0) {
            g.hold().note_why(g.turn_phase() == TurnPhase::MOVE || g.turn_phase() == TurnPhase::AIM ? "cushion (moving)"
                                                                                                    : "dry");
            return std::nullopt;
        }
        _dry = false;
    }
    return clean_received(_inbox.take(g.state().sim_frame, owner), g.current_player_index(), owner);
}

nlohmann::json LockstepSession::clean_received(nlohmann::json sample, int seat, int64_t peer) const {
    // A sample with no commands, or not shaped like one, is handed back as it came.
    if (!sample.is_array() || sample.size() < 6 || !sample[5].is_array() || sample[5].empty()) return sample;
    const Game& g = _game;
    // The id is clamped before it is narrowed to int, so a 64-bit id cannot wrap round to another
    // peer's number: 4294967297 becomes 1073741824, not 1.
    sample[5] =
        CommandCleaner::sanitize_commands(sample[5], seat, static_cast<int>(std::clamp<int64_t>(peer, -1, 1 << 30)),
                                          [&g](int s) { return g.resignations().pending(s); });
    return sample;
}

std::optional<nlohmann::json> LockstepSession::_own_sample() {
    Game& g = _game;
    // Flushing before the new sample is queued lets the hash sent with a batch describe the state
    // after that batch's last tick.
    flush(false);
    if (g.ports().connection->is_server() && everyone_left(g)) {
        g.hold().note_why("everyone left");
        return std::nullopt;
    }
    nlohmann::json sample;
    const int seat = g.current_player_index();
    std::shared_ptr<SeatPlayer> bot;
    for (const auto& [s, b] : g.ports().seat_players)
        if (s == seat) bot = b;
    // A bot attached to the local seat takes precedence: the seat then no longer counts as a
    // person's, and local input and charge are left out.
    const bool person = seat == g.local_seat() && !bot;
    if (g.state().game_over || g.turn_phase() == TurnPhase::FIRE || g.turn_phase() == TurnPhase::RESOLVE) {
        // Bots and taken-over seats send idle samples while the world plays out.
        sample = (person && g.ports().local_sample) ? g.ports().local_sample(g) : idle_sample_json();
    } else if (bot) {
        sample = bot->sample(g);
    } else if (person && g.ports().local_sample) {
        sample = g.ports().local_sample(g);
    } else {
        sample = idle_sample_json();
    }
    if (person) sample = g.local_charge().apply(std::move(sample));
    sample = g.sample_source().with_timeout(std::move(sample));
    // The sample is played here as every receiver will play it: cleaned alike.
    sample = clean_received(std::move(sample), seat, g.peer_links().my_peer());
    // Commands added from here on come after the cleaning, so this machine plays them as they are.
    // Receivers do clean them, as part of the sample of the peer that sent it.
    if (g.ports().connection->is_server()) _host_away_rules(sample);
    for (int s : g.resignations().take())
        if (s >= 0 && s < g.seat_count() && !g.state().resigned[static_cast<size_t>(s)])
            add_command(sample, "resign", nlohmann::json::array({s}));
    if (g.idle_freeze().skippable(sample)) {
        // The frozen tick adds nothing to the batch, so what was gathered before it goes out now
        // instead of waiting for the batch to fill or time out.
        flush(true);
        g.idle_freeze().freeze_this_tick();
        g.hold().note_why("idle");
        return std::nullopt;
    }
    // The outbox keeps only the first tick number of a batch, so each sample added later stands
    // for the next tick in line.
    _outbox.add(g.state().sim_frame, sample, [&g]() { return g.wall_now(); });
    return sample;
}

// Overrides the sample of a taken-over seat whose person is away, in the move and aim phases only.
// Whatever the seat's bot chose is dropped: the seat idles within the grace and forfeits beyond
// it.
void LockstepSession::_host_away_rules(nlohmann::json& sample) {
    Game& g = _game;
    const int seat = g.current_player_index();
    if (!g.seating().taken_over(seat) || g.state().game_over) return;
    if (g.turn_phase() != TurnPhase::MOVE && g.turn_phase() != TurnPhase::AIM) return;
    const std::optional<double> away = g.seating().away_since(seat);
    if (!away) return;
    // The away mark is in milliseconds and the clock in seconds: a mark of 40000 at wall time 230
    // gives 190 seconds, past the default grace of 180.
    const double gone_s = g.wall_now() - *away / 1000.0;
    if (gone_s > _rejoin_grace) {
        Log::info("Player ", seat + 1, " did not come back in time: forfeit");
        sample = idle_sample_json();
        add_command(sample, "forfeit", nlohmann::json::array({seat}));
        g.seating().clear_away(seat);
        return;
    }
    sample = idle_sample_json();
    // Without a turn clock nothing would end the absent seat's turn.
    if (g.turn_clock().limit() <= 0.0) add_command(sample, "skip", nlohmann::json::array());
}

void LockstepSession::flush(bool force) {
    Game& g = _game;
    if (!_outbox.due(force, [&g]() { return g.wall_now(); })) return;
    // Peer 1 is the host, so a joiner sends there; the host uses 0, the same target as for the
    // start call.
    _outbox.send(*g.ports().connection, g.ports().connection->is_server() ? 0 : 1, g._light_hash());
}

// --- receiving --------------------------------------------------------------------------

std::optional<int64_t> LockstepSession::_latest_from() const {
    // The host bounds what others send by a window ahead of its own tick;
    // elsewhere everything comes through the host, and only the store is
    // bounded (a joining watcher hears batches before it knows the tick).
    const Game& g = _game;
    if (!g.ports().connection->is_server()) return std::nullopt;
    // Taking the larger of the two keeps the window ahead of a host that is still catching up: at
    // frame 0 with 900 catch-up ticks, the bound is 900 + NET_WINDOW.
    return std::max<int64_t>(g.state().sim_frame, g.spectating().catch_up_ticks()) + Game::NET_WINDOW;
}

void LockstepSession::accept_runs(int64_t peer, int64_t from, const nlohmann::json& runs, int64_t hash, bool relay) {
    Game& g = _game;
    if (!_inbox.accept(peer, from, runs, hash, g.state().sim_frame, _latest_from(), g.wall_now() * 1000.0)) return;
    // The maker's id travels with the batch because the others receive it from the host. The
    // negated id leaves out the peer it came from.
    if (relay) g.ports().connection->send_call(-peer, "net_runs_from", nlohmann::json::array({peer, from, runs, hash}));
}

void LockstepSession::accept_idle(int64_t peer, int64_t from, int64_t to, int64_t hash, bool relay) {
    Game& g = _game;
    if (!_inbox.accept_idle(peer, from, to, hash, g.state().sim_frame, _latest_from(), g.wall_now() * 1000.0)) return;
    if (relay) g.ports().connection->send_call(-peer, "net_idle_from", nlohmann::json::array({peer, from, to, hash}));
}

// --- the barrier ------------------------------------------------------------------------

void LockstepSession::ready(int64_t sender) {
    Game& g = _game;
    if (!g.ports().connection->is_server()) return;
    // Recorded before the tests below, so a report that arrives before the game has started still
    // counts when a later call checks the seats.
    _ready_peers.insert(sender);
    if (_go || !g.game_started()) return;
    // Seats left or taken over need no report, and one report covers all seats of the same peer.
    for (const auto& [seat, peer] : g.seating().peers()) {
        if (g.seating().has_left(seat) || g.seating().taken_over(seat)) continue;
        if (!_ready_peers.count(peer)) return;
    }
    if (g.draft().holds_go()) return;
    Log::info("Lockstep: every seat is ready - go");
    g.ports().connection->send_call(0, "net_go", nlohmann::json::array());
    go();
}

void LockstepSession::go() {
    Game& g = _game;
    // A repeated start must not move the turn clock's base in the middle of a match.
    if (_go) return;
    _go = true;
    g.turn_clock().rebase(g.wall_now());
}

void LockstepSession::wait_for_go() {
    Game& g = _game;
    if (_go || !g.game_started() || g.watching() || _gave_up) return;
    const double now = g.wall_now();
    // The first held tick only notes the time. From there the host waits 90 seconds and a joiner
    // 120, which leaves the host's late start 30 seconds to arrive.
    if (_barrier_since < 0.0) {
        _barrier_since = now;
        return;
    }
    const double waited = now - _barrier_since;
    if (g.ports().connection->is_server()) {
        if (waited <= READY_WAIT || g.draft().holds_go()) return;
        // A peer that never reports ready would hold every other one for good:
        // the host plays its seats and gives the start.
        _gave_up = true;
        for (const auto& [seat, peer] : g.seating().peers()) {
            if (peer == 1 || g.seating().has_left(seat) || g.seating().taken_over(seat) || _ready_peers.count(peer))
                continue;
            Log::warn("Lockstep: peer ", peer, " was not ready after ", static_cast<int>(READY_WAIT),
                      " s - the host plays seat ", seat);
            _never_ready.insert(peer);
            g.peer_links().take_over(seat, 0);
        }
        // Reporting the host itself runs the usual check again, which passes over the seats taken
        // over and can now give the start.
        ready(1);
        return;
    }
    if (waited <= GO_WAIT) return;
    _gave_up = true;
    g.startup().leave_to_menu(NEVER_STARTED);
}

}  // namespace qel
