/*
 * Checks the rules that settle when and where a map's event strikes, which seat owns the struck
 * turn, and how throws and targets are worked out. A strike's randomness comes from a generator
 * made from a seed and a turn number, so a forecast can be compared with a strike recomputed on
 * the spot. That works as long as the draws keep their order: strike_x first, then smoke_rain on
 * the same generator. The turn order is passed in as a plain TurnOrderView, so no match has to
 * run.
 */
#include <gtest/gtest.h>

#include "world/MapEventRules.h"

namespace qel {
namespace {

// Starts with nobody dead and nobody in a team (-1), both lists sized to the seat count. Tests
// then overwrite the fields their case needs. The current seat is not checked against the seat
// count, which lets a test pass one that is out of range.
TurnOrderView order(int seats, int turn, int cur) {
    TurnOrderView o;
    o.turn_number = turn;
    o.current_seat = cur;
    o.dead.assign(static_cast<size_t>(seats), false);
    o.teams.assign(static_cast<size_t>(seats), -1);
    return o;
}

TEST(MapEventRules, TableKnowsTheArenasAndNothingElse) {
    ASSERT_TRUE(MapEventRules::entry_for("Redur'o Dudizera"));
    EXPECT_EQ(MapEventRules::entry_for("Redur'o Dudizera")->every, 5);
    EXPECT_TRUE(MapEventRules::entry_for("Ashen Shrines")->from_sky);
    EXPECT_FALSE(MapEventRules::entry_for("Arcane Crystals")->from_sky);
    EXPECT_FALSE(MapEventRules::entry_for("Grassy Hills"));
    EXPECT_FALSE(MapEventRules::entry_for(""));
}

TEST(MapEventRules, StartTurnRules) {
    // A negative first argument means ten rounds of turns: 10 * 2 seats = 20. Zero seats count as
    // one and give 10, while a start of 0 is taken as given. With the flag set, monkey starts at 0
    // but volcano keeps 10 * 3 = 30.
    EXPECT_EQ(MapEventRules::start_turn(-1, false, "volcano", 2), 20);
    EXPECT_EQ(MapEventRules::start_turn(-1, false, "volcano", 0), 10);
    EXPECT_EQ(MapEventRules::start_turn(0, false, "volcano", 2), 0);
    EXPECT_EQ(MapEventRules::start_turn(-1, true, "monkey", 3), 0);
    EXPECT_EQ(MapEventRules::start_turn(-1, true, "volcano", 3), 30);
    EXPECT_EQ(MapEventRules::start_turn(-5, false, "comet", 2), 20);  // below 0 keeps the own start
}

TEST(MapEventRules, RoundsLeftCountsDownToTheStart) {
    // The turns still to go are divided by the seats and rounded up: at turn 1, 19 / 2 = 9.5 gives
    // 10. From the start turn on the result stays at 0 instead of going negative.
    const struct { int turn; int left; } cases[] = {{0, 10}, {1, 10}, {2, 9}, {18, 1}, {19, 1}, {20, 0}, {21, 0}, {500, 0}};
    for (const auto& c : cases) EXPECT_EQ(MapEventRules::rounds_left(20, c.turn, 2), c.left) << c.turn;
    EXPECT_DOUBLE_EQ(MapEventRules::progress(20, 10), 0.5);
    EXPECT_DOUBLE_EQ(MapEventRules::progress(20, 40), 1.0);
    // A start at turn 0 counts as fully reached, although 3 / 0 has no value.
    EXPECT_DOUBLE_EQ(MapEventRules::progress(0, 3), 1.0);
}

TEST(MapEventRules, FirstRoundStrikesExactlyAtAnEdgeAndTheBandWidens) {
    for (int64_t seed : {1, 7, 12345, -9}) {
        // With start 20 and two seats, turns 20 and 21 form round 0, so the band has no width yet.
        for (int t = 20; t < 22; ++t) {
            Pcg32 g = MapEventRules::turn_generator(seed, t);
            const double x = MapEventRules::strike_x(g, 1920, t, 20, 2);
            EXPECT_TRUE(x == 128.0 || x == 1920.0 - 128.0) << seed << " " << t << " " << x;
        }
        for (int t = 22; t < 60; ++t) {
            Pcg32 g = MapEventRules::turn_generator(seed, t);
            const double x = MapEventRules::strike_x(g, 1920, t, 20, 2);
            // A full round widens the band by 128 px on both sides: turn 22 allows 128..256 or
            // 1664..1792. From turn 34, after seven rounds, the two bands overlap (1024 against
            // 896) and the outer limits alone still bind.
            const int rounds = (t - 20) / 2;
            EXPECT_GE(x, 128.0);
            EXPECT_LE(x, 1792.0);
            EXPECT_TRUE(x <= 128.0 + 128.0 * rounds || x >= 1792.0 - 128.0 * rounds) << x;
        }
    }
}

TEST(MapEventRules, NarrowArenaAlwaysStrikesAt128) {
    // At width 256 both edges fall on 128. At 200 the right edge would be 72, left of the left
    // one, so the result has to settle on 128.
    for (int width : {256, 200, 10}) {
        for (int t = 0; t < 40; ++t) {
            Pcg32 g = MapEventRules::turn_generator(3, t);
            EXPECT_EQ(MapEventRules::strike_x(g, width, t, 0, 2), 128.0) << width << " " << t;
        }
    }
}

TEST(MapEventRules, TurnGeneratorIsTheTurnsOwn) {
    Pcg32 a = MapEventRules::turn_generator(99, 30);
    Pcg32 b = MapEventRules::turn_generator(99, 30);
    Pcg32 c = MapEventRules::turn_generator(99, 31);
    const uint32_t da = a.next_u32();
    EXPECT_EQ(da, b.next_u32());
    EXPECT_NE(da, c.next_u32());
}

TEST(MapEventRules, SmokeRainMarksStandInFlightOrderWithinTheArena) {
    for (int t = 0; t < 50; ++t) {
        Pcg32 g = MapEventRules::turn_generator(5, t);
        const double x = MapEventRules::strike_x(g, 1200, t, 0, 2);
        // The plan goes on drawing from g where strike_x stopped, so the two calls must keep this
        // order.
        const SmokeRainPlan p = MapEventRules::smoke_rain(g, x, 1200);
        ASSERT_EQ(p.marks.size(), 3u);
        for (double m : p.marks) {
            EXPECT_GE(m, 64.0);
            EXPECT_LE(m, 1136.0);
        }
        if (p.dir > 0) EXPECT_TRUE(p.marks[0] <= p.marks[1] && p.marks[1] <= p.marks[2]);
        else EXPECT_TRUE(p.marks[0] >= p.marks[1] && p.marks[1] >= p.marks[2]);
    }
}

TEST(MapEventRules, ThrowSolveReachesOrRefuses) {
    EXPECT_FALSE(MapEventRules::throw_solve(0, 256).reaches());    // own column
    EXPECT_FALSE(MapEventRules::throw_solve(0, -800).reaches());
    EXPECT_FALSE(MapEventRules::throw_solve(16 * 10000, 0).reaches());  // beyond every speed up to 768
    EXPECT_FALSE(MapEventRules::throw_solve(-16 * 10000, 0).reaches());
    // Distances are in sixteenths of a pixel, so 16 * 100 is 100 px. The same throw to the left
    // must differ in the sign of vx alone.
    const ThrowSolution right = MapEventRules::throw_solve(16 * 100, 0);
    EXPECT_EQ(right.v, 80);  // the first speed that reaches 100 px on the level
    EXPECT_GT(right.vx, 0);
    EXPECT_LT(right.vy, 0);  // upward
    const ThrowSolution left = MapEventRules::throw_solve(-16 * 100, 0);
    EXPECT_EQ(left.vx, -right.vx);
    EXPECT_EQ(left.vy, right.vy);
    EXPECT_EQ(left.v, right.v);
    // The target is 20 px across and 256 / 16 = 16 px down. Rounding to whole components must not
    // make the throw faster than v, hence the bound of 64 * 64.
    const ThrowSolution near = MapEventRules::throw_solve(16 * 20, 256);
    EXPECT_EQ(near.v, 64);
    EXPECT_LE(near.vx * near.vx + near.vy * near.vy, 64 * 64);
}

TEST(MapEventRules, ForecastListsAtMostSeatCountStrikesAndNeverTheCurrentTurn) {
    const MapEventEntry comet = *MapEventRules::entry_for("Zovud Odova");
    for (int seats = 1; seats <= 6; ++seats) {
        const TurnOrderView o = order(seats, 40, 0);
        // The forecast covers one round after the current turn. With three seats on turn 40 it
        // gives turn 41 to seat 1, 42 to seat 2 and 43 to seat 0.
        const auto list = MapEventRules::next_strikes(o, comet, 11, 0, 1920);
        EXPECT_EQ(static_cast<int>(list.size()), seats);
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].turn, 41 + static_cast<int>(i));
            EXPECT_EQ(list[i].player, static_cast<int>((i + 1) % static_cast<size_t>(seats)));
            Pcg32 g = MapEventRules::turn_generator(11, list[i].turn);
            EXPECT_EQ(list[i].x, MapEventRules::strike_x(g, 1920, list[i].turn, 0, seats));
        }
    }
    TurnOrderView none = order(0, 0, 0);
    EXPECT_TRUE(MapEventRules::next_strikes(none, comet, 1, 0, 1920).empty());
    TurnOrderView outside = order(2, 0, 5);
    EXPECT_TRUE(MapEventRules::next_strikes(outside, comet, 1, 0, 1920).empty());
}

TEST(MapEventRules, VolcanoTurnsAreOwnedByTheirSeatAndSkippedNumbersBringNothing) {
    const MapEventEntry volcano = *MapEventRules::entry_for("Redur'o Dudizera");
    // Two seats, default start: walk the turn order and collect the forecast strikes.
    std::vector<std::pair<int, int>> seen;
    int cur = 0;
    for (int t = 0; t < 31; ++t) {
        const auto list = MapEventRules::next_strikes(order(2, t, cur), volcano, 4, 20, 1920);
        // A forecast can show the same strike from several turns, such as turn 20 from both 18 and
        // 19. Taking it when it is the very next turn records it once.
        if (!list.empty() && list.front().turn == t + 1) seen.push_back({list.front().turn, list.front().player});
        cur = (cur + 1) % 2;
    }
    const std::vector<std::pair<int, int>> want = {{20, 0}, {25, 1}, {30, 0}};
    EXPECT_EQ(seen, want);
    // Three seats, seat 1 dead: turn 5 is consumed by the skip and strikes nowhere.
    TurnOrderView o = order(3, 4, 0);
    o.dead[1] = true;
    // After the skipped turn 5, seat 2 has turn 6 and seat 0 turn 7, and neither is a multiple of
    // 5.
    EXPECT_TRUE(MapEventRules::next_strikes(o, volcano, 4, 0, 1920).empty());
    o.turn_number = 3;
    o.current_seat = 2;  // next: seat 0 on turn 4, then seat 2 on turn 6
    EXPECT_TRUE(MapEventRules::next_strikes(o, volcano, 4, 0, 1920).empty());
}

TEST(MapEventRules, TeamForecastMirrorsTheHandOver) {
    const MapEventEntry comet = *MapEventRules::entry_for("Zovud Odova");
    TurnOrderView o = order(4, 10, 0);
    o.team_mode = true;
    o.teams = {0, 0, 1, 1};
    // The search for a side's next player begins after its last one and wraps round, so seat 3 is
    // tried last. Seats of the other side cost no turn number, but dead seat 2 does: 10 + 1 + 1 =
    // 12.
    o.last_of_side[0] = 0;
    o.last_of_side[1] = 3;
    o.dead[2] = true;
    // From seat 0: team 1 from seat 3 → 0 (team 0, skipped), 1 (team 0), 2 dead (+1), 3 → seat 3 on turn 12.
    const auto list = MapEventRules::next_strikes(o, comet, 2, 0, 1920);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].turn, 12);
    EXPECT_EQ(list[0].player, 3);
}

TEST(MapEventRules, SmokeForecastCarriesTheFlocksDirection) {
    const MapEventEntry smoke = *MapEventRules::entry_for("Ashen Shrines");
    const auto list = MapEventRules::next_strikes(order(3, 0, 0), smoke, 21, 0, 1500);
    ASSERT_EQ(list.size(), 3u);
    for (const StrikeForecast& s : list) {
        Pcg32 g = MapEventRules::turn_generator(21, s.turn);
        const double x = MapEventRules::strike_x(g, 1500, s.turn, 0, 3);
        EXPECT_EQ(s.x, x);
        EXPECT_EQ(s.dir, MapEventRules::smoke_rain(g, x, 1500).dir);
    }
}

TEST(MapEventRules, ArrowTargetOrder) {
    Pcg32 g = MapEventRules::turn_generator(1, 1);
    const EventPoint me{500, 300};
    // After twenty rounds the wendrel, unless sheltered (no feet given).
    EventPoint t = MapEventRules::arrow_target(41, 2, me, {{10, 10}}, 400, 600, g, 1000);
    EXPECT_DOUBLE_EQ(t.x, 500.0);
    // Twenty rounds of two seats are 40 turns, so turn 40 still aims at the imp and 41 is the
    // first past the limit.
    t = MapEventRules::arrow_target(40, 2, me, {{10, 10}}, 400, 600, g, 1000);
    EXPECT_DOUBLE_EQ(t.x, 10.0);
    t = MapEventRules::arrow_target(41, 2, std::nullopt, {{10, 10}}, 400, 600, g, 1000);
    EXPECT_DOUBLE_EQ(t.x, 10.0);
    // Equal distances: the first in list order stays.
    t = MapEventRules::arrow_target(0, 2, me, {{300, 600}, {500, 600}, {450, 650}}, 400, 600, g, 1000);
    // The first two points lie 100 px either side of 400. The third is 50 px off sideways but
    // lower, and does not win.
    EXPECT_DOUBLE_EQ(t.x, 300.0);
    // No imp: a drawn point inside the band.
    for (int i = 0; i < 20; ++i) {
        // The x range ends before 1000 - 128 = 872, and the y range before the 600 passed in.
        t = MapEventRules::arrow_target(0, 2, me, {}, 400, 600, g, 1000);
        EXPECT_GE(t.x, 128.0);
        EXPECT_LT(t.x, 872.0);
        EXPECT_GE(t.y, 128.0);
        EXPECT_LT(t.y, 600.0);
    }
}

}  // namespace
}  // namespace qel
