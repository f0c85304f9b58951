#pragma once
// Achievements: the packaged catalogue (one entry per achievement, read once
// per process), a player's progress on an entry, the match tally (`Log`)
// and the judging of a finished online match into report rows.
//
// The catalogue is content but the lobby server reads the same table, so
// its size and entry count are bounded and malformed entries are dropped one
// logged line each; the first of two equal ids is kept.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class Awards;
class Game;
class Image;
class Node;
class Player;
class Projectile;

// Where the achievement report goes: the lobby client. The neutral default
// is a client that is not logged in, so nothing is reported.
class AchievementReportSink {
public:
    virtual ~AchievementReportSink() = default;
    virtual bool logged_in() const { return false; }
    // Whether the lobby holds a ranked match for this client.
    virtual bool is_ranked() const { return false; }
    virtual void report_achievements(const nlohmann::json& report) { (void)report; }
};

// What the judging reads of a finished match, taken from the match
// controller (or made by hand in tests).
struct MatchFacts {
    struct Seat {
        std::string user;            // "" when not reported
        std::vector<int> book;       // slot ids, ascending, no repeats
        std::vector<int> spell_ids;  // the spellbook's own ids, in book order
        int hp = 0;
        bool dead = false;
        bool resigned = false;
        bool lich = false;
        bool in_tower = false;
        bool arcane_form = false;
        bool staff = false;
        int familiar = 10;                // kind; 10 is none
        std::vector<int> living_minions;  // minion types it owns, alive
    };
    std::vector<Seat> seats;
    bool team_mode = false;
    std::vector<int> teams;
    int turn_number = 0;
    int terrain_width = 1920;
    std::string map;
    bool zombie_monkeys = false;
    std::vector<int> summon_ids;
};

class Achievements {
public:
    class Log;

    static constexpr const char* TABLE_PATH = "UI/Achievements/achievements.json";
    static constexpr const char* ICON_PATTERN = "UI/Achievements/icons/%d.png";
    static constexpr size_t MAX_TABLE_BYTES = size_t(1) << 20;
    static constexpr size_t MAX_ENTRIES = 1000;
    static constexpr int ICON_MAX_SIDE = 512;

    static const std::array<const char*, 57> MATCH_RULES;
    static const std::array<const char*, 6> PROFILE_RULES;
    static bool is_match_rule(const std::string& rule);
    static bool is_profile_rule(const std::string& rule);

    // --- catalogue --------------------------------------------------------------
    static const std::vector<nlohmann::json>& all();
    static nlohmann::json by_id(int64_t id);
    static std::shared_ptr<Image> icon(int64_t id);
    static int64_t total_points();
    // [value, goal] or an empty list.
    static nlohmann::json progress(const nlohmann::json& entry, const nlohmann::json& profile);
    // The valid entries of a table document, ids made whole; what `all` keeps.
    static std::vector<nlohmann::json> read_table(const nlohmann::json& doc);
    // Replaces the process's catalogue (tests, the server's own copy); an
    // empty list makes the next `all` read the file again.
    static void set_catalogue(std::vector<nlohmann::json> entries);

    // --- tally helpers -------------------------------------------------------------
    // The detail fields of a hit record; attacker and projectile may be null.
    static nlohmann::json hit_details(const Node* attacker, const Projectile* projectile);
    static nlohmann::json shield_kinds(const Game& game, const Player& unit);
    static int shield_total(const Game& game, const Player& unit);

    // --- judging --------------------------------------------------------------------
    static bool counts(const Game& game, const AchievementReportSink& lobby);
    static std::map<int, std::string> seats(const Game& game);
    static nlohmann::json evaluate(const Game& game, const Log& tally, int winner);
    static nlohmann::json evaluate(const MatchFacts& facts, const Log& tally, const Awards& awards, int winner);
    static nlohmann::json game_last_death(const Log& tally);
    static MatchFacts facts_of(const Game& game);

    // An entry's whole-number field (reals cut), or the fallback.
    static int64_t whole(const nlohmann::json& entry, const char* key, int64_t fallback);
};

}  // namespace qel
