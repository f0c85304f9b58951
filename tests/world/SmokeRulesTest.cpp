/*
 * Builds small scenes by hand and asks the smoke rules who sees whom: through clouds, at night,
 * past a vanish, under a mark or by team. Turn counters are driven by calling turn_start for one
 * seat after another. The viewer and the bots' books keep state between calls, so their tests
 * begin with forget_all and then follow one sequence in which later answers depend on earlier
 * calls. The last test does the same with the fade of one unit.
 */
#include <gtest/gtest.h>

#include "world/SmokeRules.h"

namespace qel {
namespace {

// The seat doubles as the unit's id, so in scenes listing these in seat order units[1] belongs to
// seat 1.
SmokeUnit wendrel(int seat, double x, double y) {
    SmokeUnit u;
    u.id = seat;
    u.is_wendrel = true;
    u.owner_index = seat;
    u.position = {x, y};
    return u;
}

SmokeUnit minion(int id, int seat, int type, double x, double y) {
    SmokeUnit u;
    u.id = id;
    u.owner_index = seat;
    u.minion_type = type;
    u.position = {x, y};
    return u;
}

SmokeScene scene(int seats) {
    SmokeScene s;
    s.dead.assign(static_cast<size_t>(seats), false);
    s.teams.assign(static_cast<size_t>(seats), -1);
    return s;
}

SmokeCloud disc(double cx, double cy, double r) {
    // The border counts as inside. Centre and radius are captured by value because the predicate
    // outlives this call.
    return {SmokeRules::next_cloud_order(), [=](EventPoint p) { return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= r * r; }};
}

TEST(SmokeRules, Sides) {
    SmokeScene s = scene(3);
    EXPECT_EQ(SmokeRules::side_of(s, -1), -2);
    EXPECT_EQ(SmokeRules::side_of(s, 2), 2);
    s.team_mode = true;
    s.teams = {0, 1, -1};
    // Team 1 becomes side 101, clear of seat number 1; seat 2 has no team and stays side 2.
    EXPECT_EQ(SmokeRules::side_of(s, 1), 101);
    EXPECT_EQ(SmokeRules::side_of(s, 2), 2);
}

TEST(SmokeRules, MarkedUnitIsSeenByEverySideInSmokeVanishedAndAtNight) {
    SmokeScene s = scene(2);
    s.units = {wendrel(0, 0, 0), wendrel(1, 5000, 0)};
    // Unit 1 gets three reasons to be hidden: this cloud, a distance of 5000 at night and the
    // vanish below. One mark must override them all.
    s.clouds.push_back(disc(5000, 0, 50));
    s.night = true;
    s.units[1].vanish_turns = 2;
    EXPECT_TRUE(SmokeRules::hidden_from(s, &s.units[1], 0));
    SmokeRules::mark(s.units[1], 0, 2);
    EXPECT_FALSE(SmokeRules::hidden_from(s, &s.units[1], 0));
    EXPECT_FALSE(SmokeRules::hidden(s, s.units[1]));
    EXPECT_EQ(SmokeRules::view_factor(s, s.units[1], 0), 1.0);
}

TEST(SmokeRules, TeammatesSeeEachOthersHiddenUnitsFaded) {
    SmokeScene s = scene(3);
    s.team_mode = true;
    s.teams = {0, 0, 1};
    s.units = {wendrel(0, 0, 0), wendrel(1, 900, 0), wendrel(2, 1800, 0)};
    s.clouds.push_back(disc(900, 0, 40));
    const int side0 = SmokeRules::side_of(s, 0);
    EXPECT_DOUBLE_EQ(SmokeRules::view_factor(s, s.units[1], side0), 0.42);
    EXPECT_DOUBLE_EQ(SmokeRules::view_factor(s, s.units[1], SmokeRules::side_of(s, 2)), 0.0);
    EXPECT_DOUBLE_EQ(SmokeRules::view_factor(s, s.units[2], side0), 1.0);
}

TEST(SmokeRules, NightSightReachesExactly240) {
    SmokeScene s = scene(2);
    s.night = true;
    s.units = {wendrel(0, 0, 0), wendrel(1, 240, 0)};
    EXPECT_FALSE(SmokeRules::hidden_from(s, &s.units[1], 0));
    // 144 and 192 give 240 exactly (20736 + 36864 = 57600), so the extra 0.0001 alone puts the
    // unit out of sight.
    s.units[1].position = {144.0, 192.0001};  // just past 240
    EXPECT_TRUE(SmokeRules::hidden_from(s, &s.units[1], 0));
    s.night = false;
    EXPECT_FALSE(SmokeRules::hidden_from(s, &s.units[1], 0));
}

TEST(SmokeRules, DeadSeatsWendrelGivesNoNightSightItsMinionsDo) {
    SmokeScene s = scene(2);
    s.night = true;
    s.dead[0] = true;
    s.units = {wendrel(0, 0, 0), wendrel(1, 100, 0)};
    EXPECT_TRUE(SmokeRules::hidden_from(s, &s.units[1], 0));
    s.units.push_back(minion(7, 0, 3, 50, 0));
    EXPECT_FALSE(SmokeRules::hidden_from(s, &s.units[1], 0));
}

TEST(SmokeRules, SpectatorsAndOwnSideSeeEverything) {
    SmokeScene s = scene(2);
    s.night = true;
    s.units = {wendrel(0, 0, 0), wendrel(1, 3000, 0)};
    s.units[1].vanish_turns = 3;
    EXPECT_FALSE(SmokeRules::hidden_from(s, &s.units[1], SmokeRules::SEEN_ALL));
    EXPECT_FALSE(SmokeRules::hidden_from(s, &s.units[1], 1));
    EXPECT_FALSE(SmokeRules::hidden_from(s, nullptr, 0));
}

TEST(SmokeRules, VanishOfTwoEndsAtTheOwnersSecondTurnStartOrWhenHit) {
    std::vector<SmokeUnit> units = {wendrel(0, 0, 0), wendrel(1, 0, 0)};
    units[1].vanish_turns = 2;
    // The owner's turn start does the counting: seat 0's leaves 2, seat 1's makes it 1, which
    // still hides, and seat 1's next one ends it.
    SmokeRules::turn_start(units, 0);
    EXPECT_EQ(units[1].vanish_turns, 2);
    SmokeRules::turn_start(units, 1);
    EXPECT_TRUE(SmokeRules::vanished(units[1]));
    SmokeRules::turn_start(units, 0);
    SmokeRules::turn_start(units, 1);
    EXPECT_FALSE(SmokeRules::vanished(units[1]));
    units[1].vanish_turns = 2;
    SmokeRules::end_vanish(units[1]);
    EXPECT_FALSE(SmokeRules::vanished(units[1]));
}

TEST(SmokeRules, MarksCountDownOnTheMarkingSeatsTurnsAndAddAQuarter) {
    SmokeScene s = scene(2);
    s.units = {wendrel(0, 0, 0), wendrel(1, 0, 0)};
    SmokeRules::mark(s.units[1], 0, 2);
    // A quarter on top of 10 is 12.5, which comes out as 12. The marking seat's unit gets the
    // bonus; the marked unit itself and a null attacker stay at 10.
    EXPECT_EQ(SmokeRules::damage_with_mark(s, s.units[1], &s.units[0], 10), 12);
    EXPECT_EQ(SmokeRules::damage_with_mark(s, s.units[1], &s.units[1], 10), 10);
    EXPECT_EQ(SmokeRules::damage_with_mark(s, s.units[1], nullptr, 10), 10);
    SmokeRules::turn_start(s.units, 1);
    EXPECT_EQ(s.units[1].mark_turns, 2);
    SmokeRules::turn_start(s.units, 0);
    EXPECT_EQ(s.units[1].mark_turns, 1);
    SmokeRules::turn_start(s.units, 0);
    EXPECT_FALSE(s.units[1].marked);
}

TEST(SmokeRules, WispHidesUntilItStrikesAndIsRevealedUntilItsOwnersTurn) {
    SmokeScene s = scene(2);
    s.units = {wendrel(0, 0, 0), minion(9, 1, SmokeRules::WISP_STATE, 10, 0)};
    EXPECT_TRUE(SmokeRules::hidden_from(s, &s.units[1], 0));
    SmokeRules::struck(s.units[1]);
    EXPECT_FALSE(SmokeRules::hidden_from(s, &s.units[1], 0));
    SmokeRules::turn_start(s.units, 1);
    EXPECT_TRUE(SmokeRules::hidden_from(s, &s.units[1], 0));
}

TEST(SmokeRules, ViewerIsRememberedPerMatchSerial) {
    SmokeViewer::forget_all();
    SmokeScene s = scene(3);
    ViewerQuery q;
    q.match_serial = 1;
    q.bots = {true, false, true};
    q.current_seat = 0;  // a bot's turn: the first person's view
    // Seat 0 is a bot and no view is remembered yet, so the first seat with a person, 1, is taken.
    EXPECT_EQ(SmokeViewer::viewer_side(s, q), 1);
    q.bots = {false, false, true};
    q.current_seat = 0;
    EXPECT_EQ(SmokeViewer::viewer_side(s, q), 0);
    q.current_seat = 2;  // bot: keeps the last person's view
    EXPECT_EQ(SmokeViewer::viewer_side(s, q), 0);
    q.match_serial = 2;  // a new match inherits nothing
    q.bots = {true, true, false};
    EXPECT_EQ(SmokeViewer::viewer_side(s, q), 2);
    q.bots = {true, true, true};
    q.match_serial = 3;
    EXPECT_EQ(SmokeViewer::viewer_side(s, q), SmokeRules::SEEN_ALL);
    q.watching = true;
    EXPECT_EQ(SmokeViewer::viewer_side(s, q), SmokeRules::SEEN_ALL);
    q.watching = false;
    q.online = true;
    q.local_seat = 1;
    // Online the local seat decides, although q.bots still marks seat 1 as a bot; -1 means no seat
    // and sees all.
    EXPECT_EQ(SmokeViewer::viewer_side(s, q), 1);
    q.local_seat = -1;
    EXPECT_EQ(SmokeViewer::viewer_side(s, q), SmokeRules::SEEN_ALL);
}

TEST(SmokeRules, BotsBooksKeepTheLastSeenPlaceAndForgetOldMatches) {
    SmokeBooks::forget_all();
    SmokeScene s = scene(2);
    s.units = {wendrel(0, 0, 0), wendrel(1, 400, 0)};
    SmokeBooks::remember(5, s, {0});
    // The vanish hides the unit from seat 0, so the second remember must keep 400 although the
    // unit now stands at 900.
    s.units[1].vanish_turns = 1;
    s.units[1].position = {900, 0};
    SmokeBooks::remember(5, s, {0});
    const EventPoint seen = SmokeBooks::last_seen(5, 1, 0, {900, 0});
    EXPECT_DOUBLE_EQ(seen.x, 400.0);
    // Never seen: the true position.
    EXPECT_DOUBLE_EQ(SmokeBooks::last_seen(5, 42, 0, {7, 8}).x, 7.0);
    // The unit is still vanished when match 6 gets its book, so there is no sighting and the
    // passed position comes back. Match 5's entries are dropped at the same time.
    SmokeBooks::remember(6, s, {0});
    EXPECT_DOUBLE_EQ(SmokeBooks::last_seen(6, 1, 0, {900, 0}).x, 900.0);
    EXPECT_DOUBLE_EQ(SmokeBooks::last_seen(5, 1, 0, {900, 0}).x, 900.0);
}

}  // namespace
}  // namespace qel

#include "world/SmokeFade.h"

namespace qel {
namespace {

TEST(SmokeFade, RemembersTheBaseWhileDimmedAndTakesAnOutsideChange) {
    SmokeFade fade;
    int unit = 0;
    EXPECT_DOUBLE_EQ(fade.apply(&unit, 0.8, 1.0), 0.8);  // never dimmed, visible: left alone
    EXPECT_FALSE(fade.remembers(&unit));
    EXPECT_DOUBLE_EQ(fade.apply(&unit, 0.8, 0.42), 0.8 * 0.42);
    EXPECT_DOUBLE_EQ(fade.apply(&unit, 0.8 * 0.42, 0.0), 0.0);   // same base
    // The last value set was 0, so 0.0005 counts as unchanged and the base stays 0.8, giving
    // 0.336.
    EXPECT_DOUBLE_EQ(fade.apply(&unit, 0.0005, 0.42), 0.8 * 0.42);  // within 0.001 of what was set
    // 0.5 is far from the 0.336 set last, so it becomes the base; the next call finds its own 0.21
    // and hands back 0.5.
    EXPECT_DOUBLE_EQ(fade.apply(&unit, 0.5, 0.42), 0.5 * 0.42);  // changed elsewhere: new base
    EXPECT_DOUBLE_EQ(fade.apply(&unit, 0.21, 1.0), 0.5);         // back to the base and forgotten
    EXPECT_FALSE(fade.remembers(&unit));
}

}  // namespace
}  // namespace qel
