#pragma once
// The match's links to the other machines around the sample exchange
// (LockstepSession): who gives the input of the acting seat, the calls that
// arrive from the connection, lost peers and their seats taken over by the
// host, resyncs of a peer that differs, and rejoins.
//
// Every peer plays the same sample for every tick. The owner of the acting
// seat makes it (its person, or its bot) and sends it; everyone else plays
// the received copy. Wall time reaches the simulation only as commands the
// owner puts in its samples ("timeout", "forfeit", "skip").

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace qel {

class Game;

class PeerLinks {
public:
    explicit PeerLinks(Game& game) : _game(game) {}

    // This machine's peer id on the connection.
    int64_t my_peer() const;
    // The peer that gives the acting seat's input this tick.
    int64_t input_owner_peer() const;
    // Whether this machine gives the acting seat's input now.
    bool local_input() const;
    // This machine must not show the turn's picks and aim: a computer seat's,
    // or online another machine's.
    bool turn_is_private() const;
    // Start-up: the seats' first owners, and on the host their accounts and roster entries.
    void remember_seats();

    // Receives one lockstep call from the connection (already schema-checked).
    void receive(int64_t sender, const std::string& call, const nlohmann::json& args);
    // The host plays the seat from the tick (a lost or differing peer's).
    void take_over(int seat, int64_t from_tick);
    void player_disconnected(int64_t peer);
    void server_disconnected();
    // Host: a peer differs from this game; it rebuilds as a watcher and the host plays its seat meanwhile.
    void resync_peer(int64_t peer, int64_t tick);
    // A rejoining watcher has caught up: it asks for its seat back (once).
    void request_reclaim();
    // Resyncs this host asked for.
    int64_t resyncs_sent() const { return _resyncs_sent; }

private:
    void _reclaim_request(int64_t sender, int seat);
    void _reclaim(int seat, int64_t from_tick, int64_t peer);
    int _own_seat() const;
    std::string _vouched_user(int64_t peer) const;

    Game& _game;
    bool _reclaim_asked = false;
    int64_t _resyncs_sent = 0;
};

}  // namespace qel
