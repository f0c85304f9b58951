/*
 * Checks how a rating and a number of games become a league title, colour and index, and how
 * experience becomes a prestige level. Most cases sit on either side of a threshold.
 */
#include <gtest/gtest.h>

#include "progression/League.h"

namespace qel {
namespace {

// A division spans 40 points and a tier 200 here: 1039 is still Enchanter V, 1040 is IV, and 1200
// opens the next tier. Ratings below the first tier, even negative ones, stay at its lowest
// division.
TEST(League, TitlesByRatingWithGames) {
    struct Case {
        int rating;
        const char* title;
        int index;
    };
    for (const Case& c : {Case{1199, "Enchanter I", 0}, Case{1200, "Apprentice V", 1}, Case{2500, "Arch Mage I", 5},
                          Case{500, "Enchanter V", 0}, Case{1039, "Enchanter V", 0}, Case{1040, "Enchanter IV", 0},
                          Case{1439, "Acolyte V", 2}, Case{1599, "Acolyte I", 2}, Case{2159, "Arch Mage II", 5},
                          Case{-40, "Enchanter V", 0}}) {
        const nlohmann::json r = League::of(c.rating, 3);
        EXPECT_EQ(r["title"], c.title) << c.rating;
        EXPECT_EQ(r["index"], c.index) << c.rating;
    }
    EXPECT_EQ(League::of(1600, 1)["colour"], "f5bc4a");
}

TEST(League, WithoutGamesIsUnranked) {
    const nlohmann::json r = League::of(2500, 0);
    EXPECT_EQ(r["title"], "Unranked");
    EXPECT_EQ(r["tier"], "");
    EXPECT_EQ(r["index"], -1);
    EXPECT_EQ(r["colour"], "6f6585");
    // A profile with missing or non-numeric games counts as one without games, whatever its
    // rating.
    EXPECT_EQ(League::of_profile({{"rating", 2000}})["title"], "Unranked");
    EXPECT_EQ(League::of_profile({{"games", 4}})["title"], "Acolyte III");  // default rating 1500
    EXPECT_EQ(League::of_profile({{"games", "many"}, {"rating", 1900}})["title"], "Unranked");
}

TEST(League, PrestigeLevels) {
    struct Case {
        int64_t xp;
        int level;
    };
    for (const Case& c : {Case{-5, 1}, Case{0, 1}, Case{49, 1}, Case{50, 2}, Case{199, 2}, Case{200, 3}, Case{4049, 9},
                          Case{4050, 10}, Case{1000000000, 10}})
        EXPECT_EQ(League::prestige(c.xp), c.level) << c.xp;
    // xp_for gives the lowest experience of a level, 50 times (level - 1) squared: 50 * 9 * 9 =
    // 4050.
    for (int level = 1; level <= League::MAX_PRESTIGE; ++level)
        EXPECT_EQ(League::prestige(League::xp_for(level)), level);
    EXPECT_EQ(League::xp_for(10), 4050);
}

}  // namespace
}  // namespace qel
