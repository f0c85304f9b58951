#pragma once
// Whether the peers still play the same match: the light hash the acting
// seat's owner sends with its batches, checked at its tick, and the full
// hash every peer takes at each turn start and sends to the others. A joiner
// that differs marks itself out of step (and tells the host); the host finds
// a differing peer and has it rebuilt (PeerLinks::resync_peer).

#include <cstddef>
#include <cstdint>
#include <map>

namespace qel {

class Game;

class TurnHashCheck {
public:
    // Turn hashes of other peers kept for checking.
    static constexpr size_t MAX_PENDING = 64;

    explicit TurnHashCheck(Game& game) : _game(game) {}

    // The light hashes received for this tick, checked against this game's.
    void verify_light();
    // A turn starts: its full hash is noted, sent, and the ones received checked.
    void note_turn();
    // A peer's turn hash (already schema-checked); one too far ahead, or past
    // the number kept, is dropped with one line.
    void receive(int64_t sender, int64_t tick, int64_t hash);

private:
    // Compares the received turn hashes up to this tick with this game's own.
    void _check();

    Game& _game;
    // Turn hashes of other peers not checked yet: tick -> peer -> hash.
    std::map<int64_t, std::map<int64_t, int64_t>> _pending;
};

}  // namespace qel
