#pragma once
// Leagues and prestige: a rating and a game count become a league and tier
// badge, experience points a prestige level. Menus, the portrait and the
// achievement progress all show these records; the lobby server uses the
// same prestige formula.

#include <array>
#include <string>

#include <nlohmann/json.hpp>

namespace qel {

class League {
public:
    static constexpr int TIER_STEP = 40;
    static constexpr int BAND = 200;
    static constexpr int MAX_PRESTIGE = 10;
    static constexpr int DEFAULT_RATING = 1500;
    static constexpr const char* UNRANKED_COLOUR = "6f6585";

    struct Row {
        const char* name;
        int floor;
        const char* colour;
    };
    static constexpr std::array<Row, 6> LEAGUES = {{{"Enchanter", 0, "b87333"},
                                                    {"Apprentice", 1200, "cd7f32"},
                                                    {"Acolyte", 1400, "c0c8d8"},
                                                    {"Mage", 1600, "f5bc4a"},
                                                    {"High Mage", 1800, "3fd29a"},
                                                    {"Arch Mage", 2000, "b26bff"}}};
    static constexpr std::array<const char*, 5> TIERS = {"V", "IV", "III", "II", "I"};

    // {"name", "tier", "title", "colour", "index"}; "Unranked" without games.
    static nlohmann::json of(int64_t rating, int64_t games);
    // Reads "rating" (1500 when missing) and "games" (0 when missing).
    static nlohmann::json of_profile(const nlohmann::json& profile);
    static int prestige(int64_t xp);
    static int64_t xp_for(int level);
};

}  // namespace qel
