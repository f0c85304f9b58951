#pragma once
// The account record as its file holds it: the keys, and their typed reading
// with the defaults a record that lacks a field reads as. Every part of the
// server reads and writes accounts through these names, so a key is spelt in
// one place.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace qel {

class AccountRecord {
public:
    static constexpr int64_t START_RATING = 1500;

    // Identity and password.
    static constexpr const char* NAME = "name";  // as registered; lookups ignore case
    static constexpr const char* SALT = "salt";
    static constexpr const char* HASH = "hash";
    static constexpr const char* ITERATIONS = "iterations";
    static constexpr const char* CREATED = "created";
    static constexpr const char* TOKENS = "tokens";
    static constexpr const char* ROLE = "role";
    // Ranked play.
    static constexpr const char* RATING = "rating";
    static constexpr const char* GAMES = "games";
    static constexpr const char* WINS = "wins";
    static constexpr const char* LOSSES = "losses";
    static constexpr const char* XP = "xp";
    static constexpr const char* HISTORY = "history";
    // Social.
    static constexpr const char* FRIENDS = "friends";
    static constexpr const char* INCOMING = "incoming";
    static constexpr const char* OUTGOING = "outgoing";
    static constexpr const char* OUTFIT = "outfit";
    // Achievements and trophies.
    static constexpr const char* ACH = "ach";
    static constexpr const char* ACH_STATS = "ach_stats";
    static constexpr const char* ACH_BEST = "ach_best";
    static constexpr const char* TROPHIES = "trophies";
    // Arena.
    static constexpr const char* ARENA_RATING = "arena_rating";
    static constexpr const char* ARENA_GAMES = "arena_games";
    static constexpr const char* ARENA_WINS = "arena_wins";
    static constexpr const char* ARENA_LOSSES = "arena_losses";
    static constexpr const char* ARENA_STREAK = "arena_streak";
    static constexpr const char* ARENA_BEST = "arena_best";
    static constexpr const char* ARENA_RUN = "arena_run";

    static std::string name(const nlohmann::json& r);
    static std::string role(const nlohmann::json& r);  // "" for an ordinary player
    static int64_t rating(const nlohmann::json& r);    // START_RATING when missing
    static int64_t games(const nlohmann::json& r);
    static int64_t wins(const nlohmann::json& r);
    static int64_t losses(const nlohmann::json& r);
    static int64_t xp(const nlohmann::json& r);
    static int64_t arena_rating(const nlohmann::json& r);  // START_RATING when missing
    static int64_t arena_games(const nlohmann::json& r);
    static int64_t arena_wins(const nlohmann::json& r);
    static int64_t arena_losses(const nlohmann::json& r);
    static int64_t arena_streak(const nlohmann::json& r);
    static int64_t arena_best(const nlohmann::json& r);
    // The rating of a queue mode: "arena" reads the arena rating.
    static int64_t rating_in(const nlohmann::json& r, const std::string& mode);
    // A field that holds an object or a list, or an empty one of that kind.
    static nlohmann::json object(const nlohmann::json& r, const char* key);
    static nlohmann::json list(const nlohmann::json& r, const char* key);
};

}  // namespace qel
