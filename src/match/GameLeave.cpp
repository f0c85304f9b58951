// Resignation requests: what reaches the match from this machine's
// interface and from peers, checked before it is acted on.

#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/log/Log.h"

namespace qel {

bool Game::net_resign_request(int seat, int64_t sender) {
    if (seat < 0 || seat >= seat_count() || _state.game_over) return false;
    if (GameSettings::has(_setup.settings, "tutorial")) {
        Log::info("Resign request for seat ", seat, " dropped: a lesson cannot be resigned");
        return false;
    }
    bool plays = false;
    if (sender == 0) {
        // A call made on this machine: only for the seat it plays (any seat offline).
        plays = !online() || seat == _local_seat;
    } else {
        for (const auto& [s, peer] : _seating.peers())
            if (s == seat && peer == sender) plays = true;
    }
    if (!plays) {
        Log::warn("Resign request for seat ", seat, " from peer ", sender,
                  " dropped: that peer does not play the seat");
        return false;
    }
    // The machine that makes the acting seat's next sample carries it to every peer.
    if (!_state.resigned[static_cast<size_t>(seat)]) _resign_pending.insert(seat);
    return true;
}

void Game::request_resign() {
    if (_state.game_over || replaying() || watching() || GameSettings::has(_setup.settings, "tutorial")) return;
    if (!online()) {
        // At one keyboard the seat whose turn it is resigns.
        if (_ports.queue_command) _ports.queue_command("resign", {static_cast<double>(_turns.seat())});
        return;
    }
    const int seat = _local_seat;
    if (seat < 0 || seat >= seat_count() || _state.resigned[static_cast<size_t>(seat)]) return;
    // Every peer hears the request now, whoever acts next.
    if (_ports.connection) _ports.connection->send_call(0, "net_resign_request", nlohmann::json::array({seat}));
    net_resign_request(seat, 0);
}

}  // namespace qel
