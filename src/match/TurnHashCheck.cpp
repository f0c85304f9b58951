/*
 * Compares this game's hashes with those of other peers and reacts to a difference: the host
 * resyncs the peer, a joiner marks its own log out of step. Light hashes wait in the lockstep
 * inbox and are compared when their tick comes up. Full hashes are taken in note_turn and kept in
 * the play log, while those of peers wait in _pending. Both note_turn and receive end in _check,
 * so a pair is compared whichever side arrives first.
 */
#include "match/TurnHashCheck.h"

#include <algorithm>
#include <array>

#include "match/Game.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {

void TurnHashCheck::verify_light() {
    Game& g = _game;
    const int64_t frame = g.state().sim_frame;
    LockstepInbox& inbox = g.lockstep_session().inbox();
    if (const std::map<int64_t, int64_t>* checks = inbox.checks_at(frame)) {
        GameConnection& link = *g.ports().connection;
        // A light hash counts only from the peer that owned the acting seat one tick earlier, or
        // from the current input owner. Tick 0 has no earlier tick, so the owner stays -1 there.
        const int64_t owner = frame > 0 ? g.seating().owner_at(g.turns().seat(), frame - 1) : -1;
        const int64_t mine = g._light_hash();
        for (const auto& [peer, hash] : *checks) {
            if (peer != owner && peer != g.peer_links().input_owner_peer()) continue;
            if (hash == mine || g.play_log().desynced()) continue;
            if (link.is_server()) {
                g.peer_links().resync_peer(peer, frame);
                continue;
            }
            g.play_log().mark_desynced();
            Log::warn("Lockstep: out of step with peer ", peer, " at tick ", frame, " (light hash)");
            if (!link.is_server())
                link.send_call(1, "net_desync", nlohmann::json::array({frame, g.peer_links().my_peer()}));
        }
    }
    // Runs on every path, so checks from senders that were skipped don't pile up in the inbox.
    inbox.drop_checks_through(frame);
}

void TurnHashCheck::note_turn() {
    Game& g = _game;
    const int64_t frame = g.state().sim_frame;
    // Comes before the early return because the enforcer must hear of each turn, hashed or not.
    g.clock_enforcer().turn_opens(frame);
    // The hash reads the whole match, terrain included: taken only where something compares it.
    if (!g.setup().keep_turn_hashes && !g.log_replay().active() && !g.lockstep()) return;
    const int64_t h = g.full_state_hash();
    // The own hash goes into the log before anything reads it: check_turn takes the last entry,
    // and _check searches the list by tick.
    g.play_log().add_turn_hash({frame, g.turns().number(), h});
    if (g.log_replay().active()) g.log_replay().check_turn(g.play_log().turn_hashes().back());
    if (!g.lockstep() || g.watching()) return;
    GameConnection& link = *g.ports().connection;
    link.send_call(link.is_server() ? 0 : 1, "net_hash", nlohmann::json::array({frame, g.turns().number(), h}));
    if (link.is_server())
        link.send_call(0, "net_turn_mark", nlohmann::json::array({frame, g.turns().number(), g.turns().seat()}));
    // Developer check of the out-of-step path: this peer alone drifts at one turn.
    static const int64_t late = Env::dev_integer("LOCKSTEP_LATE_TURN", -1);
    if (late >= 0 && late == g.turns().number() && !link.is_server()) {
        if (Player* p = g.player(g.turns().seat())) {
            Log::warn("Developer check: this peer drifts at turn ", g.turns().number());
            // The health changes after this turn's hash was taken and sent, so the drift can only
            // show in a later comparison. The floor of 1 keeps the wendrel alive.
            p->hp = std::max(1, p->hp - 1);
        }
    }
    _check();
}

void TurnHashCheck::receive(int64_t sender, int64_t tick, int64_t hash) {
    const Game& g = _game;
    const int64_t now = std::max<int64_t>(g.state().sim_frame, g.spectating().catch_up_ticks());
    // The limit counts ticks, not hashes: several peers' hashes for one tick share one entry. A
    // full table refuses even a tick it already holds.
    if (tick < 0 || tick > now + Game::NET_WINDOW || _pending.size() >= MAX_PENDING) {
        Log::error("Lockstep: a turn hash from peer ", sender, " for tick ", tick, " dropped");
        return;
    }
    // A second hash from the same peer for the same tick replaces the first.
    _pending[tick][sender] = hash;
    _check();
}

void TurnHashCheck::_check() {
    Game& g = _game;
    const std::vector<std::array<int64_t, 3>>& own = g.play_log().turn_hashes();
    for (auto it = _pending.begin(); it != _pending.end();) {
        const int64_t tick = it->first;
        // The map is sorted by tick, so the first tick still ahead ends the pass and everything
        // after it stays pending.
        if (tick > g.state().sim_frame) break;
        const auto mine =
            std::find_if(own.begin(), own.end(), [&](const std::array<int64_t, 3>& e) { return e[0] == tick; });
        if (mine != own.end()) {
            for (const auto& [peer, hash] : it->second) {
                if (hash == (*mine)[2]) continue;
                if (g.ports().connection->is_server()) {
                    Log::warn("Lockstep: peer ", peer, " is out of step at tick ", tick, " (turn ", (*mine)[1], ")");
                    g.peer_links().resync_peer(peer, tick);
                } else if (g.play_log().mark_desynced()) {
                    Log::warn("Lockstep: this game is out of step with the host at tick ", tick, " (turn ", (*mine)[1],
                              ")");
                }
            }
        }
        // An entry goes once its tick is reached, also when this game noted no turn at that tick.
        // Erasing returns the next iterator, which is why the loop header doesn't advance.
        it = _pending.erase(it);
    }
}

}  // namespace qel
