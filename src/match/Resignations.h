#pragma once
// Resignation requests: what reaches the match from this machine's interface
// and from peers, checked before it is acted on. A request waits here until
// the acting owner's next sample carries it to every peer.

#include <cstdint>
#include <set>
#include <utility>

namespace qel {

class Game;

class Resignations {
public:
    explicit Resignations(Game& game) : _game(game) {}

    // A resignation asked for by this machine (sender 0) or a peer; one for a
    // seat the sender does not play is dropped with one line.
    bool request(int seat, int64_t sender);
    // The pause menu's resign: the current seat offline, this machine's seat online.
    void ask();
    // Whether the seat asked to resign and no sample has carried it yet.
    bool pending(int seat) const { return _pending.count(seat) > 0; }
    // The resignations the acting owner's sample carries now (asked once each).
    std::set<int> take() { return std::exchange(_pending, {}); }

private:
    Game& _game;
    std::set<int> _pending;
};

}  // namespace qel
