// The one-line verdict a script compares across runs, builds and machines.

#include <cstdio>

#include "match/Game.h"

namespace qel {

std::string Game::verdict_line() const {
    char line[128];
    const std::string who = !_state.game_over         ? "none"
                            : _state.game_winner >= 0 ? std::to_string(_state.game_winner)
                                                      : "draw";
    std::snprintf(line, sizeof line, "verdict=%s ticks=%lld state=%016llx", who.c_str(),
                  static_cast<long long>(_state.sim_frame), static_cast<unsigned long long>(full_state_hash()));
    return line;
}

}  // namespace qel
