// What a match tells the lobby about a ranked match: the verdict at its end,
// and leaving it early.

#include "match/Game.h"
#include "platform/log/Log.h"

namespace qel {

void Game::_report_ranked_result(int winner) {
    // Every seated player reports, not the host alone: the lobby settles when
    // the reports agree, or on one report when the other player has gone.
    if (!online || watching || replaying || input_replay_active || !match_lobby || !match_lobby->is_ranked()) return;
    if (local_player_id < 0 || local_player_id >= seat_count()) return;
    const std::string name = winner >= 0 && winner < seat_count() ? seat_roster_name(winner) : std::string();
    Log::info("Ranked result reported: ", name.empty() ? std::string("a draw") : name);
    match_lobby->report_result(name);
}

void Game::_leave_ranked_match() {
    // After the verdict the result stands: leaving then must not count as a loss.
    if (!match_lobby || game_over) return;
    match_lobby->match_leave();
}

}  // namespace qel
