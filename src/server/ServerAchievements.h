#pragma once
// Achievements kept by the lobby server. Some are judged in the match by the
// hosting game and arrive in achievement reports; the server trusts only the
// entries the table marks as judged in the match, checks their rating gate
// and keeps their best values. The profile rules (wins, damage, streaks,
// maps, prestige) are judged here from running totals that reports and
// ranked settlements feed. Administrators award trophies by hand.
//
// A player's own report counts only for a game under way in a relay room the
// player hosts with at least two logged-in members, once per game and at
// most once per gap for the account (whatever connection it comes on); a
// match run by a match process reports through its process alone.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyServer;
struct Client;

class ServerAchievements {
public:
    static constexpr size_t TROPHY_MAX = 50;
    static constexpr size_t TROPHY_TITLE_MAX = 48;
    static constexpr int64_t DAMAGE_MAX = 100000;
    static constexpr int64_t BEST_MAX = 10000000;
    static constexpr size_t TABLE_MAX_BYTES = size_t(4) << 20;
    // Bounds on one report row, beyond which entries are not read.
    static constexpr size_t ROW_LIST_MAX = 256;
    static constexpr size_t MAPS_KEPT = 256;
    static constexpr const char* TABLE_PATH = "UI/Achievements/achievements.json";

    explicit ServerAchievements(LobbyServer& server);

    // The table, once at start-up; a missing or misshapen file leaves it empty.
    void load(const std::filesystem::path& path);
    size_t size() const { return _table.size(); }

    void on_message(Client& c, const std::string& type, const nlohmann::json& msg);
    // Applies a report to the given room members (lower-case name to
    // connection id) and saves the accounts it touched.
    void apply(const std::map<std::string, uint64_t>& members, const nlohmann::json& report);
    // The profile rules of an account; grants what they earn (no save).
    void check(nlohmann::json& account);
    // No save; the callers save.
    void grant(nlohmann::json& account, int64_t id);

    static int64_t prestige(int64_t xp);

    using Table = std::map<int64_t, nlohmann::json>;
    // One report row applied to an account's statistics and best values;
    // streak is the member connection's win run. Gives the ids the row may
    // grant (judged in the match, rating gate met).
    static std::vector<int64_t> apply_row(const Table& table, nlohmann::json& account, const nlohmann::json& row,
                                          const std::string& map, int64_t& streak);
    // The ids whose profile rule the account meets.
    static std::vector<int64_t> due(const Table& table, const nlohmann::json& account);
    void set_table(Table table) { _table = std::move(table); }

private:
    void _on_report(Client& c, const nlohmann::json& msg);
    void _on_trophy(Client& c, const nlohmann::json& msg);
    void _on_trophy_remove(Client& c, const nlohmann::json& msg);

    LobbyServer& _server;
    Table _table;
    std::map<int64_t, std::string> _reported_games;  // room to the last game reported from it
    std::map<std::string, double> _reported_at;      // account (lower case) to its last accepted report, within the gap
};

}  // namespace qel
