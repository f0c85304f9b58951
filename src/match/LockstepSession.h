#pragma once
// The match's side of the sample exchange between machines: whose samples
// drive each tick, the owner's batches, the receivers' cushion and holds, the
// host's away rules, and the ready/go barrier before the first tick.
//
// Every peer plays the same sample for every tick. The owner of the acting
// seat makes it (its person, or its bot) and sends it; everyone else plays
// the received copy. What another machine sent is outside data: its commands
// are cleaned for the seat it drives before any peer plays them, so a peer
// acts only for its own seats (every honest receiver drops the same ones).
//
// The barrier does not wait for ever: the host gives the start without
// peers that stay silent past READY_WAIT (it plays their seats), and a
// joiner that never hears the start leaves the match with a message.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "match/LockstepInbox.h"
#include "match/LockstepOutbox.h"

namespace qel {

class Game;

class LockstepSession {
public:
    // Seconds the host waits for every seated peer to report ready (a joiner
    // may spend LAND_HASH_WAIT on its late land check before it does), and
    // the longer wait of a joiner for the host's start.
    static constexpr double READY_WAIT = 90.0;
    static constexpr double GO_WAIT = READY_WAIT + 30.0;
    static constexpr const char* NEVER_STARTED = "The host never started the game.";

    explicit LockstepSession(Game& game) : _game(game) {}

    // The tick's sample (own seat's sample queued for sending, or a received
    // one), or none to hold.
    std::optional<nlohmann::json> take_sample();
    // Sends what this machine gathered (force: now, else when a batch is due).
    void flush(bool force);

    // A received batch of runs, or of idle ticks, from `peer`; relay: the
    // host passes it on to the other peers.
    void accept_runs(int64_t peer, int64_t from, const nlohmann::json& runs, int64_t hash, bool relay);
    void accept_idle(int64_t peer, int64_t from, int64_t to, int64_t hash, bool relay);
    // A whole sample a watcher's snapshot hands over.
    void store(int64_t tick, int64_t peer, const nlohmann::json& sample) { _inbox.store(tick, peer, sample); }

    // The commands of a sample that `peer` made for `seat`, as far as that
    // peer may give them (see CommandCleaner); the sample itself otherwise unchanged.
    nlohmann::json clean_received(nlohmann::json sample, int seat, int64_t peer) const;

    // Whether the match plays with peers, and in lockstep with them (the
    // start-up's finding from the connection; a picture replay plays alone).
    bool online() const { return _online; }
    bool lockstep() const { return _lockstep; }
    void set_online(bool on) { _online = on; }
    void set_lockstep(bool on) { _lockstep = on; }

    // The barrier: a peer reports ready (host), the start is given.
    void ready(int64_t sender);
    void go();
    // Whether the start is given: until then every tick of a lockstep match is held.
    bool started() const { return _go; }
    // A watcher plays what the seats played: it waits for no barrier.
    void skip_barrier() { _go = true; }
    // The start taken back (a test holds a match as if it waited for its peers).
    void hold_start() { _go = false; }
    // Called on every tick held for the start: the barrier's time-outs.
    void wait_for_go();
    // Peers the host gave the start without.
    const std::set<int64_t>& never_ready() const { return _never_ready; }

    const LockstepInbox& inbox() const { return _inbox; }
    LockstepInbox& inbox() { return _inbox; }
    const LockstepOutbox& outbox() const { return _outbox; }

    // Seconds the host lets a taken-over seat's person come back before it forfeits.
    static constexpr double REJOIN_GRACE = 180.0;
    double rejoin_grace() const { return _rejoin_grace; }
    void set_rejoin_grace(double seconds) { _rejoin_grace = seconds; }

private:
    std::optional<nlohmann::json> _own_sample();
    void _host_away_rules(nlohmann::json& sample);
    std::optional<int64_t> _latest_from() const;

    Game& _game;
    LockstepInbox _inbox;
    LockstepOutbox _outbox;
    bool _dry = false;
    std::set<int64_t> _ready_peers;
    std::set<int64_t> _never_ready;
    // When the barrier began waiting on this machine (wall seconds; <0 not yet).
    double _barrier_since = -1.0;
    bool _gave_up = false;
    bool _go = false;
    bool _online = false;
    bool _lockstep = false;
    double _rejoin_grace = REJOIN_GRACE;
};

}  // namespace qel
