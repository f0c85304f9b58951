#pragma once
// The seat planner: who sits where in an online match, which side each seat
// plays and in which colour. Static rules on plain records, the same on every
// peer for the same roster and settings.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gfx/Color.h"

namespace qel {

class TeamSeats {
public:
    // Ordered seat list: {"peer"} or {"bot", "level"}, each with "side" in
    // team play, padded with empty entries up to "players".
    static nlohmann::json plan(const std::vector<int64_t>& peers, const nlohmann::json& settings);
    // The side colour of the seat's rank within its side; white outside the list.
    static Color colour_of(int seat, const std::vector<int>& sides);
    // Peer ids of the roster entries that are not spectating, in roster order.
    // The roster is a list of records with "peer" (or a table peer → record).
    static std::vector<int64_t> players_of(const nlohmann::json& roster);
    // "teams" is true and "players" is at least 2.
    static bool teams_on(const nlohmann::json& settings);
};

}  // namespace qel
