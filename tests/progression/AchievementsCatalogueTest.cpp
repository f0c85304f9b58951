/*
 * Checks the achievement table at three levels: parsing a document into entries, looking entries
 * up and measuring progress against a profile, and finally the table and icons that ship with the
 * game. The catalogue and the content root are shared by the whole process, so the tests that
 * change them put them back before they end. Setting an empty catalogue doubles as a reset,
 * because the next read of the entries then goes back to the file under the current content root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/Loadout.h"
#include "platform/image/Image.h"
#include "platform/io/Json.h"
#include "platform/io/UserPaths.h"
#include "progression/Achievements.h"

namespace qel {
namespace {

using nlohmann::json;

// Only the first entry and id 7 survive. An entry needs a numeric id in range, a name and points,
// and one marked as given by the game needs a rule too; id 7 has neither mark nor rule and is
// still kept. The repeated id 3 is dropped although the first was written as 3.0, so ids are
// compared as whole numbers.
TEST(AchievementsTable, DropsBadEntriesAndKeepsTheFirstOfAnId) {
    const json doc = {
        {"achievements", json::array({
                             {{"id", 3.0}, {"name", "Real id"}, {"points", 5.9}, {"rule", "panoramic"}, {"by", "game"}},
                             {{"name", "No id"}, {"points", 1}},
                             {{"id", 4}, {"points", 1}},
                             {{"id", 5}, {"name", "No points"}},
                             {{"id", 6}, {"name", "Game without rule"}, {"points", 1}, {"by", "game"}},
                             {{"id", 7}, {"name", "Profile"}, {"points", 2}},
                             {{"id", 3}, {"name", "Second of id 3"}, {"points", 9}},
                             {{"id", "8"}, {"name", "Text id"}, {"points", 1}},
                             {{"id", 1e300}, {"name", "Huge id"}, {"points", 1}},
                             "not an entry",
                         })}};
    const std::vector<json> t = Achievements::read_table(doc);
    ASSERT_EQ(t.size(), 2u);
    // The type is checked separately because the JSON library treats 3.0 and 3 as equal, so the
    // comparison below would also pass on an unconverted id.
    EXPECT_TRUE(t[0]["id"].is_number_integer());
    EXPECT_EQ(t[0]["id"], 3);
    // 5.9 is cut to 5, not rounded to 6.
    EXPECT_EQ(t[0]["points"], 5);
    EXPECT_EQ(t[0]["name"], "Real id");
    EXPECT_EQ(t[1]["id"], 7);
    for (const json& bad : {json(nullptr), json::array(), json{{"achievements", 4}}, json{{"other", json::array()}}})
        EXPECT_TRUE(Achievements::read_table(bad).empty());
}

TEST(AchievementsTable, EntryCountIsBounded) {
    json list = json::array();
    // Every entry here is valid and has its own id, so only the cap can shorten the result.
    for (size_t i = 0; i < Achievements::MAX_ENTRIES + 50; ++i)
        list.push_back({{"id", i}, {"name", "n"}, {"points", 1}});
    EXPECT_EQ(Achievements::read_table({{"achievements", list}}).size(), Achievements::MAX_ENTRIES);
}

TEST(AchievementsTable, CatalogueReadsByIdAndSumsPoints) {
    Achievements::set_catalogue(
        {{{"id", 2}, {"name", "A"}, {"points", 10}}, {{"id", 9}, {"name", "B"}, {"points", 5}}});
    EXPECT_EQ(Achievements::total_points(), 15);
    EXPECT_EQ(Achievements::by_id(9)["name"], "B");
    // An unknown id gives an empty value, not an exception.
    EXPECT_TRUE(Achievements::by_id(4).empty());
    Achievements::set_catalogue({});
}

TEST(AchievementsTable, MissingOrBrokenFileGivesAnEmptyCatalogueAndIsReadAgain) {
    const std::filesystem::path saved = UserPaths::content_root();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qel_ach_table_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "UI/Achievements/icons");
    UserPaths::set_content_root(dir);
    Achievements::set_catalogue({});
    EXPECT_TRUE(Achievements::all().empty());
    EXPECT_EQ(Achievements::total_points(), 0);
    { std::ofstream(dir / "UI/Achievements/achievements.json") << "[1, 2"; }
    // The file now exists but its JSON is cut short. Nothing resets the catalogue between here and
    // the good file below, so the last check passes only if an empty result is not remembered.
    EXPECT_TRUE(Achievements::all().empty());
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the catalogue reads it.
        std::ofstream(dir / "UI/Achievements/achievements.json")
            << R"({"achievements": [{"id": 1, "name": "One", "points": 3}]})";
    }
    ASSERT_EQ(Achievements::all().size(), 1u);
    // A broken icon and a missing one are both no icon.
    { std::ofstream(dir / "UI/Achievements/icons/1.png") << "not a picture"; }
    EXPECT_EQ(Achievements::icon(1), nullptr);
    EXPECT_EQ(Achievements::icon(2), nullptr);
    EXPECT_EQ(Achievements::icon(-3), nullptr);
    // With the root restored and the catalogue emptied, later readers load the real table instead
    // of keeping the entry "One".
    UserPaths::set_content_root(saved);
    Achievements::set_catalogue({});
    std::filesystem::remove_all(dir);
}

// Progress is a pair of current value and goal, or an empty array for a rule that cannot be
// counted, such as panoramic. The rating_wins rule has two stages: with no win count given it asks
// for 50, so 12 wins show as 12 of 50; with 10 asked for, 12 is enough and the rating shows
// instead, 1480 of 1600. Maps count the names in the list, and critical looks up the best value
// under the entry's id as text, 0 if there is none.
TEST(AchievementsProgress, TheSixCases) {
    const json profile = {{"ach_stats", {{"wins", 12}, {"damage", 5000}, {"best_streak", 3}, {"maps", {"a", "b"}}}},
                          {"ach_best", {{"40", 150}}},
                          {"rating", 1480},
                          {"xp", 200}};
    struct Case {
        json entry;
        json expected;
    };
    const std::vector<Case> cases = {
        {{{"rule", "wins"}, {"goal", 50}}, {12, 50}},
        {{{"rule", "rating_wins"}, {"goal", 1600}}, {12, 50}},
        {{{"rule", "rating_wins"}, {"goal", 1600}, {"wins", 10}}, {1480, 1600}},
        {{{"rule", "damage"}, {"goal", 10000}}, {5000, 10000}},
        {{{"rule", "streak"}, {"goal", 5}}, {3, 5}},
        {{{"rule", "maps"}, {"goal", 10}}, {2, 10}},
        {{{"rule", "prestige"}, {"goal", 5}}, {3, 5}},
        {{{"id", 40}, {"rule", "critical"}, {"goal", 300}}, {150, 300}},
        {{{"id", 41}, {"rule", "critical"}, {"goal", 300}}, {0, 300}},
        {{{"id", 40}, {"rule", "panoramic"}}, json::array()},
    };
    for (const Case& c : cases) EXPECT_EQ(Achievements::progress(c.entry, profile), c.expected) << c.entry.dump();
    // Fields of the wrong form count as empty.
    const json odd = {{"ach_stats", "lots"}, {"ach_best", json::array({1})}, {"xp", "x"}};
    EXPECT_EQ(Achievements::progress({{"rule", "wins"}, {"goal", 5}}, odd), json({0, 5}));
    EXPECT_EQ(Achievements::progress({{"id", 40}, {"rule", "critical"}, {"goal", 3}}, odd), json({0, 3}));
    // Prestige starts at 1, so unreadable xp gives 1 and not 0.
    EXPECT_EQ(Achievements::progress({{"rule", "prestige"}, {"goal", 3}}, odd), json({1, 3}));
}

// The shipped table through the real reader: every id once, every rule known,
// each rule's fields present, every id the outfit unlocks name and every icon.
TEST(AchievementsContent, ShippedTableIsWhole) {
    Achievements::set_catalogue({});
    const std::vector<json>& all = Achievements::all();
    ASSERT_FALSE(all.empty());
    const std::optional<json> raw =
        Json::read_file(UserPaths::resolve(Achievements::TABLE_PATH), {Achievements::MAX_TABLE_BYTES, 32});
    ASSERT_TRUE(raw);
    // The reader drops bad entries silently, so the raw list is counted as well to expose a loss.
    EXPECT_EQ(all.size(), (*raw)["achievements"].size()) << "an entry was dropped";
    std::set<int64_t> ids;
    std::set<std::string> game_rules;
    std::set<int> groups;
    for (const json& e : all) {
        const int64_t id = e["id"];
        EXPECT_TRUE(ids.insert(id).second) << id;
        const std::string rule = e.value("rule", "");
        EXPECT_TRUE(Achievements::is_match_rule(rule) || Achievements::is_profile_rule(rule)) << id << " " << rule;
        EXPECT_TRUE(e.contains("description") && e.contains("order")) << id;
        if (Achievements::is_match_rule(rule)) {
            EXPECT_EQ(e.value("by", ""), "game") << id;
            game_rules.insert(rule);
        }
        const int64_t order = Achievements::whole(e, "order", -1);
        // Orders up to 12, 32, 54 and 90 close the first four groups and the rest form the fifth:
        // 13 falls in group 1, 91 in group 4. The check after the loop needs an entry in each.
        groups.insert(order <= 12 ? 0 : order <= 32 ? 1 : order <= 54 ? 2 : order <= 90 ? 3 : 4);
        const std::map<std::string, const char*> needs = {{"full_book", "book"},
                                                          {"familiar", "familiar"},
                                                          {"ffa", "players"}};
        if (const auto need = needs.find(rule); need != needs.end()) {
            EXPECT_TRUE(e.contains(need->second)) << id;
        }
        if (rule == "cast_all") {
            // This has to stop the test, since indexing a constant JSON object by a key it lacks
            // is undefined.
            ASSERT_TRUE(e.contains("spells") && e["spells"].is_array()) << id;
            for (const json& s : e["spells"])
                EXPECT_TRUE(s.is_number_integer() && Loadout::is_book_id(s.get<int>())) << s;
        }
        for (const char* counting : {"critical", "touch", "fear_me", "cruelty", "soul_drain", "minion_book",
                                     "nature_damage", "rod_damage", "pit_damage", "throwing_arm", "quake", "multi_dunk",
                                     "shadow_storm", "wins", "rating_wins", "damage", "streak", "maps", "prestige"})
            if (rule == counting) {
                // The fallback of 0 makes a missing goal fail just like a zero one.
                EXPECT_GT(Achievements::whole(e, "goal", 0), 0) << id;
            }
        char icon[64];
        std::snprintf(icon, sizeof icon, Achievements::ICON_PATTERN, static_cast<int>(id));
        EXPECT_TRUE(std::filesystem::exists(UserPaths::resolve(icon))) << icon;
    }
    // A match rule that no entry uses would leave this set short.
    EXPECT_EQ(game_rules.size(), Achievements::MATCH_RULES.size());
    EXPECT_EQ(groups.size(), 5u);
    // These ids are written out by hand, so a change to the outfit unlocks has to be repeated
    // here.
    std::vector<int> unlocks;
    for (int i = 0; i <= 11; ++i) unlocks.push_back(i);
    for (int i :
         {13, 14, 15, 16, 17, 18, 26, 27, 28, 29, 30, 37, 38, 49, 50, 51, 52, 53, 55, 61, 63, 95, 96, 97, 98, 99, 100})
        unlocks.push_back(i);
    for (int id : unlocks) EXPECT_TRUE(ids.count(id)) << "unlock id " << id;
    ASSERT_NE(Achievements::icon(0), nullptr);
    EXPECT_EQ(Achievements::icon(0)->width(), 64);
}

}  // namespace
}  // namespace qel
