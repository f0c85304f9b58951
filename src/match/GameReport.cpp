// The one-line verdict a script compares across runs, builds and machines.

#include <cstdio>

#include "match/Game.h"

namespace qel {

std::string Game::verdict_line() const {
    char line[128];
    const std::string who = !game_over ? "none" : game_winner >= 0 ? std::to_string(game_winner) : "draw";
    std::snprintf(line, sizeof line, "verdict=%s ticks=%lld state=%016llx", who.c_str(),
                  static_cast<long long>(_sim_frame), static_cast<unsigned long long>(full_state_hash()));
    return line;
}

}  // namespace qel
