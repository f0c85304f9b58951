/*
 * Turns a loosely shaped JSON record into plain values that the match can use. The keyed readers
 * first ask has(), then pass the value to a converter that checks its kind, so a bad entry ends in
 * a fallback instead of an exception. The readers for players, seeds, bots and draft build on
 * these and add their own ranges and precedence. No state is kept between calls.
 */
#include "match/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace qel {

nlohmann::json GameSettings::sanitized(const nlohmann::json& record) {
    // Null counts as "no settings given" and is not logged, unlike other non-objects.
    if (record.is_null()) return nlohmann::json::object();
    if (!record.is_object()) {
        Log::error("Game settings are not a record; playing with the defaults");
        return nlohmann::json::object();
    }
    nlohmann::json copy = record;
    copy.erase("password");
    return copy;
}

int64_t GameSettings::to_int(const nlohmann::json& v, int64_t fallback) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Must come before the cast, since casting NaN or a double beyond the int64_t range is
        // undefined. Within these limits a double still holds every whole number exactly. The cast
        // drops the fraction: 2.9 gives 2 and -0.5 gives 0.
        if (!std::isfinite(d) || d < -9.0e15 || d > 9.0e15) return fallback;
        return static_cast<int64_t>(d);
    }
    return fallback;
}

double GameSettings::to_real(const nlohmann::json& v, double fallback) {
    if (v.is_number()) {
        const double d = v.get<double>();
        return std::isfinite(d) ? d : fallback;
    }
    return fallback;
}

bool GameSettings::to_flag(const nlohmann::json& v, bool fallback) {
    if (v.is_boolean()) return v.get<bool>();
    // Numbers count as flags too: 0 is false, 0.5 is true. A string such as "true" gives the
    // fallback.
    if (v.is_number()) return v.get<double>() != 0.0;
    return fallback;
}

bool GameSettings::has(const nlohmann::json& s, std::string_view key) {
    // The object test comes first, so a null or array record simply has no keys.
    return s.is_object() && s.contains(key);
}

int64_t GameSettings::int_of(const nlohmann::json& s, std::string_view key, int64_t fallback) {
    return has(s, key) ? to_int(s.at(std::string(key)), fallback) : fallback;
}
double GameSettings::real_of(const nlohmann::json& s, std::string_view key, double fallback) {
    return has(s, key) ? to_real(s.at(std::string(key)), fallback) : fallback;
}
bool GameSettings::flag_of(const nlohmann::json& s, std::string_view key, bool fallback) {
    return has(s, key) ? to_flag(s.at(std::string(key)), fallback) : fallback;
}

int GameSettings::players(const nlohmann::json& s) {
    // Clamped while still 64 bits wide, so a huge value cannot wrap when narrowed to int: 0 gives
    // 2 and 4294967298 gives 6.
    return static_cast<int>(std::clamp<int64_t>(int_of(s, "players", MIN_SEATS), MIN_SEATS, MAX_SEATS));
}

int64_t GameSettings::sim_seed(const nlohmann::json& s, int64_t map_seed) {
    int64_t seed = map_seed;
    const int64_t given = int_of(s, "seed", -1);
    if (given >= 0) seed = given;
    // A "sim_seed" of the wrong kind gives 0, not the earlier choice. With map seed 7, "seed" 5
    // gives 5, "seed" -3 leaves 7, and adding "sim_seed" -4 gives -4.
    if (has(s, "sim_seed")) seed = to_int(s.at("sim_seed"), 0);
    return seed;
}

std::vector<int> GameSettings::bot_seats(const nlohmann::json& s, int seat_count) {
    std::vector<int> out;
    if (!has(s, "bots") || !s.at("bots").is_array()) return out;
    for (const auto& v : s.at("bots")) {
        if (!v.is_number()) continue;
        // Fractions are cut before the range test. With 4 seats, [1, 1.5, 7, "2", 0] gives [1, 0]:
        // 1.5 repeats 1, 7 is out of range and "2" is no number.
        const int64_t seat = to_int(v, -1);
        if (seat < 0 || seat >= seat_count) continue;
        if (std::find(out.begin(), out.end(), static_cast<int>(seat)) != out.end()) continue;
        out.push_back(static_cast<int>(seat));
    }
    return out;
}

std::string GameSettings::draft_mode(const nlohmann::json& s) {
    if (!has(s, "draft") || !s.at("draft").is_string()) return "";
    const std::string d = s.at("draft").get<std::string>();
    // A missing "players" counts as 2, so "clash" stands; with 3 it becomes "arena".
    if (d == "clash") return players(s) == 2 ? "clash" : "arena";
    if (d == "arena") return d;
    return "";
}

}  // namespace qel
