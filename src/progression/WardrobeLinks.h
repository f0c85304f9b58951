#pragma once
// Ties the outfit unlocks to the rest of the client: the lobby connection
// answers for the local player and its earned set is kept for offline use
// at every login and new achievement; the newest saved wendrel is read
// through local_clean; the host cleans each joining peer's outfit with what
// the relay vouched for that peer; the lobby's "set_outfit" sends the newest
// saved wendrel (or the new-player outfit).

#include <nlohmann/json.hpp>

namespace qel {

class WardrobeLinks {
public:
    // At most this many vouched ids are read.
    static constexpr size_t MAX_VOUCHED = 1024;

    static void install();
    // The vouched identity's "ach" list of ids as text, as an earned set;
    // anything that is not decimal text is skipped.
    static nlohmann::json earned_from_vouched(const nlohmann::json& vouched);
    static nlohmann::json clean_joining(const nlohmann::json& original, const nlohmann::json& vouched);
};

}  // namespace qel
