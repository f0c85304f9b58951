/*
 * Reads typed values out of an account's JSON through LobbyJson and never changes the record. The
 * scalar readers name a key and, for the two ratings, a fallback, while the last two hand out
 * whole objects and lists.
 */
#include "server/AccountRecord.h"

#include "server/LobbyJson.h"

namespace qel {

using nlohmann::json;

std::string AccountRecord::name(const json& r) { return LobbyJson::text_of(r, NAME); }
std::string AccountRecord::role(const json& r) { return LobbyJson::text_of(r, ROLE); }
int64_t AccountRecord::rating(const json& r) { return LobbyJson::int_of(r, RATING, START_RATING); }
int64_t AccountRecord::games(const json& r) { return LobbyJson::int_of(r, GAMES); }
int64_t AccountRecord::wins(const json& r) { return LobbyJson::int_of(r, WINS); }
int64_t AccountRecord::losses(const json& r) { return LobbyJson::int_of(r, LOSSES); }
int64_t AccountRecord::xp(const json& r) { return LobbyJson::int_of(r, XP); }
int64_t AccountRecord::arena_rating(const json& r) { return LobbyJson::int_of(r, ARENA_RATING, START_RATING); }
int64_t AccountRecord::arena_games(const json& r) { return LobbyJson::int_of(r, ARENA_GAMES); }
int64_t AccountRecord::arena_wins(const json& r) { return LobbyJson::int_of(r, ARENA_WINS); }
int64_t AccountRecord::arena_losses(const json& r) { return LobbyJson::int_of(r, ARENA_LOSSES); }
int64_t AccountRecord::arena_streak(const json& r) { return LobbyJson::int_of(r, ARENA_STREAK); }
int64_t AccountRecord::arena_best(const json& r) { return LobbyJson::int_of(r, ARENA_BEST); }

// Only the exact text "arena" selects the arena rating; any other mode, an empty one included,
// reads the ranked rating.
int64_t AccountRecord::rating_in(const json& r, const std::string& mode) {
    return mode == "arena" ? arena_rating(r) : rating(r);
}

// The result is a copy, so a caller that changes it must store it back under the key for the
// record to change.
json AccountRecord::object(const json& r, const char* key) {
    if (!r.is_object()) return json::object();
    auto it = r.find(key);
    return it != r.end() && it->is_object() ? *it : json::object();
}

// A field of the wrong type reads like a missing one: an object under the key gives an empty list.
json AccountRecord::list(const json& r, const char* key) {
    if (!r.is_object()) return json::array();
    auto it = r.find(key);
    return it != r.end() && it->is_array() ? *it : json::array();
}

}  // namespace qel
