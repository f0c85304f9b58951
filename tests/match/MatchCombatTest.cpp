// The controller with its combat side: casts that fly, dig and hurt, fans,
// the dispatch's routes, and a scripted duel to a verdict whose input record
// re-plays to the same verdict and state (kept as
// test-output/match/duel_record.json; the committed copy drives the client's
// headless run).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "MatchRig.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "core/MountRules.h"
#include "units/MinionMaker.h"
#include "combat/UnitRef.h"

namespace qel {
namespace {

using json = nlohmann::json;
using test::MatchRig;
using test::with_command;

// Content is set before the catalogue is reset, so that later by_id lookups do not rest on what an
// earlier test left behind.
void use_content() {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    Loadout::reset_catalog();
}

// The fixed seed keeps a duel repeatable from run to run.
json duel_settings() { return json{{"players", 2}, {"seed", 7}, {"turn_time", 0}}; }

// The seat casts its first spell at the other seat's wendrel with a charge.
void cast_at_other(MatchRig& rig, int increments) {
    Game& g = *rig.game;
    // Spell 0 is the first in the seat's list. The command is only queued here; the ticks inside
    // until() play it.
    rig.script.push_back(with_command("spell", json::array({0})));
    ASSERT_GT(rig.until(TurnPhase::AIM, 30), 0) << g.hud().phase_label();
    // Works for two seats only: 1 - 0 is 1 and 1 - 1 is 0.
    const Player* other = g.player(1 - g.current_player_index());
    if (g.click_mode() == Game::ARROW) {
        // An arrow first takes its homing target from a click.
        const double x = std::round(other->position.x), y = std::round(other->position.y);
        // A click takes two samples, one with 16 in the first two fields and one with it in the
        // third, so both have to be queued and ticked through before the mode is checked.
        rig.script.push_back(json::array({16, 16, 0, x, y, json::array()}));
        rig.script.push_back(json::array({0, 0, 16, x, y, json::array()}));
        rig.tick(3);
        ASSERT_EQ(g.click_mode(), Game::NO_MODE);
        ASSERT_EQ(g.turn_phase(), TurnPhase::AIM);
    }
    // The aim lies 40 above the wendrel, as y grows downwards: a wendrel at y 300 is aimed at with
    // 260. The homing click above goes to the wendrel itself.
    const double x = std::round(other->position.x), y = std::round(other->position.y) - 40;
    if (g.player(g.current_player_index())->fixed_strength) {
        // A spell of fixed strength fires on the click.
        rig.script.push_back(json::array({16, 16, 0, x, y, json::array()}));
        rig.script.push_back(json::array({0, 0, 16, x, y, json::array()}));
    } else {
        // The charge counts only on this path; a spell of fixed strength ignores `increments`.
        rig.script.push_back(with_command("cast", json::array({x, y, increments})));
    }
    // Two ticks, enough for the two samples of a click; callers then expect the cast to be on its
    // way.
    rig.tick(2);
}

// Ticks until the seat may move, for at most `limit` ticks. It looks before it ticks, so it
// returns at once if the seat's move is already open: to wait for a seat's next turn, wait for the
// other seat in between.
bool turn_of(MatchRig& rig, int seat, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (rig.game->current_player_index() == seat && rig.game->turn_phase() == TurnPhase::MOVE) return true;
        rig.tick();
    }
    return false;
}

// Both seats skip the first round, which the Zero Shield rule keeps to its short list.
bool past_first_round(MatchRig& rig) {
    if (!turn_of(rig, 0, 400)) return false;
    // The skip is only queued; the ticks of the following turn_of play it. On success seat 0 is
    // left in its move phase in the second round.
    rig.script.push_back(with_command("skip"));
    if (!turn_of(rig, 1, 600)) return false;
    rig.script.push_back(with_command("skip"));
    return turn_of(rig, 0, 600);
}

TEST(MatchCombat, ACastFliesToItsBlastAndTheTurnPasses) {
    use_content();
    if (!Loadout::by_id(0)) GTEST_SKIP() << "no spell catalogue in this run";
    std::shared_ptr<MatchCombat> c;
    MatchRig rig(duel_settings(), nullptr, {}, test::assembled(&c));
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(past_first_round(rig));
    // Taken before the cast, so that a changed hash can be put down to the blast.
    const int64_t land = rig.game->land_hash();
    cast_at_other(rig, 60);
    EXPECT_EQ(rig.game->turn_phase(), TurnPhase::FIRE);
    // 27 is the route of a plain spell, the last case in the route table further down.
    EXPECT_EQ(c->last_route, 27);
    EXPECT_GE(c->combat().live_shots(), 1u);
    ASSERT_TRUE(turn_of(rig, 1, 3000));
    EXPECT_EQ(c->combat().live_shots(), 0u);
    EXPECT_NE(rig.game->land_hash(), land) << "the blast dug the land";
    // A blast of the seat's spell at the other wendrel hurts it through the match's pipeline.
    Player* other = rig.game->player(1);
    // The flight above proves only that the land was dug, not that anyone was hit. The damage is
    // therefore checked with a blast set directly on the wendrel.
    const int before = other->hp;
    c->combat()._apply_explosion(Point2::of(other->position), 40.0, Loadout::by_id(0).get(), UnitRef(other));
    EXPECT_LT(other->hp, before);
}

TEST(MatchCombat, AFanSpreadsItsShotsAboutTheAim) {
    use_content();
    if (!Loadout::by_id(0)) GTEST_SKIP() << "no spell catalogue in this run";
    std::shared_ptr<MatchCombat> c;
    MatchRig rig(duel_settings(), nullptr, {}, test::assembled(&c));
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(turn_of(rig, 0, 400));
    // A copy, because the catalogue's spell is shared and must keep its own values for other
    // casts.
    auto fan = std::make_shared<Spell>(*Loadout::by_id(0));
    fan->projectile_count = 3;
    // The angle lies between neighbouring shots and is not the width of the whole fan: three shots
    // at 10 degrees leave at -10, 0 and 10.
    fan->spread_angle = 10.0;
    // No delay, so all three shots are out within the one call and can be counted without a tick.
    fan->sequential_fire_delay = 0;
    rig.game->set_picked_spell(fan);
    // The aim (1, 0) has the angle 0, so the expected degrees are both offsets from the aim and
    // absolute directions.
    c->_spawn_projectile(*rig.game, rig.game->player(0)->position, DetMath::make(1.0, 0.0), 700.0, 0);
    ASSERT_EQ(c->last_fan.size(), 3u);
    const double deg[] = {-10.0, 0.0, 10.0};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(DetMath::angle(c->last_fan[i]) * 180.0 / 3.141592653589793, deg[i], 1e-4) << i;
    EXPECT_EQ(c->combat().live_shots(), 3u);
}

TEST(MatchCombat, RoutesAreTakenInTheirOrderAndAnAbsorbAllShieldBreaksAfterTheSeventh) {
    use_content();
    if (!Loadout::by_id(0)) GTEST_SKIP() << "no spell catalogue in this run";
    std::shared_ptr<MatchCombat> c;
    MatchRig rig(duel_settings(), nullptr, {}, test::assembled(&c));
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(turn_of(rig, 0, 400));
    Game& g = *rig.game;
    // One spell kind: `set` turns a plain copy into it, `route` is the number the dispatch must
    // report, and `breaks_absorb_all` says whether casting it costs the caster an absorb-all
    // shield.
    struct Case {
        const char* what;
        std::function<void(Spell&)> set;
        int route;
        bool breaks_absorb_all;
    };
    // Routes 1, 5 and 7 leave the shield standing, and from 9 on it is gone. A route moved across
    // that border changes who keeps a shield, not just a number.
    const std::vector<Case> cases = {
        {"volcano", [](Spell& s) { s.is_volcano = true; }, 1, false},
        {"tower", [](Spell& s) { s.is_tower = true; }, 5, false},
        {"swallow", [](Spell& s) { s.destroys_all_minions = true; }, 7, false},
        {"shield", [](Spell& s) { s.shield_absorb_hp = 30; }, 9, true},
        {"imps", [](Spell& s) { s.imp_destruction = true; }, 17, true},
        {"portal", [](Spell& s) { s.creates_portal = true; }, 18, true},
        {"recall", [](Spell& s) { s.recall_device = true; }, 23, true},
        {"redo", [](Spell& s) { s.redo_spell = true; }, 24, true},
        {"summon",
         [](Spell& s) {
             s.summon_creature = true;
             s.creature_type_id = 1;
         },
         25, true},
        {"plain", [](Spell&) {}, 27, true},
    };
    for (const Case& k : cases) {
        // A fresh copy for each case, so no flag from the case before can win the dispatch.
        auto s = std::make_shared<Spell>(*Loadout::by_id(0));
        s->projectile_count = 1;
        k.set(*s);
        g.set_picked_spell(s);
        Player* me = g.player(0);
        // Raised again for every case, since most of them break it.
        me->shield_absorbs_all = true;
        me->shield_turns_left = 2;
        c->_spawn_projectile(g, me->position, DetMath::make(1.0, 0.0), 700.0, 0);
        // Read straight after the call, as the next cast overwrites it.
        EXPECT_EQ(c->last_route, k.route) << k.what;
        EXPECT_EQ(!me->shield_absorbs_all, k.breaks_absorb_all) << k.what;
        // Clears what a case may leave, such as the hit points of the shield spell, before the
        // next one starts.
        me->shield_absorbs_all = false;
        me->shield_hp = 0;
    }
}

TEST(MatchCombat, AScriptedDuelEndsInAVerdictThatItsRecordReplays) {
    use_content();
    if (!Loadout::by_id(0)) GTEST_SKIP() << "no spell catalogue in this run";
    // Declared outside the block because they must outlive the first match, which is torn down
    // before its replay begins.
    json record;
    std::string verdict;
    {
        MatchRig rig(duel_settings(), nullptr, {}, test::assembled());
        ASSERT_TRUE(rig.start());
        ASSERT_TRUE(past_first_round(rig));
        cast_at_other(rig, 70);
        ASSERT_TRUE(turn_of(rig, 1, 3000));
        rig.script.push_back(with_command("skip"));
        ASSERT_TRUE(turn_of(rig, 0, 600));
        cast_at_other(rig, 50);
        ASSERT_TRUE(turn_of(rig, 1, 3000));
        // Seat 1 gives up, so seat 0 wins however much the two casts hurt. The test needs a
        // certain end, not a kill.
        rig.script.push_back(with_command("resign", json::array({1})));
        for (int i = 0; i < 5 && !rig.game->state().game_over; ++i) rig.tick();
        ASSERT_TRUE(rig.game->state().game_over);
        EXPECT_EQ(rig.game->state().game_winner, 0);
        record = rig.game->recording().input_record();
        verdict = rig.game->verdict().line();
        // rfind from position 0 tests for a prefix: the result is 0 only if the line begins with
        // it.
        EXPECT_EQ(verdict.rfind("verdict=0 ticks=", 0), 0u) << verdict;
        const json report = rig.game->result_report();
        EXPECT_EQ(report["draw"], false);
        EXPECT_EQ(report["ticks"], rig.game->sim_frame());
    }
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "match";
    // An ofstream does not create folders, so the folder has to exist first.
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "duel_record.json") << record.dump() << "\n";
    std::ofstream(dir / "duel_verdict.txt") << verdict << "\n";

    // No players or seed are given here: what the replay needs has to come out of the record. The
    // record is set before start, and no script is queued.
    MatchRig again(json::object(), nullptr, {}, test::assembled());
    again.reg.set_meta(MapRegistry::INPUT_REPLAY, record);
    ASSERT_TRUE(again.start());
    for (int i = 0; i < 20000 && !again.game->state().game_over; ++i) again.tick();
    ASSERT_TRUE(again.game->state().game_over);
    // The line holds the tick count too, so a replay with the right winner but another length also
    // fails.
    EXPECT_EQ(again.game->verdict().line(), verdict);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

TEST(MatchCombatSoak, ARiddenMountTakesTheBlastFirstWhenMovingOrPushed) {
    use_content();
    std::shared_ptr<MatchCombat> c;
    MatchRig rig(duel_settings(), nullptr, {}, test::assembled(&c));
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    // Built by hand, so this test needs no spell catalogue and has no skip.
    auto peg = std::make_shared<Spell>();
    peg->spell_id = 1001;
    peg->summon_creature = true;
    peg->creature_type_id = MountRules::PEGASUS;
    Player* me = g.player(0);
    Creature* mount = MinionMaker::summon(g, g, peg, 0, me->position);
    ASSERT_NE(mount, nullptr);
    // Ties rider and mount together on both sides; is_mounted is checked because the soak cases
    // would mean nothing without it.
    MountRules::seat(me->riding(), mount->riding());
    ASSERT_TRUE(me->is_mounted);
    mount->creature_hp = 30;
    // A freshly summoned mount may have speed, which would count as moving. It is stopped so that
    // knockback alone decides the next two cases.
    if (mount->mover) mount->mover->vel_x = mount->mover->vel_y = 0.0;
    Spell still;  // no knockback: a still mount soaks nothing
    // The result is the damage left for the rider: all 50 when the mount takes none.
    EXPECT_EQ(c->combat()._mount_soak(UnitRef(me), 50, Point2::of(me->position), 40.0, still), 50);
    Spell push;
    push.knockback_force = 3.0;
    // The mount takes what its 30 hit points can hold and the rider gets the rest: 50 - 30 = 20.
    EXPECT_EQ(c->combat()._mount_soak(UnitRef(me), 50, Point2::of(mount->position), 40.0, push), 20);
    EXPECT_EQ(mount->creature_hp, 0);
    EXPECT_EQ(c->combat()._mount_soak(UnitRef(me), 50, Point2::of(mount->position), 40.0, push), 50)
        << "a dead mount soaks nothing";
    // Healed before the lich case; with a dead mount the full 50 would come back for the wrong
    // reason.
    mount->creature_hp = 30;
    me->is_lich = true;
    EXPECT_EQ(c->combat()._mount_soak(UnitRef(me), 50, Point2::of(mount->position), 40.0, push), 50)
        << "a living mount does not shield a lich";
    // The lich's mount is not merely passed over in the result, it also loses nothing itself.
    EXPECT_EQ(mount->creature_hp, 30);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

TEST(MatchVerdict, TheLastSideStandingWinsWithItsFirstStandingSeat) {
    struct Case {
        bool zero_resigned;
        int winner;
    };
    // Seats 0 and 2 form one side, 1 and 3 the other. With 1 and 3 fallen the first side wins,
    // named by seat 0, or by seat 2 once 0 has resigned.
    for (const Case k : {Case{false, 0}, Case{true, 2}}) {
        MatchRig rig(json{{"players", 4}, {"teams", true}, {"seat_sides", json::array({0, 1, 0, 1})}});
        ASSERT_TRUE(rig.start());
        Game& g = *rig.game;
        ASSERT_TRUE(g.state().team_mode);
        g.player(1)->hp = 0;
        g.player(3)->hp = 0;
        // Seat 0 keeps its hit points, so resigning alone must be enough to stop it counting as
        // standing.
        if (k.zero_resigned) g.state().resigned[0] = true;
        g.verdict().check(true);
        EXPECT_TRUE(g.state().game_over);
        EXPECT_EQ(g.state().game_winner, k.winner);
    }
}

TEST(MatchVerdict, TwoLastWendrelsFallingToOneBlastDrawAtTheHandOver) {
    MatchRig rig(json{{"players", 2}});
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    // Set by hand, because it is this phase that holds the verdict back until the turn is handed
    // over. Judging at the first fall could name a winner who falls to the same blast.
    g.turns().set_phase(TurnPhase::RESOLVE);
    g.player(0)->hp = 0;
    g.player(1)->hp = 0;
    g.verdict().check(false);
    EXPECT_FALSE(g.state().game_over) << "no verdict inside the resolve";
    g.turns().hand_over();
    EXPECT_TRUE(g.state().game_over);
    // -1 stands for no winner, which the verdict line spells as a draw.
    EXPECT_EQ(g.state().game_winner, -1);
    EXPECT_EQ(g.verdict().line().rfind("verdict=draw ", 0), 0u) << g.verdict().line();
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

TEST(MatchLeave, AResignFromAPeerThatDoesNotPlayTheSeatIsDropped) {
    MatchRig rig(json{{"players", 2}});
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    // Pairs of seat and peer: seat 0 belongs to peer 1 and seat 1 to peer 7.
    g.seating().set_peers({{0, 1}, {1, 7}});
    // Refused in turn: a peer that plays no seat, a peer that plays the other seat, and a seat
    // that does not exist.
    EXPECT_FALSE(g.resignations().request(1, 3));
    EXPECT_FALSE(g.resignations().request(0, 7));
    EXPECT_FALSE(g.resignations().request(5, 0));
    EXPECT_TRUE(g.resignations().request(1, 7));
    EXPECT_TRUE(g.resignations().request(0, 0)) << "offline, this machine plays every seat";
    // No tick has run yet, so an accepted request is waiting and the refused ones have left no
    // trace.
    EXPECT_TRUE(g.resignations().pending(1));
    EXPECT_TRUE(g.resignations().pending(0));
}

TEST(MatchLeave, ChatLinesAreTrimmedCutAndPlain) {
    EXPECT_EQ(MatchChat::clean_line("  hello \n"), "hello");
    // A line of nothing but white space comes out empty.
    EXPECT_EQ(MatchChat::clean_line(" \t "), "");
    // The escape character turns into a space, while the printable rest of the sequence stays.
    EXPECT_EQ(MatchChat::clean_line("a\x1b[31mb"), "a [31mb");
    EXPECT_EQ(MatchChat::clean_line(std::string(300, 'x')).size(), 200u);
    // 199 bytes and two characters of two bytes each make 203. A cut at 200 would split the first
    // of them, so the line ends at 199.
    std::string wide(199, 'x');
    wide += "\xc3\xa9\xc3\xa9";
    EXPECT_EQ(MatchChat::clean_line(wide).size(), 199u) << "never inside a character";
}

}  // namespace
}  // namespace qel
