#include <gtest/gtest.h>

#include "progression/Awards.h"

namespace qel {
namespace {

// A plain hit of one seat's wendrel on another's.
void hit(Awards& a, int by, int amount, int target) { a.damage(by, amount, target, true, false, false, false, false); }

TEST(Awards, TwoSeatsNeverCruelOrHonourable) {
    Awards a;
    a.setup(2);
    a.start_turn({250, 100});
    EXPECT_EQ(a.weakest, -1);
    EXPECT_EQ(a.healthiest, -1);
    hit(a, 0, 80, 1);
    const std::vector<int> w = a.winners(false);
    EXPECT_EQ(w[Awards::MOST_CRUEL], -1);
    EXPECT_EQ(w[Awards::MOST_HONOURABLE], -1);
    EXPECT_EQ(a.cruel_damage[0], 0);
}

TEST(Awards, WeakestAndHealthiestAreStrict) {
    Awards a;
    a.setup(4);
    a.start_turn({200, 50, 200, 0});  // a tie for the most; seat 3 is dead
    EXPECT_EQ(a.healthiest, -1);
    EXPECT_EQ(a.weakest, 1);
    a.start_turn({100, 100, 250, 120});
    EXPECT_EQ(a.healthiest, 2);
    EXPECT_EQ(a.weakest, -1);
    // Damage to the healthiest counts as honourable, not for the seat itself.
    hit(a, 0, 30, 2);
    hit(a, 2, 30, 2);
    EXPECT_EQ(a.honor_damage[0], 30);
    EXPECT_EQ(a.honor_damage[2], 0);
}

TEST(Awards, TieAtTheTopGoesToTheLowerSeat) {
    Awards a;
    a.setup(3);
    hit(a, 1, 1200, 0);
    hit(a, 2, 1200, 0);
    EXPECT_EQ(a.winners(false)[Awards::MOST_DAMAGE], 1);
    hit(a, 2, 1, 0);
    EXPECT_EQ(a.winners(false)[Awards::MOST_DAMAGE], 2);
}

TEST(Awards, SelfDamageAndSelfKillCountDown) {
    Awards a;
    a.setup(3);
    a.cast_applied();
    hit(a, 0, 40, 0);
    a.end_turn(0);
    EXPECT_EQ(a.damage_dealt[0], -40);
    EXPECT_EQ(a.best_turn_damage[0], 40);  // the turn's damage counts self-damage too
    a.wendrel_died(0, 0);
    EXPECT_EQ(a.kills[0], -1);
    // Seat 1 makes Most Damage, so Most Useless is judged: the negative seat takes it.
    hit(a, 1, 1000, 2);
    const std::vector<int> w = a.winners(false);
    EXPECT_EQ(w[Awards::MOST_USELESS], 0);
    EXPECT_EQ(w[Awards::MOST_DAMAGE], 1);
}

TEST(Awards, NoDamageAwardMeansNoUselessOrResilient) {
    Awards a;
    a.setup(3);
    for (int i = 0; i < 6; ++i) hit(a, 0, 10, 1);
    std::vector<int> w = a.winners(false);
    EXPECT_EQ(w[Awards::MOST_RESILIENT], -1);
    EXPECT_EQ(w[Awards::MOST_USELESS], -1);
    a.cast_applied();
    hit(a, 0, 120, 1);
    a.end_turn(0);
    w = a.winners(false);
    EXPECT_EQ(w[Awards::MOST_POWERFUL], 0);
    EXPECT_EQ(w[Awards::MOST_RESILIENT], 1);
    // Seat 2 dealt nothing: the least, and the only one under 250 (seat 1 dealt 0 too: the lower seat).
    EXPECT_EQ(w[Awards::MOST_USELESS], 1);
}

TEST(Awards, UselessTakesPrecedenceOverItsOwnDamageAwards) {
    Awards a;
    a.setup(2);
    a.cast_applied();
    hit(a, 0, 150, 1);
    a.end_turn(0);
    hit(a, 1, 400, 1);  // seat 1 hurts only itself
    const std::vector<int> w = a.winners(false);
    // Seat 0 is Most Powerful; Most Useless goes to seat 1 (-400).
    EXPECT_EQ(w[Awards::MOST_POWERFUL], 0);
    EXPECT_EQ(w[Awards::MOST_USELESS], 1);

    Awards b;
    b.setup(2);
    b.cast_applied();
    hit(b, 0, 200, 1);
    b.end_turn(0);
    hit(b, 0, 300, 0);  // seat 0: -100 in all, the least, and also the most powerful cast
    const std::vector<int> v = b.winners(false);
    EXPECT_EQ(v[Awards::MOST_USELESS], 0);
    EXPECT_EQ(v[Awards::MOST_POWERFUL], -1);
}

TEST(Awards, CruelAndHonourableOnOneSeatCancel) {
    Awards a;
    a.setup(3);
    a.start_turn({250, 10, 100});
    hit(a, 2, 5, 0);
    hit(a, 2, 5, 1);
    std::vector<int> w = a.winners(false);
    EXPECT_EQ(w[Awards::MOST_CRUEL], -1);
    EXPECT_EQ(w[Awards::MOST_HONOURABLE], -1);
}

TEST(Awards, FeedingRules) {
    Awards a;
    a.setup(3);
    a.auto_fired = true;
    a.damage(0, 500, 1, true, false, true, true, true);
    EXPECT_EQ(a.damage_dealt[0], 0);
    EXPECT_EQ(a.turn_damage, 0);
    EXPECT_EQ(a.imp_damage[0], 0);
    EXPECT_EQ(a.hits_survived[1], 1);  // the target survived a hit all the same
    a.auto_fired = false;
    a.damage(0, 50, -1, true, true, false, false, false);  // a planted tree
    EXPECT_EQ(a.damage_dealt[0], 0);
    a.damage(0, 60, -1, true, false, true, true, true);  // an imp arrow from a dragon minion, on a minion
    EXPECT_EQ(a.damage_dealt[0], 60);
    EXPECT_EQ(a.imp_damage[0], 60);
    EXPECT_EQ(a.dragon_damage[0], 60);
    EXPECT_EQ(a.minion_damage[0], 60);
    a.blast_caught(1, 5);
    a.blast_caught(1, 6);
    EXPECT_EQ(a.hits_landed[1], 1);
    // Seats outside the match and amounts of nothing are ignored.
    for (int bad : {-1, 3, 99}) {
        a.damage(bad, 10, 0, true, false, false, false, false);
        a.healed(bad, 10);
        a.summoned(bad, 2);
        a.jumped(bad);
        a.stepped(bad, 3);
        a.sunk(bad);
        a.monkey_died(bad);
        a.wendrel_died(0, bad);
    }
    a.stepped(2, 0);
    a.stepped(2, -4);
    a.healed(2, -7);
    EXPECT_EQ(a.steps_walked[2], 0);
    EXPECT_EQ(a.healing_done[2], 0);
    EXPECT_EQ(a.kills[0], 0);
    EXPECT_EQ(a.damage_dealt[0], 60);
}

TEST(Awards, ZombieMonkeyKillerOnlyWithMonkeys) {
    Awards a;
    a.setup(2);
    a.monkey_died(1);
    EXPECT_EQ(a.winners(false)[Awards::ZOMBIE_MONKEY_KILLER], -1);
    EXPECT_EQ(a.winners(true)[Awards::ZOMBIE_MONKEY_KILLER], 1);
}

TEST(Awards, RowsAndStatistics) {
    Awards a;
    a.setup(3);
    for (int i = 0; i < 60; ++i) a.jumped(2);
    a.summoned(1, 2);
    a.summoned(1, 2);
    const std::vector<AwardRow> rows = a.rows(false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].index, 3);
    EXPECT_EQ(rows[0].title, "Most Minions");
    EXPECT_EQ(rows[0].seat, 1);
    EXPECT_EQ(rows[0].value, 4);
    EXPECT_EQ(rows[1].title, "Bounciest");
    EXPECT_EQ(rows[1].value, 60);
    EXPECT_EQ(a.stat("jumps"), (std::vector<int>{0, 0, 60}));
    EXPECT_TRUE(a.stat("nonsense").empty());
    EXPECT_EQ(a.stat_for(7, 2), a.stat_for(0, 2));
    EXPECT_EQ(a.stat_for(17, 2), 0);
    EXPECT_EQ(a.stat_for(-1, 2), 0);
}

}  // namespace
}  // namespace qel
