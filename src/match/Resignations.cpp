#include "match/Resignations.h"

#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/log/Log.h"

namespace qel {

bool Resignations::request(int seat, int64_t sender) {
    Game& g = _game;
    if (seat < 0 || seat >= g.seat_count() || g.state().game_over) return false;
    if (GameSettings::has(g.setup().settings, "tutorial")) {
        Log::info("Resign request for seat ", seat, " dropped: a lesson cannot be resigned");
        return false;
    }
    bool plays = false;
    if (sender == 0) {
        // A call made on this machine: only for the seat it plays (any seat offline).
        plays = !g.online() || seat == g.local_seat();
    } else {
        for (const auto& [s, peer] : g.seating().peers())
            if (s == seat && peer == sender) plays = true;
    }
    if (!plays) {
        Log::warn("Resign request for seat ", seat, " from peer ", sender,
                  " dropped: that peer does not play the seat");
        return false;
    }
    // The machine that makes the acting seat's next sample carries it to every peer.
    if (!g.state().resigned[static_cast<size_t>(seat)]) _pending.insert(seat);
    return true;
}

void Resignations::ask() {
    Game& g = _game;
    if (g.state().game_over || g.replaying() || g.watching() || GameSettings::has(g.setup().settings, "tutorial"))
        return;
    const MatchPorts& ports = g.ports();
    if (!g.online()) {
        // At one keyboard the seat whose turn it is resigns.
        if (ports.queue_command) ports.queue_command("resign", {static_cast<double>(g.turns().seat())});
        return;
    }
    const int seat = g.local_seat();
    if (seat < 0 || seat >= g.seat_count() || g.state().resigned[static_cast<size_t>(seat)]) return;
    // Every peer hears the request now, whoever acts next.
    if (ports.connection) ports.connection->send_call(0, "net_resign_request", nlohmann::json::array({seat}));
    request(seat, 0);
}

}  // namespace qel
