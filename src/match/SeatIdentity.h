#pragma once
// Who a seat is, as the match names it: its shown name, whether a computer
// player thinks for it, whether it is a staff seat (frozen at the first turn,
// vouched for by the lobby online), and its peer and roster name.

#include <cstdint>
#include <string>

namespace qel {

class Game;

class SeatIdentity {
public:
    explicit SeatIdentity(const Game& game) : _game(game) {}

    std::string player_name(int seat) const;
    bool is_bot(int seat) const;
    bool is_staff(int seat) const;
    // The peer that plays the seat (-1: none), and its name in the roster ("": none).
    int64_t seat_peer(int seat) const;
    std::string seat_roster_name(int seat) const;
    // Online: the seat's peer has a staff account the lobby vouched for, and wants the staff form.
    bool vouched_staff(int seat) const;

private:
    const Game& _game;
};

}  // namespace qel
