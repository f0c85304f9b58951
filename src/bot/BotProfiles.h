#pragma once
// The eight personas computer players wear: a name, an outfit record and a
// spellbook each. A fixed table with static operations; the match deals
// profiles from the simulation seed, so every peer and replay of a match
// names and books its bots alike.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class BotProfiles {
public:
    static constexpr int COUNT = 8;

    // The spell ids of row i; empty outside 0..7.
    static std::vector<int> book(int i);
    // "<name> [Bot]", or "Bot Player" outside 0..7.
    static std::string display_name(int i);
    // A copy of the row's outfit record; an empty record outside 0..7.
    static nlohmann::json outfit(int i);
    // An index not in `taken`, uniform among the free ones (any index when
    // all are taken). Outside matches only: it draws from a private source.
    static int fresh(const std::vector<int>& taken);
    // `count` indices from a shuffle of the eight seeded by the deterministic
    // hash of [salt, "bots"]; more than eight repeat the order.
    static std::vector<int> dealt(int count, int64_t salt);

    // The hash's magnitude as an unsigned number: |INT64_MIN| has no signed
    // value, and every peer must deal alike.
    static uint64_t magnitude(int64_t h);
};

}  // namespace qel
