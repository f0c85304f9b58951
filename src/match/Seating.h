#pragma once
// Who sits in which seat of a match: the peer each seat started with, every
// later change of its owner (a takeover by the host, a hand-back), the seats
// whose person left or is away, the accounts and roster entries the host
// vouched for, and the seats computer players think for. Plain data with its
// own rules; the controller decides when a seat changes hands.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class Seating {
public:
    using SeatPeers = std::vector<std::pair<int, int64_t>>;

    // --- seats and their peers -----------------------------------------------------
    // Seat -> peer in seat order (empty offline).
    const SeatPeers& peers() const { return _peers; }
    void set_peers(SeatPeers peers) { _peers = std::move(peers); }
    void add_peer(int seat, int64_t peer) { _peers.emplace_back(seat, peer); }
    // The peer the seat was given to (`none` when it was given to no peer).
    int64_t peer_of(int seat, int64_t none = -1) const;
    // The last seat given to the peer (-1: none: a spectator or a peer that moved).
    int seat_of(int64_t peer) const;
    // The peer that plays the seat at the tick: the host (1) unless a peer was given it.
    int64_t owner_at(int seat, int64_t tick) const;
    // Every seat starts with its first peer; the host keeps them to find a rejoiner's seat.
    void remember_first_owners();
    // The seat whose first peer this is, else the seat carrying the lower-case name; -1: none.
    int own_seat(int64_t peer, const std::string& lower_name) const;
    bool first_peer_is(int seat, int64_t peer) const;

    // --- accounts and roster entries the host vouched for ------------------------------
    void set_account(int seat, std::string user) { _account[seat] = std::move(user); }
    // The lower-case account of the seat ("": none).
    std::string account(int seat) const;
    bool has_account(int seat) const { return _account.count(seat) > 0; }
    void set_roster_entry(int seat, nlohmann::json entry) { _roster[seat] = std::move(entry); }
    // The name the seat started with in the roster ("": none).
    std::string roster_name(int seat) const;

    // --- takeovers, leaving, absence --------------------------------------------------
    // The host plays the seat from the tick; false when it already did from then or earlier.
    bool take_over(int seat, int64_t from_tick);
    bool taken_over(int seat) const { return _takeover.count(seat) > 0; }
    // The tick the host plays the seat from (none: not taken over).
    std::optional<int64_t> takeover_tick(int seat) const;
    bool any_taken_over() const { return !_takeover.empty(); }
    // The seat's person plays it again from the tick, through the peer.
    void hand_back(int seat, int64_t from_tick, int64_t peer);
    void set_left(int seat, bool left);
    bool has_left(int seat) const { return _left.count(seat) > 0; }
    bool anyone_left() const { return !_left.empty(); }
    // The seat's person lost the connection at the wall time (ms) and may come back.
    void mark_away(int seat, double wall_ms) { _away[seat] = wall_ms; }
    std::optional<double> away_since(int seat) const;
    void clear_away(int seat) { _away.erase(seat); }
    bool anyone_away() const { return !_away.empty(); }

    // --- computer players -------------------------------------------------------------
    const std::vector<int>& bot_seats() const { return _bot_seats; }
    const std::vector<int>& bot_levels() const { return _bot_levels; }
    void set_bots(std::vector<int> seats, std::vector<int> levels);
    void add_bot(int seat, int level);
    bool bot_seat(int seat) const;
    // The seats the online seat plan gives to computer players, in seat order.
    const std::vector<int>& online_bot_seats() const { return _online_bot_seats; }
    void set_online_bot_seats(std::vector<int> seats) { _online_bot_seats = std::move(seats); }

    // --- a watcher's copy ---------------------------------------------------------------
    // Seat names of a watcher's snapshot (lower case): a rejoiner on a new
    // connection finds its seat by them.
    void set_watch_names(std::vector<std::string> names) { _watch_names = std::move(names); }
    // The owners part of a spectator snapshot: "takeover", "seat_owners", "seat_peer0".
    void write_owners(nlohmann::json& lockstep) const;
    // Reads that part back (values out of range are left out).
    void read_owners(const nlohmann::json& lockstep);

private:
    SeatPeers _peers;
    // Every change of a seat's owner: [from tick, peer].
    std::map<int, std::vector<std::pair<int64_t, int64_t>>> _owners;
    std::map<int, int64_t> _first_peer;
    std::map<int, int64_t> _takeover;
    std::map<int, double> _away;
    std::map<int, std::string> _account;
    std::map<int, nlohmann::json> _roster;
    std::set<int> _left;
    std::vector<int> _bot_seats;
    std::vector<int> _bot_levels;
    std::vector<int> _online_bot_seats;
    std::vector<std::string> _watch_names;
};

}  // namespace qel
