// The tally on a real headless match: the turn snapshot by unit identity
// and the tower record.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/NullPorts.h"
#include "core/Loadout.h"
#include "match/MatchCombat.h"
#include "match/MatchLobby.h"
#include "match/MatchRig.h"
#include "progression/AchievementsLog.h"
#include "progression/Awards.h"
#include "progression/MatchProgression.h"
#include "units/Player.h"

namespace qel {
namespace {

using nlohmann::json;

// A real match with a fixed seed on flat land. The tally is attached in the rig's setup callback,
// so it is already in place when start() opens the first turn.
struct TalliedMatch {
    test::MatchRig rig{json{{"sim_seed", 4}}, test::flat_land(960, 480, 400),
                       [](Game& g) { MatchProgression::attach(g); }};
    // Looks the log up in the ports on each call, so it finds the new log after a second attach.
    // The ports own the log: a reference kept across an attach would refer to the replaced one. It
    // must not be called before a log is attached.
    Achievements::Log& log() { return *std::dynamic_pointer_cast<Achievements::Log>(rig.game->ports().ach_log); }
};

TEST(AchievementTallyInMatch, AttachedAndFedByTheMatch) {
    TalliedMatch m;
    ASSERT_TRUE(m.rig.start());
    EXPECT_EQ(m.log().game, m.rig.game);
    ASSERT_NE(std::dynamic_pointer_cast<Awards>(m.rig.game->ports().awards), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Awards>(m.rig.game->ports().awards)->players, 2);
    // The first turn belongs to seat 0 and is open as soon as start() returns; the test opens none
    // itself.
    EXPECT_TRUE(m.log().turn_open());
    EXPECT_EQ(m.log().turn_player, 0);
    m.rig.tick(5);
    EXPECT_EQ(m.log().highest.size(), 2u);  // heights of both wendrels
}

// A second attach replaces the tally: one view, and the new log is the one fed.
TEST(AchievementTallyInMatch, AttachingAgainReplacesTheTally) {
    TalliedMatch m;
    ASSERT_TRUE(m.rig.start());
    Game& g = *m.rig.game;
    // Taken before the second attach. An unchanged count means the old view was removed, since two
    // views would each be fed the same events.
    const size_t views = g.events().view_count();
    MatchProgression::attach(g);
    EXPECT_EQ(g.events().view_count(), views);
    m.rig.tick(2);
    // log() now returns the replacement, so the two heights prove that the new log receives the
    // events.
    EXPECT_EQ(m.log().highest.size(), 2u);
}

// The results show after the verdict's tick is tallied: they read the
// damage of the killing tick itself.
TEST(AchievementTallyInMatch, TheResultsReadTheAwardsOfTheVerdictsTick) {
    TalliedMatch m;
    ASSERT_TRUE(m.rig.start());
    Game& g = *m.rig.game;
    // A value the awards would not give, so it tells "screen not shown yet" apart from a shown
    // damage of 0.
    int shown_damage = -1;
    // Replaces the win screen with a probe that reads seat 0's damage at the moment the screen
    // would open.
    change_ports(g, [&](MatchPorts& p) {
        p.show_win_screen = [&](Game& game, int) {
            shown_damage = std::dynamic_pointer_cast<Awards>(game.ports().awards)->damage_dealt[0];
        };
    });
    // Queues 120 damage by seat 0 to seat 1. It reaches the awards only when the events are
    // drained, so the results would read too little if they opened earlier.
    g._tally(TallyDamage{0, 120, 1, false, false, false, false, false, false});
    g.state().players[1]->hp = 0;
    // Ends the match at once, but the win screen has to wait until the queued tally is through.
    g.verdict().check(true);
    ASSERT_TRUE(g.state().game_over);
    EXPECT_EQ(shown_damage, -1) << "not before the tick is drained";
    g.drain_events();
    EXPECT_EQ(shown_damage, 120);
}

// The damage step's visibility answer reaches the hit record: a caster that
// has vanished is hidden from its target's side, a plain one is not.
TEST(AchievementTallyInMatch, AHitRecordsWhetherTheAttackerWasHiddenFromTheTarget) {
    for (const bool vanished : {false, true}) {
        SCOPED_TRACE(vanished ? "vanished caster" : "plain caster");
        // Filled in by the assembled() hook while the rig is built, and needed to reach the damage
        // step directly.
        std::shared_ptr<MatchCombat> services;
        // There is no attach call in this rig; the log is taken from the ports of the assembled
        // match.
        test::MatchRig rig{json{{"sim_seed", 4}}, test::flat_land(960, 480, 400), {}, test::assembled(&services)};
        ASSERT_TRUE(rig.start());
        Game& g = *rig.game;
        auto& log = *std::dynamic_pointer_cast<Achievements::Log>(g.ports().ach_log);
        auto* combat = dynamic_cast<GameCombat*>(&services->combat());
        ASSERT_NE(combat, nullptr);
        Player& caster = *g.state().players[0];
        Player& target = *g.state().players[1];
        // Must happen before the hit, because visibility is judged in the damage step and not when
        // the record is read.
        if (vanished) combat->smoke.set_vanish(UnitRef(&caster), 2);
        Spell blast;
        blast.spell_id = 12;
        blast.spell_name = "Blast";
        blast.damage_max = 40;
        blast.damage_min = 15;
        blast.splash_damage = true;
        blast.explosion_radius = 40.0;
        const int before = target.hp;
        // Calls the damage step itself, without a cast or a flight, so the vanish state is the
        // only difference between the two runs.
        combat->_apply_damage_to_entity(UnitRef(&target), Point2::of(target.position), 40.0, blast, {},
                                        UnitRef(&caster));
        // Stops here if the hit did nothing, as the record checked below would then not come from
        // this blast.
        ASSERT_LT(target.hp, before);
        // The hit is queued as an event, so the log has no record of it before the drain.
        g.drain_events();
        const json& h = log.last_hit[1];
        // Checked first because reading a missing key through a const json reference is undefined.
        ASSERT_TRUE(h.contains("hidden")) << h.dump();
        EXPECT_EQ(h["hidden"], vanished);
        EXPECT_EQ(h["by"], 0);
    }
}

TEST(AchievementTallyInMatch, AWendrelThatDiedLosesItsWholeStartHealth) {
    TalliedMatch m;
    ASSERT_TRUE(m.rig.start());
    Game& g = *m.rig.game;
    Achievements::Log& log = m.log();
    Spell nature;
    nature.spell_id = 86;  // a Nature spell: its turn best is the loss of every unit
    // Set before turn_start(), which takes the snapshot of the units that later losses are
    // measured against.
    g.state().players[1]->hp = 180;
    log.turn_start(0, 10, g.moments().units());
    log.cast(0, nature);
    // Hurt for 30, then declared dead with its body still standing.
    g.state().players[1]->hp = 150;
    // The body still has 150 health, but a dead player counts as having lost all 180 it started
    // the turn with.
    g.set_player_dead(1, true);
    // The caster's own loss counts as well, since the best covers every unit.
    g.state().players[0]->hp -= 5;
    log.turn_end(g.moments().units());
    // 180 for the dead player plus 5 for the caster is 185. Comparing health alone would give 30 +
    // 5 = 35.
    EXPECT_EQ(log.best_of(0, "nature_damage"), 180 + 5);
}

TEST(AchievementTallyInMatch, LeavingTheTowerBreaksTheRecordForGood) {
    TalliedMatch m;
    ASSERT_TRUE(m.rig.start());
    Game& g = *m.rig.game;
    Achievements::Log& log = m.log();
    // Plays one whole turn of seat 0 with the given tower state, which is set before the turn
    // opens and stays the same until it closes.
    const auto turn = [&](bool in_tower) {
        g.state().players[0]->is_in_tower = in_tower;
        log.turn_start(0, log.turn + 1, g.moments().units());
        log.turn_end(g.moments().units());
    };
    g.state().players[0]->is_in_tower = false;
    // A turn outside a tower before the record begins does not break it: after the next turn the
    // record stands at 1 and is unbroken.
    log.turn_end(g.moments().units());  // the match's own first turn
    turn(true);
    EXPECT_EQ(log.tower[0].turns, 1);
    EXPECT_FALSE(log.tower[0].broken);
    turn(false);
    EXPECT_TRUE(log.tower[0].broken);
    // Six more tower turns raise the count from 1 to 7, so counting goes on, but the broken mark
    // is not cleared.
    for (int i = 0; i < 6; ++i) turn(true);
    EXPECT_EQ(log.tower[0].turns, 7);
    EXPECT_TRUE(log.tower[0].broken);
    // Never in a tower: no record to break.
    EXPECT_FALSE(log.tower[1].broken);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// Gives peers 1 and 2 a name. The tests tie seats to these peers with set_peers(), and a seat gets
// its user name by way of its peer.
class NamedRoster : public NullConnection {
public:
    nlohmann::json roster() const override {
        return nlohmann::json::parse(R"([{"peer": 1, "name": "alice"}, {"peer": 2, "name": "bob"}])");
    }
};

// Stands in for a logged-in lobby and keeps the reports, so a test can check how many were sent
// and what they said.
class LoggedInLobby : public AchievementReportSink {
public:
    bool logged_in() const override { return true; }
    void report_achievements(const nlohmann::json& report) override { sent.push_back(report); }
    std::vector<nlohmann::json> sent;
};

TEST(AchievementReport, TheHostOfAnOnlineMatchSendsTheJudgedRows) {
    // Shared with the tally, so the test can still read the sent reports after the match has
    // ended.
    auto lobby = std::make_shared<LoggedInLobby>();
    test::MatchRig rig{json{{"sim_seed", 4}}, test::flat_land(960, 480, 400), [&](Game& g) {
                           MatchProgression::attach(g, lobby);
                           change_ports(g, [&](MatchPorts& p) { p.connection = std::make_shared<NamedRoster>(); });
                       }};
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    // Without this the match counts as offline and sends no report.
    g.lockstep_session().set_online(true);
    // Maps seat 0 to peer 1 and seat 1 to peer 2, so the rows come out as alice and bob.
    g.seating().set_peers({{0, 1}, {1, 2}});
    // Entries 1 to 3 are judged by the game. Entry 4 belongs to the profile and must not show up,
    // although alice wins and its goal is 1.
    Achievements::set_catalogue(
        {{{"id", 1}, {"name", "Win"}, {"points", 5}, {"by", "game"}, {"rule", "panoramic"}},
         {{"id", 2}, {"name", "Hit"}, {"points", 5}, {"by", "game"}, {"rule", "critical"}, {"goal", 100}},
         {{"id", 3}, {"name", "Jar"}, {"points", 5}, {"by", "game"}, {"rule", "jar"}},
         {{"id", 4}, {"name", "Wins"}, {"points", 5}, {"by", "profile"}, {"rule", "wins"}, {"goal", 1}}});
    // Clears what the start of the match has queued before the test feeds the awards by hand.
    g.drain_events();
    Awards& awards = *std::dynamic_pointer_cast<Awards>(g.ports().awards);
    awards.cast_applied();
    awards.damage(0, 120, 1, true, false, false, false, false);
    awards.end_turn(0);
    // Seat 0 destroys seat 1's jar, which earns entry 3 for alice.
    g.ach_jar_destroyed(1, 0);  // the units' feeder
    g.state().players[1]->hp = 0;
    g.verdict().check(true);
    ASSERT_TRUE(g.state().game_over);
    // The verdict alone sends nothing; the single report goes out when the events are drained.
    EXPECT_TRUE(lobby->sent.empty()) << "judged after the tick";
    g.drain_events();
    ASSERT_EQ(lobby->sent.size(), 1u);
    // Builds the expected book from the seat's real loadout in the form the rows use: sorted slot
    // ids without repeats. The sort must come first, as unique() only removes neighbours.
    const auto book = [&](int seat) {
        std::vector<int> ids;
        for (const SpellPtr& s : g.loadout_of(seat)) ids.push_back(Loadout::slot_id(s));
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    };
    // Entry 2 is the only judged one with a goal, so it alone is listed under best: 120 for alice,
    // 0 for bob.
    const json expected = {{"ranked", false},
                           {"map", g.ports().registry->current_map_name},
                           {"players",
                            {{{"user", "alice"},
                              {"won", true},
                              {"damage", 120},
                              {"book", book(0)},
                              {"earned", {1, 2, 3}},
                              {"best", {{"2", 120}}}},
                             {{"user", "bob"},
                              {"won", false},
                              {"damage", 0},
                              {"book", book(1)},
                              {"earned", json::array()},
                              {"best", {{"2", 0}}}}}}};
    EXPECT_EQ(lobby->sent[0], expected);
    // The match result carries the same rows.
    EXPECT_EQ(g.result_report()["players"], expected["players"]);
    Achievements::set_catalogue({});
}

// The verdict's report to the lobby forgets its ranked match before the
// tally judges the end: the report still says the match was ranked.
class RankedLobby : public LoggedInLobby {
public:
    // Shares one flag with ForgettingMatchLobby, so clearing it there also changes what this sink
    // answers.
    explicit RankedLobby(std::shared_ptr<bool> ranked) : _ranked(std::move(ranked)) {}
    bool is_ranked() const override { return *_ranked; }

private:
    std::shared_ptr<bool> _ranked;
};

class ForgettingMatchLobby : public MatchLobby {
public:
    explicit ForgettingMatchLobby(std::shared_ptr<bool> ranked) : _ranked(std::move(ranked)) {}
    bool is_ranked() const override { return *_ranked; }
    // Clears the shared flag as soon as the result is reported, so is_ranked() answers false on
    // both lobbies from then on.
    void report_result(const std::string&) override { *_ranked = false; }
    void match_leave() override {}

private:
    std::shared_ptr<bool> _ranked;
};

TEST(AchievementReport, ARankedMatchStaysRankedAfterTheVerdictIsReported) {
    auto ranked = std::make_shared<bool>(true);
    auto lobby = std::make_shared<RankedLobby>(ranked);
    test::MatchRig rig{json{{"sim_seed", 4}}, test::flat_land(960, 480, 400), [&](Game& g) {
                           MatchProgression::attach(g, lobby);
                           change_ports(g, [&](MatchPorts& p) {
                               p.connection = std::make_shared<NamedRoster>();
                               // Both lobbies hold the same flag; with separate flags the report
                               // would say ranked whatever the order of the steps.
                               p.match_lobby = std::make_shared<ForgettingMatchLobby>(ranked);
                           });
                       }};
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    g.lockstep_session().set_online(true);
    g.seating().set_peers({{0, 1}, {1, 2}});
    g.state().players[1]->hp = 0;
    g.verdict().check(true);
    ASSERT_TRUE(g.state().game_over);
    // Proves that the flag is already gone before the report is made, so the true below must have
    // been kept from earlier.
    EXPECT_FALSE(*ranked) << "the verdict was reported";
    g.drain_events();
    ASSERT_EQ(lobby->sent.size(), 1u);
    EXPECT_EQ(lobby->sent[0]["ranked"], true);
}

TEST(AchievementReport, NothingIsSentOfflineOrWithOneNamedSeat) {
    // The first run is offline. The second is online, but only seat 0 has a name there, and one
    // named seat is not enough for a report.
    for (bool online : {false, true}) {
        auto lobby = std::make_shared<LoggedInLobby>();
        test::MatchRig rig{json{{"sim_seed", 4}}, test::flat_land(960, 480, 400), [&](Game& g) {
                               MatchProgression::attach(g, lobby);
                               change_ports(g, [&](MatchPorts& p) { p.connection = std::make_shared<NamedRoster>(); });
                           }};
        ASSERT_TRUE(rig.start());
        Game& g = *rig.game;
        g.lockstep_session().set_online(online);
        g.seating().set_peers({{0, 1}});  // seat 1 has no peer
        g.state().players[1]->hp = 0;
        g.verdict().check(true);
        ASSERT_TRUE(g.state().game_over);
        g.drain_events();
        // Checked after the drain, the point at which a report would have gone out.
        EXPECT_TRUE(lobby->sent.empty()) << online;
    }
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// A match that reports nothing itself (the lobby's match process, whose
// sink is not logged in) still judges the result it sends with the deciding
// turn closed: what that turn did counts.
TEST(AchievementReport, AResultSentWithoutOwnReportCountsTheDecidingTurn) {
    test::MatchRig rig{json{{"sim_seed", 4}}, test::flat_land(960, 480, 400), [&](Game& g) {
                           // Attached without a lobby, so there is no sink to send to and the rows
                           // can only be read from the match result.
                           MatchProgression::attach(g);
                           change_ports(g, [&](MatchPorts& p) { p.connection = std::make_shared<NamedRoster>(); });
                       }};
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    g.lockstep_session().set_online(true);
    g.seating().set_peers({{0, 1}, {1, 2}});
    Achievements::set_catalogue(
        {{{"id", 7}, {"name", "Green"}, {"points", 5}, {"by", "game"}, {"rule", "nature_damage"}, {"goal", 50}}});
    g.drain_events();
    auto& log = *std::dynamic_pointer_cast<Achievements::Log>(g.ports().ach_log);
    // The match's first turn is also the deciding one. It is never closed by hand, so its bests
    // exist only if the end of the match closes it.
    ASSERT_TRUE(log.turn_open());
    ASSERT_EQ(log.turn_player, 0);
    Spell nature;
    nature.spell_id = 86;
    // Marks the open turn as one with spell 86, so the loss of health in it counts towards
    // nature_damage.
    log.cast(0, nature);
    // Read before the health is set to 0, as it is the loss expected from this turn.
    const int start_hp = g.state().players[1]->hp;
    g.state().players[1]->hp = 0;
    g.verdict().check(true);
    ASSERT_TRUE(g.state().game_over);
    g.drain_events();
    // Draining the events after the verdict has closed the turn, so its losses are in the log
    // before the result is judged.
    EXPECT_FALSE(log.turn_open());
    const json rows = g.result_report()["players"];
    ASSERT_EQ(rows.size(), 2u);
    // The best equals the whole start health of seat 1, stored under the entry's id as a string.
    // It also has to reach 50 for the achievement to be earned.
    EXPECT_EQ(rows[0]["best"], json({{"7", start_hp}}));
    EXPECT_EQ(rows[0]["earned"], json({7}));
    Achievements::set_catalogue({});
}

}  // namespace
}  // namespace qel
