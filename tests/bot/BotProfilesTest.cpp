// The persona table: lookups inside and outside the table, and the deal
// from a salt, pinned so every peer of every build deals alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/MatchAssembly.h"
#include "bot/BotPlayer.h"
#include "bot/BotProfiles.h"
#include "bot/BotSeating.h"
#include "bot/BotPlayer.h"
#include "match/Game.h"

namespace qel {
namespace {

// The table holds indices 0 to 7. One step outside it on either side, -1 and 8, a name falls back
// to "Bot Player" and a book or outfit comes back empty, so callers need no range check of their
// own.
TEST(BotProfiles, LookupsOutsideTheTable) {
    EXPECT_EQ(BotProfiles::display_name(0), "vell [Bot]");
    EXPECT_EQ(BotProfiles::display_name(7), "T O L V E K [Bot]");
    EXPECT_EQ(BotProfiles::display_name(-1), "Bot Player");
    EXPECT_EQ(BotProfiles::display_name(8), "Bot Player");
    EXPECT_TRUE(BotProfiles::book(8).empty());
    EXPECT_EQ(BotProfiles::book(2).size(), 16u);
    EXPECT_TRUE(BotProfiles::outfit(-1).empty());
    const auto o = BotProfiles::outfit(6);
    // A stored -1 is a value in its own right and differs from a missing key. The check on outfit
    // 0 below therefore uses contains, which looks a key up without adding it.
    EXPECT_EQ(o["original"]["beard"], -1);
    EXPECT_EQ(o["original"]["necklace"], 3);
    EXPECT_FALSE(BotProfiles::outfit(0)["original"].contains("mouth"));
    // A copy: changing it leaves the table alone.
    auto copy = BotProfiles::outfit(1);
    copy["hair_color"] = "000000";
    EXPECT_EQ(BotProfiles::outfit(1)["hair_color"], "464646");
    // The book a bot seat plays with.
    EXPECT_EQ(BotPlayer::loadout_for(0, 3), BotPlayer::LOADOUT_BASIC());
    // Index 8 has no book in the table, and this seat gets the shared LOADOUT. The line above gets
    // LOADOUT_BASIC although index 3 is inside the table, so there the first argument decides.
    EXPECT_EQ(BotPlayer::loadout_for(2, 8), BotPlayer::LOADOUT());
    EXPECT_EQ(BotPlayer::loadout_for(1, 5), BotProfiles::book(5));
}

TEST(BotProfiles, FreshAvoidsTakenIndices) {
    for (int i = 0; i < 20; ++i) {
        // Seven of the eight indices are taken, so 6 is the only answer left. Repeating the call
        // catches a pick that varies from call to call.
        const int f = BotProfiles::fresh({0, 1, 2, 3, 4, 5, 7});
        EXPECT_EQ(f, 6);
        // With nothing free the call still has to answer an index inside the table, so a ninth bot
        // gets a persona that is already in use.
        const int any = BotProfiles::fresh({0, 1, 2, 3, 4, 5, 6, 7});
        EXPECT_GE(any, 0);
        EXPECT_LT(any, 8);
    }
}

TEST(BotProfiles, DealIsAShuffleRepeatedPastEight) {
    // The smallest int64 is among the salts because its negation doesn't fit in the type.
    for (int64_t salt : {int64_t{0}, int64_t{1}, int64_t{7}, std::numeric_limits<int64_t>::min(), int64_t{-5}}) {
        const auto d = BotProfiles::dealt(10, salt);
        ASSERT_EQ(d.size(), 10u);
        EXPECT_EQ(d[8], d[0]);
        EXPECT_EQ(d[9], d[1]);
        // Sorting the first eight and comparing with 0 to 7 proves that none is missing or dealt
        // twice before the repeat begins.
        std::vector<int> first(d.begin(), d.begin() + 8);
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        // A shorter deal is the start of a longer one, so the number of bots never changes who the
        // earlier ones are.
        EXPECT_EQ(BotProfiles::dealt(3, salt), std::vector<int>(d.begin(), d.begin() + 3));
    }
    EXPECT_TRUE(BotProfiles::dealt(0, 1).empty());
}

TEST(BotProfiles, MagnitudeOfTheSmallestHash) {
    // Plain negation would overflow here, so the result is unsigned: 2^63 is one more than the
    // largest int64.
    EXPECT_EQ(BotProfiles::magnitude(std::numeric_limits<int64_t>::min()), uint64_t{1} << 63);
    EXPECT_EQ(BotProfiles::magnitude(-3), 3u);
    EXPECT_EQ(BotProfiles::magnitude(5), 5u);
}

// Pinned deals: a change here changes every match's bots.
TEST(BotProfiles, PinnedDeals) {
    EXPECT_EQ(BotProfiles::dealt(8, 0), (std::vector<int>{3, 4, 5, 1, 6, 0, 2, 7}));
    EXPECT_EQ(BotProfiles::dealt(8, 12345), (std::vector<int>{3, 4, 5, 0, 6, 1, 7, 2}));
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// The second flag counts only while the first is false: it halves 8000 to 4000 and marks the bot
// mobile. With the first flag set, both rows give 20000 and a bot that isn't mobile.
TEST(BotSeating, EachMachineThinksOnItsOwnBudget) {
    struct Case {
        BotSeating::Machine machine;
        int64_t budget;
        bool mobile;
    } cases[] = {{{false, false}, 8000, false},
                 {{false, true}, 4000, true},
                 {{true, false}, 20000, false},
                 {{true, true}, 20000, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(BotSeating::budget_usec(c.machine), c.budget);
        Game g{MatchRules{}};
        // No match is played, on purpose: the seating's budget of a bare controller.
        MatchAssembly::bind_controller_only(g);
        BotSeating::install(g, BotClocks::counted(1), c.machine);
        ASSERT_TRUE(g.ports().bot_factory);
        // The first two arguments come back as the seat's index and level. The cast is needed to
        // read the budget and the mobile mark, which the test takes from BotPlayer.
        const auto seat = std::dynamic_pointer_cast<BotPlayer>(g.ports().bot_factory(1, 2, 3, 1));
        ASSERT_TRUE(seat);
        EXPECT_EQ(seat->think_budget_usec, c.budget);
        EXPECT_EQ(seat->mobile, c.mobile) << "a mobile bot forecasts on the smaller budget too";
        EXPECT_EQ(seat->index, 1);
        EXPECT_EQ(seat->level, 2);
    }
}

}  // namespace
}  // namespace qel
