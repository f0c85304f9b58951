#pragma once
// Readers of the game settings record: each key read where it is used, with
// its default when missing or of the wrong kind. The record comes from
// outside (menus, peers, files, replays), so nothing here trusts its shape.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class GameSettings {
public:
    static constexpr int MIN_SEATS = 2;
    static constexpr int MAX_SEATS = 6;
    static constexpr int ROUND_LIMIT = 60;
    static constexpr int BOT_LEVEL_DEFAULT = 2;

    // The match's own copy: an object (a non-object counts as none, with one
    // logged line) without "password", which no replay, snapshot or report
    // may carry.
    static nlohmann::json sanitized(const nlohmann::json& record);

    // Conversions of one value; a value of the wrong kind gives the fallback.
    static int64_t to_int(const nlohmann::json& v, int64_t fallback);
    static double to_real(const nlohmann::json& v, double fallback);
    static bool to_flag(const nlohmann::json& v, bool fallback);

    static int64_t int_of(const nlohmann::json& s, std::string_view key, int64_t fallback);
    static double real_of(const nlohmann::json& s, std::string_view key, double fallback);
    static bool flag_of(const nlohmann::json& s, std::string_view key, bool fallback);
    static bool has(const nlohmann::json& s, std::string_view key);

    // "players", clamped to 2..6.
    static int players(const nlohmann::json& s);
    // The simulation seed from the sources in order: the map's seed, the
    // settings' "seed" when 0 or more, "sim_seed" whenever it stands.
    static int64_t sim_seed(const nlohmann::json& s, int64_t map_seed);
    // The cleaned "bots": whole numbers inside the seats, repeats dropped, in order.
    static std::vector<int> bot_seats(const nlohmann::json& s, int seat_count);
    // "draft": "clash" (only with 2 players; else "arena"), "arena", or "".
    static std::string draft_mode(const nlohmann::json& s);
    static int round_limit(const nlohmann::json& s) { return static_cast<int>(int_of(s, "round_limit", ROUND_LIMIT)); }
};

}  // namespace qel
