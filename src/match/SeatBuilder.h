#pragma once
// The start-up's seating: the online seat plan and its computer players, each
// seat's wendrel placed on the land and dressed (its name and outfit from a
// snapshot, a roster or a bot profile), the sides, the computer players
// seated with their books, and the seats' bars. Every peer and replay seats
// a match alike.

#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class Game;

class SeatBuilder {
public:
    explicit SeatBuilder(Game& game) : _game(game) {}

    void spawn_players();
    void seat_bots();
    // The online seat plan and the books its seats bring.
    nlohmann::json seat_plan() const;
    // "online_bots" as levels 0..2, at most as many as the seats people leave free.
    std::vector<int> online_bot_levels() const;
    // The seat's name and outfit source: a snapshot's player entry, an
    // online bot's persona or the roster entry of its peer; empty: none.
    nlohmann::json peer_info(int seat) const;
    // The profile row of the k-th of `count` bot seats: the settings' entry,
    // else the seeded deal (the same on every peer).
    int bot_profile(int k, int count) const;
    int bot_difficulty(int k) const;

private:
    void _seat_online_bots();

    Game& _game;
};

}  // namespace qel
