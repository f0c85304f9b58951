/*
 * Judges achievement rules on hand-built match facts, logs and awards, with no running match. A
 * table of cases prepares a Judged fixture, makes one rule the whole catalogue, evaluates it and
 * looks at one seat's row. The other tests pin the exact shape of the rows and drive the log
 * directly: its seat bounds, its hit records and its bests per turn. The catalogue is set through
 * a static call and outlives the test that set it, so the tests that fill it empty it again at
 * their end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/Loadout.h"
#include "core/Spell.h"
#include "progression/AchievementsLog.h"
#include "progression/Awards.h"

namespace qel {
namespace {

using nlohmann::json;

// Holds the three inputs of Achievements::evaluate. Facts and log each keep their own seat and
// team data, so the helpers below write both to keep them in agreement.
struct Judged {
    MatchFacts facts;
    Achievements::Log log;
    Awards awards;

    // Seats are named p0, p1 and so on, and holds() finds a seat's row by that name.
    explicit Judged(int seats) {
        for (int s = 0; s < seats; ++s) {
            MatchFacts::Seat seat;
            seat.user = "p" + std::to_string(s);
            seat.hp = 100;
            facts.seats.push_back(seat);
        }
        // Has to be set before a case records something, because the log ignores seats outside its
        // count.
        log.seat_count = seats;
        awards.setup(seats);
    }
    void teams(std::vector<int> t) {
        // The list has one entry per seat: {0, 1, 0, 1} puts seats 0 and 2 against seats 1 and 3.
        // Facts and log get the same list, since evaluate reads both objects.
        facts.team_mode = log.team_mode = true;
        facts.teams = log.teams = std::move(t);
    }
    // A hit on the victim by the seat, then the victim's death in that seat's turn.
    void kill(int victim, int by, json details = json::object(), const std::string& name = "Fireball", int spell = 12,
              int amount = 50, bool wet = false) {
        // Details travel by several routes: ach_spell, from_behind and gas become tags of the
        // spell record, minion and auto become arguments of hit(), and the whole object is also
        // handed to hit() as extra fields.
        Spell record;
        record.spell_id = spell;
        record.spell_name = name;
        if (details.contains("ach_spell")) record.tags["ach_spell"] = details["ach_spell"].get<int64_t>();
        // Only the presence of the key counts here and for gas, so {"from_behind", false} would
        // still set the tag.
        if (details.contains("from_behind")) record.tags["from_behind"] = 1;
        if (details.contains("gas")) record.tags["gas"] = 1;
        log.hit(victim, by, &record, 100.0, details.value("minion", false), details.value("auto", false), amount,
                details);
        // A negative log.turn is recorded as turn 0. Cases start no turn of their own, so two
        // kills in one case land in the same turn, which the touch case relies on.
        log.died(victim, by, log.turn < 0 ? 0 : log.turn, 900.0, wet);
        // The log does not update the facts, so the death is written there by hand. The victim
        // must be a valid seat, as the index is not checked.
        facts.seats[static_cast<size_t>(victim)].dead = true;
        facts.seats[static_cast<size_t>(victim)].hp = 0;
    }
    json rows(const json& entry, int winner) {
        // Works on a copy and fills in the fields that the case table leaves out, so a case names
        // just its rule and the rule's parameters.
        json e = entry;
        e["id"] = 500;
        e["name"] = "x";
        e["points"] = 1;
        e["by"] = "game";
        // Replaces the whole catalogue with this one entry, so a non-empty earned list can only
        // come from the rule under test.
        Achievements::set_catalogue({e});
        return Achievements::evaluate(facts, log, awards, winner);
    }
    // True when the seat's row lists something as earned. A seat without a row reads as a rule
    // that does not hold.
    bool holds(const json& entry, int winner, int seat) {
        const json r = rows(entry, winner);
        for (const json& row : r)
            if (row["user"] == "p" + std::to_string(seat)) return !row["earned"].empty();
        return false;
    }
};

// One line of the table: the rule entry, the size of the match, who won, which seat is judged and
// what happened before.
struct Case {
    const char* what;
    json entry;
    int seats;
    // A seat number, or -1 for a draw. In team mode the winner's teammates count as winners too.
    int winner;
    int seat;
    // Runs on a fresh fixture after the seats exist and before the rule is judged.
    std::function<void(Judged&)> setup;
    bool expected;
};

// Many cases sit next to a twin that differs in one fact, so a wrong condition in a rule shows up
// as one named failure.
TEST(AchievementJudging, RulesHoldingAndNot) {
    const auto none = [](Judged&) {};
    // Several limits are pinned from both sides. For space a height of -961.0 holds and -960.0
    // does not; for paper_bag a last hit of 10 holds and 11 does not.
    const std::vector<Case> cases = {
        // A draw: only rules that need no win.
        {"draw panoramic", {{"rule", "panoramic"}}, 2, -1, 0, none, false},
        {"draw critical",
         {{"rule", "critical"}, {"goal", 100}},
         2,
         -1,
         0,
         [](Judged& j) {
             // One cast deals 120 to seat 1, over the goal of 100, and the turn is then closed.
             // The rule holds although the winner is -1.
             j.awards.cast_applied();
             j.awards.damage(0, 120, 1, true, false, false, false, false);
             j.awards.end_turn(0);
         },
         true},
        {"draw space", {{"rule", "space"}}, 2, -1, 1, [](Judged& j) { j.log.height(1, -961.0); }, true},
        {"not quite space", {{"rule", "space"}}, 2, 1, 1, [](Judged& j) { j.log.height(1, -960.0); }, false},
        {"draw killed by",
         {{"rule", "backstabber"}},
         2,
         -1,
         0,
         [](Judged& j) {
             // Needs both the spell number 195 and the from_behind tag; the next case drops the
             // tag and the rule fails.
             j.kill(1, 0, {{"ach_spell", 195}, {"from_behind", true}}, "Backstab", 195);
         },
         true},
        {"backstab not from behind",
         {{"rule", "backstabber"}},
         2,
         0,
         0,
         [](Judged& j) {
             j.kill(1, 0, {{"ach_spell", 195}}, "Backstab", 195);
         },
         false},
        // A match without deaths.
        {"no deaths paper_bag", {{"rule", "paper_bag"}}, 2, 0, 0, none, false},
        {"no deaths cursed_earth", {{"rule", "cursed_earth"}}, 2, 0, 0, none, false},
        {"no deaths fishies", {{"rule", "fishies"}}, 2, 0, 0, none, false},
        {"no deaths team_worker", {{"rule", "team_worker"}}, 2, 0, 0, none, false},
        {"no deaths touch", {{"rule", "touch"}, {"goal", 0}}, 2, 0, 0, none, false},
        {"paper_bag",
         {{"rule", "paper_bag"}},
         2,
         0,
         0,
         [](Judged& j) { j.kill(1, 0, json::object(), "Spark", 1, 10); },
         true},
        {"paper_bag too hard",
         {{"rule", "paper_bag"}},
         2,
         0,
         0,
         [](Judged& j) { j.kill(1, 0, json::object(), "Spark", 1, 11); },
         false},
        {"fishies",
         {{"rule", "fishies"}},
         2,
         0,
         0,
         [](Judged& j) { j.kill(1, 0, json::object(), "Spark", 1, 30, true); },
         true},
        {"cursed_earth",
         {{"rule", "cursed_earth"}},
         2,
         0,
         0,
         [](Judged& j) {
             // The auto detail is all that differs from kill()'s defaults, so the rule has to find
             // it in the recorded hit.
             j.kill(1, 0, {{"auto", true}});
         },
         true},
        {"touch two in the last turn",
         {{"rule", "touch"}, {"goal", 2}},
         3,
         0,
         0,
         [](Judged& j) {
             // Two victims in the same turn meet the goal of 2 exactly.
             j.kill(1, 0);
             j.kill(2, 0);
         },
         true},
        // Team mode.
        {"teammate's kill wins",
         {{"rule", "panoramic"}},
         4,
         2,
         0,
         [](Judged& j) {
             // Seat 2 is the winner and seat 0 shares its team, so seat 0 is judged as having won
             // without doing anything itself.
             j.teams({0, 1, 0, 1});
         },
         true},
        {"other team lost",
         {{"rule", "panoramic"}},
         4,
         2,
         1,
         [](Judged& j) {
             j.teams({0, 1, 0, 1});
         },
         false},
        {"team_clean",
         {{"rule", "team_clean"}},
         4,
         2,
         0,
         [](Judged& j) {
             j.teams({0, 1, 0, 1});
         },
         true},
        {"team_clean with a resigned teammate",
         {{"rule", "team_clean"}},
         4,
         2,
         0,
         [](Judged& j) {
             j.teams({0, 1, 0, 1});
             // Seat 2 is also the declared winner: the team still wins, but one resigned member is
             // enough to lose the rule.
             j.facts.seats[2].resigned = true;
         },
         false},
        {"team_clean outside team mode", {{"rule", "team_clean"}}, 2, 0, 0, none, false},
        {"team_worker",
         {{"rule", "team_worker"}},
         4,
         0,
         0,
         [](Judged& j) {
             j.teams({0, 1, 0, 1});
             // The kill belongs to seat 2's minion while seat 0 is judged, so the rule credits a
             // teammate's work.
             j.kill(1, 2, {{"minion", true}});
         },
         true},
        {"killed-by needs an enemy victim",
         {{"rule", "choked_out"}},
         4,
         0,
         0,
         [](Judged& j) {
             j.teams({0, 1, 0, 1});
             // Seat 2 is on seat 0's own team, so the gas kill does not count. The next case
             // changes only the victim, to seat 3 of the other team, and holds.
             j.kill(2, 0, {{"gas", true}}, "Choking Gas", 198);
         },
         false},
        {"choked_out",
         {{"rule", "choked_out"}},
         4,
         0,
         0,
         [](Judged& j) {
             j.teams({0, 1, 0, 1});
             j.kill(3, 0, {{"gas", true}}, "Choking Gas", 198);
         },
         true},
        {"icarus lost all the same",
         {{"rule", "icarus"}},
         2,
         1,
         0,
         [](Judged& j) { j.kill(1, 0, json::object(), "Vine Whip", 86); },
         true},
        {"sniper",
         {{"rule", "sniper"}},
         2,
         0,
         0,
         [](Judged& j) {
             // kill() passes the same fixed numbers to hit() and died() each time, so this case
             // and the next are told apart by the terrain width alone.
             j.facts.terrain_width = 1200;
             j.kill(1, 0, json::object(), "Fire Ball");
         },
         true},
        {"sniper too close",
         {{"rule", "sniper"}},
         2,
         0,
         0,
         [](Judged& j) {
             // The identical kill fails on a terrain of 3000, so the shot is measured against the
             // width and not against a fixed distance.
             j.facts.terrain_width = 3000;
             j.kill(1, 0, json::object(), "Fire Ball");
         },
         false},
        {"sniper by a minion",
         {{"rule", "sniper"}},
         2,
         0,
         0,
         [](Judged& j) {
             j.facts.terrain_width = 1200;
             // Same width and spell as the case that holds; the minion flag alone rules the kill
             // out.
             j.kill(1, 0, {{"minion", true}}, "Fire Ball");
         },
         false},
        {"drop_shot",
         {{"rule", "drop_shot"}},
         2,
         0,
         0,
         [](Judged& j) {
             // Both rise and drop must be in the hit record. They reach it as extra fields, and
             // the next case leaves out rise and fails.
             j.kill(1, 0, {{"rise", 96}, {"drop", 120}}, "Long Arrow", 60);
         },
         true},
        {"drop_shot without a peak",
         {{"rule", "drop_shot"}},
         2,
         0,
         0,
         [](Judged& j) {
             j.kill(1, 0, {{"drop", 120}}, "Long Arrow", 60);
         },
         false},
        {"blade_master",
         {{"rule", "blade_master"}},
         2,
         0,
         0,
         [](Judged& j) {
             // The two state values go in only as extra fields, while minion is also passed to
             // hit() as an argument.
             j.kill(1, 0, {{"state", 9}, {"mount_state", 17}, {"minion", true}});
         },
         true},
        {"flesh_wound", {{"rule", "flesh_wound"}}, 2, 0, 0, [](Judged& j) { j.facts.seats[0].hp = 1; }, true},
        {"flag jar", {{"rule", "jar"}}, 2, -1, 0, [](Judged& j) { j.log.jar_destroyed(1, 0); }, true},
        {"own jar", {{"rule", "jar"}}, 2, 0, 0, [](Judged& j) { j.log.jar_destroyed(0, 0); }, false},
        {"subversion",
         {{"rule", "subversion"}},
         2,
         0,
         0,
         [](Judged& j) {
             // Both kinds, 9 and 17, have to be raised; the next case raises just 9 and fails.
             j.log.raised_kind(0, 9, false);
             j.log.raised_kind(0, 17, false);
         },
         true},
        {"half a subversion",
         {{"rule", "subversion"}},
         2,
         0,
         0,
         [](Judged& j) { j.log.raised_kind(0, 9, false); },
         false},
        {"last_moment", {{"rule", "last_moment"}}, 2, 0, 0, [](Judged& j) { j.facts.turn_number = 119; }, true},
        {"a round early", {{"rule", "last_moment"}}, 2, 0, 0, [](Judged& j) { j.facts.turn_number = 117; }, false},
        {"full_book",
         {{"rule", "full_book"}, {"book", 1}},
         2,
         0,
         0,
         [](Judged& j) {
             // Adds the 12 ids from first_id(1) to first_id(1) + 11 in falling order, so the rule
             // may not depend on the order of the book.
             for (int k = 11; k >= 0; --k) j.facts.seats[0].book.push_back(Loadout::first_id(1) + k);
         },
         true},
        {"a book short",
         {{"rule", "any_full_book"}},
         2,
         0,
         0,
         [](Judged& j) {
             // Starts at 1 and so leaves out first_id(1) itself: 11 of the 12 spells are not a
             // full book.
             for (int k = 1; k < 12; ++k) j.facts.seats[0].book.push_back(Loadout::first_id(1) + k);
         },
         false},
        {"minion_book",
         {{"rule", "minion_book"}, {"goal", 2}},
         2,
         0,
         0,
         [](Judged& j) {
             // Of the three spells in the book, 23 and 6 are summons, which meets the goal of 2;
             // 40 does not count.
             j.facts.summon_ids = {6, 23};
             j.facts.seats[0].book = {23, 6, 40};
         },
         true},
        {"no_towers",
         {{"rule", "no_towers"}},
         2,
         0,
         0,
         [](Judged& j) {
             Spell tower;
             // The record has no name, so the rule must know the tower by its id. One such cast
             // spoils it even for the winner.
             tower.spell_id = 31;
             j.log.cast(0, tower);
         },
         false},
        {"crazy",
         {{"rule", "crazy"}},
         2,
         0,
         0,
         [](Judged& j) {
             Spell bomb;
             bomb.spell_id = 14;
             bomb.spell_name = "Fire Bomb";
             j.log.cast(0, bomb);
         },
         true},
        {"indirect",
         {{"rule", "indirect"}},
         2,
         0,
         0,
         [](Judged& j) {
             // The same cast that earns crazy in the case above breaks indirect here.
             Spell bomb;
             bomb.spell_id = 14;
             bomb.spell_name = "Fire Bomb";
             j.log.cast(0, bomb);
         },
         false},
        {"monkeys on a monkey map",
         {{"rule", "monkeys"}},
         2,
         -1,
         1,
         [](Judged& j) {
             // Sets the zombie flag, the map name and a monkey death credited to seat 1. The match
             // is a draw, so no win is needed.
             j.facts.zombie_monkeys = true;
             j.facts.map = "Mossy Hollow";
             j.awards.monkey_died(1);
         },
         true},
        {"unknown rule", {{"rule", "fly_to_the_moon"}}, 2, 0, 0, none, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own fixture, so tallies cannot leak from one to the next.
        Judged j(c.seats);
        c.setup(j);
        EXPECT_EQ(j.holds(c.entry, c.winner, c.seat), c.expected) << c.what;
    }
    // Leaves no rule behind for tests that run later in the same process.
    Achievements::set_catalogue({});
}

TEST(AchievementJudging, RowsAndBestValues) {
    Judged j(3);
    j.facts.seats[1].user = "";  // no roster name: left out
    // Unsorted and with 7 twice on purpose: the row must show [3, 7, 40], sorted and without
    // repeats.
    j.facts.seats[0].book = {40, 7, 7, 3};
    j.awards.damage(0, 30, 0, true, false, false, false, false);  // only self-damage
    // One short of the goal of 3, so the value appears under best while the achievement is not
    // earned.
    j.log.best(2, "quake", 2);
    // Only entry 1 has both a goal and "by": "game", so it alone appears under best, keyed by its
    // id as a string. Entry 3 lacks "by" and stays out of the rows, although seat 2 wins.
    Achievements::set_catalogue(
        {{{"id", 1}, {"name", "Q"}, {"points", 1}, {"by", "game"}, {"rule", "quake"}, {"goal", 3}},
         {{"id", 2}, {"name", "W"}, {"points", 1}, {"by", "game"}, {"rule", "panoramic"}},
         {{"id", 3}, {"name", "Prof"}, {"points", 1}, {"rule", "wins"}, {"goal", 1}}});
    const json rows = Achievements::evaluate(j.facts, j.log, j.awards, 2);
    const json expected = json::parse(R"([
        {"user": "p0", "won": false, "damage": 0, "book": [3, 7, 40], "earned": [], "best": {"1": 0}},
        {"user": "p2", "won": true, "damage": 0, "book": [], "earned": [2], "best": {"1": 2}}
    ])");
    // Compares the whole array, so an extra field, an extra row or a change in row order fails
    // too.
    EXPECT_EQ(rows, expected);
    Achievements::set_catalogue({});
}

TEST(AchievementTally, SeatsOutsideTheMatchAreIgnored) {
    Achievements::Log log;
    log.seat_count = 2;
    Spell s;
    s.spell_id = 5;
    // With two seats the valid numbers are 0 and 1. The values tried are one below the range, the
    // first one past it and one far past it.
    for (int bad : {-1, 2, 7}) {
        log.cast(bad, s);
        log.hit(bad, 0, &s, 0.0, false, false, 10, json::object());
        log.hurt_minion(bad, 5);
        log.drained(bad, 5);
        log.height(bad, -5000.0);
        log.flag(bad, "jar");
        log.best(bad, "quake", 3);
        log.sank(bad, 1);
        log.died(bad, 0, 0, 0.0, false);
        log.jar_destroyed(0, bad);
    }
    // The seat is valid here but the amount is negative, which must not open an entry either.
    log.hurt_minion(1, -4);
    // The containers must be empty, not merely hold zeros: an entry created for a bad seat would
    // already fail.
    EXPECT_TRUE(log.casts.empty());
    EXPECT_TRUE(log.last_hit.empty());
    EXPECT_TRUE(log.minion_hurt.empty());
    EXPECT_TRUE(log.lich_drain.empty());
    EXPECT_TRUE(log.highest.empty());
    EXPECT_TRUE(log.flags.empty());
    EXPECT_TRUE(log.bests.empty());
    EXPECT_TRUE(log.turn_sank.empty());
    EXPECT_TRUE(log.deaths.empty());
}

TEST(AchievementTally, HitRecordsTakeTheRecordsTags) {
    Achievements::Log log;
    log.seat_count = 2;
    Spell gas;
    gas.spell_id = 900;
    gas.spell_name = "Choking Gas";
    // The tag wins over the spell's own id: the record must show 198, not 900.
    gas.tags["ach_spell"] = 198;
    gas.tags["gas"] = 1;
    // No from_behind tag is set, so the record says behind is false, while the extra field skimmed
    // is merged in beside the fixed ones.
    log.hit(1, 0, &gas, 320.0, false, true, 7, {{"skimmed", true}});
    const json& h = log.last_hit[1];
    EXPECT_EQ(h["spell"], 198);
    EXPECT_EQ(h["gas"], true);
    EXPECT_EQ(h["behind"], false);
    EXPECT_EQ(h["auto"], true);
    EXPECT_EQ(h["amount"], 7);
    EXPECT_EQ(h["skimmed"], true);
    // A hit without attacker, spell or details is still recorded. It replaces the earlier record,
    // with -1 for both spell and attacker.
    log.hit(1, -1, nullptr, 0.0, false, false, 3, nullptr);
    EXPECT_EQ(log.last_hit[1]["spell"], -1);
    EXPECT_EQ(log.last_hit[1]["by"], -1);
}

TEST(AchievementTally, TurnBestsOfSinkings) {
    Achievements::Log log;
    log.seat_count = 4;
    log.team_mode = true;
    log.teams = {0, 1, 0, 1};
    Spell flash, quake;
    flash.spell_id = Achievements::Log::ARCANE_FLASH;
    quake.spell_id = Achievements::Log::QUAKE;
    // Sinkings are collected while a turn is open and turned into bests when it ends, so the casts
    // and sinkings below must come before turn_end().
    log.turn_start(0, 0);
    log.cast(0, flash);
    log.cast(0, quake);
    log.sank(2, 0);  // a friend
    log.sank(1, 2);  // an enemy with two kinds of protection
    log.sank(0, 0);  // itself
    log.turn_end();
    // Three units sank in this turn, the friend and the caster among them, and multi_dunk is 3.
    // Just one of the three was an enemy, and quake is 1.
    EXPECT_EQ(log.best_of(0, "multi_dunk"), 3);
    EXPECT_EQ(log.best_of(0, "quake"), 1);
    EXPECT_TRUE(log.has_flag(0, "whiter"));
    // The same seat again: a separate turn, the bests keep the larger value.
    log.turn_start(0, 1);
    // Nothing sinks in this turn, so a plain overwrite would lower the quake best from 1.
    log.cast(0, quake);
    log.turn_end();
    EXPECT_EQ(log.best_of(0, "quake"), 1);
    EXPECT_EQ(log.bests[0].count("multi_dunk"), 1u);
    log.turn_end();  // a second close does nothing
    EXPECT_FALSE(log.turn_open());
}

}  // namespace
}  // namespace qel
