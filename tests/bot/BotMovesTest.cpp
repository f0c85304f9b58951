// Minion moves of a level-2 bot: the reach of a minion's own spells, which
// minion starts to walk, the clock that stops it, and a whole walk that
// cycles to the minion and back.
#include <gtest/gtest.h>

#include "BotRig.h"
#include "bot/BotPlayer.h"
#include "bot/BotThinking.h"
#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "units/Creature.h"
#include "units/MinionMaker.h"
#include "rules/StandardRules.h"

namespace qel {
namespace {

using json = nlohmann::json;
using State = BotPlayer::State;

// Opens the bot's inner steps to the tests, so that they can be called without playing a turn, and
// keeps a copy of each sample the match draws, so that a test can look up afterwards which
// commands were sent.
class OpenBot : public BotPlayer {
public:
    using BotPlayer::_engage_of;
    using BotPlayer::_minion_walk_start;
    using BotPlayer::_walk_budget;
    using BotPlayer::BotPlayer;
    json sample(Game& game) override {
        json s = BotPlayer::sample(game);
        samples.push_back(s);
        return s;
    }
    std::vector<json> samples;
};

// Only the id and a name are set, so a reach found for such a spell can't come from any other
// field of the record.
SpellPtr with_id(int id) {
    auto s = std::make_shared<Spell>();
    s->spell_id = id;
    s->spell_name = "own";
    return s;
}

// The creature type is the one thing that varies; health and size are the same for every minion,
// which keeps the tests' distances comparable.
SpellPtr minion_record(int type) {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Imp";
    s->summon_creature = true;
    s->creature_type_id = type;
    s->creature_hp = 60;
    s->creature_size = 32;
    return s;
}

// `start` must run first in a test: until then there is neither a match nor a bot, and the other
// helpers read both.
struct MinionMoves : ::testing::Test {
    void SetUp() override { test::use_content(); }
    // With `seat_bot` the bot plays seat 0 through the match's ports. Without it the bot stays
    // outside, for tests that call its steps by hand, and seat 0 skips its turns like the foe
    // does.
    void start(json settings, bool seat_bot) {
        rig = std::make_unique<test::MatchRig>(
            StandardRules::build(), std::move(settings), test::flat_land(1600, 600, 500),
            [&](Game& g) {
                bot = std::make_shared<OpenBot>(0, 2);
                bot->clock = BotClocks::counted(1000);
                if (seat_bot) change_ports(g, [&](MatchPorts& p) { p.seat_players.emplace_back(0, bot); });
            },
            test::assembled());
        ASSERT_TRUE(rig->start());
        // Each seat gets a book of a single spell, set after the start so that it replaces
        // whatever the start dealt out.
        rig->game->books().set_player_loadouts({{24}, {24}});
        change_ports(*rig->game,
                     [&](MatchPorts& p) { p.local_sample = [](Game&) { return test::with_command("skip"); }; });
    }
    // Summons for seat 0 at y 460, above the ground at 500, so the minion has to fall and settle
    // before it can walk. Its own spells are replaced by exactly the given ids, in that order. The
    // result can be null, which callers check before using it.
    Creature* summon(int type, std::vector<int> spells, double x) {
        Game& g = *rig->game;
        Creature* c = MinionMaker::summon(g, g, minion_record(type), 0, DetMath::make(x, 460.0));
        if (c) {
            c->creature_spells.clear();
            for (int id : spells) c->creature_spells.push_back(with_id(id));
        }
        return c;
    }
    double foe_x() const { return rig->game->player(1)->mover->pos_x; }
    double my_x() const { return rig->game->player(0)->mover->pos_x; }
    // A point this far from the foe, on the wendrel's side of it.
    double from_foe(double d) const { return foe_x() + (my_x() < foe_x() ? -d : d); }
    // Returns at once when seat 0 is already in MOVE, so a test that wants the next turn must
    // first let the current one pass. It gives up quietly after 3000 ticks.
    void to_bot_move() {
        Game& g = *rig->game;
        for (int i = 0; i < 3000 && !(g.current_player_index() == 0 && g.turn_phase() == TurnPhase::MOVE); ++i)
            rig->tick();
    }

    // Shared, because the ports hold the bot too while the test reads its state from here.
    std::shared_ptr<OpenBot> bot;
    std::unique_ptr<test::MatchRig> rig;
};

// The reach follows from the minion's spells, its type and its condition. Spell 137 gives type 1 a
// reach of 90, and being mountable or stunned takes that to 0. An id with no reach of its own
// leaves it to the type: 999 gives 380 for type 1, 50 for type 28 and 0 for type 12. In flight,
// type 1 loses its 380.
TEST_F(MinionMoves, ReachOfAMinionsOwnSpells) {
    start(json{{"players", 2}, {"seed", 3}, {"turn_time", 0}, {"spell_rounds", false}}, false);
    Game& g = *rig->game;
    struct Case {
        int type;
        std::vector<int> spells;
        bool flying, mountable, stunned;
        double reach;
    } cases[] = {
        {1, {137}, false, false, false, 90},  {1, {155, 86}, false, false, false, 140},
        {28, {999}, false, false, false, 50}, {28, {}, false, false, false, 0},
        {1, {999}, false, false, false, 380}, {12, {999}, false, false, false, 0},
        {1, {137}, false, true, false, 0},    {1, {137}, false, false, true, 0},
        {1, {129}, true, false, false, 700},  {6, {999}, true, false, false, 50},
        {1, {999}, true, false, false, 0},    {1, {127, 129}, true, false, false, 700},
    };
    for (const Case& c : cases) {
        Creature* m = summon(c.type, c.spells, 300);
        ASSERT_TRUE(m);
        // The flags are written over after the summon, so each row decides them and not the
        // creature type. No tick runs in between that could change them again.
        m->is_flying = c.flying;
        m->is_mountable = c.mountable;
        if (c.stunned) m->set_stunned(true);
        EXPECT_EQ(bot->_engage_of(g, *m), c.reach)
            << "type " << c.type << " first spell " << (c.spells.empty() ? -1 : c.spells[0]);
    }
}

// The budget is in ticks. The rows fit 60 ticks for each second beyond the last 4.5, held to at
// most 180 on foot and 420 in flight: 8.5 s gives 240, 6 s gives 90. With 1 s left the sum would
// be negative, and the flier still gets 20.
TEST_F(MinionMoves, WalkBudgetFollowsTheClock) {
    start(json{{"players", 2}, {"seed", 3}, {"turn_time", 30}, {"spell_rounds", false}}, false);
    Game& g = *rig->game;
    struct Case {
        double left;
        bool flies;
        int budget;
    } cases[] = {{30, false, 180}, {30, true, 420},  {8.5, true, 240},
                 {6.0, false, 90}, {5.0, false, 30}, {1.0, true, 20}};
    for (const Case& c : cases) {
        g.turn_clock().set_left(c.left);
        EXPECT_EQ(bot->_walk_budget(g, c.flies), c.budget) << c.left << " s left";
    }
}

// With spell 137 both minions reach 90 px. The one 70 px from the foe has no need to walk, so the
// one at 500 px is the only candidate, and each refusal before the start has a single cause.
TEST_F(MinionMoves, OnlyAMinionOutOfReachStartsAndNeverTwice) {
    start(json{{"players", 2}, {"seed", 3}, {"turn_time", 30}, {"spell_rounds", false}}, false);
    Game& g = *rig->game;
    for (int i = 0; i < 3000 && g.turn_phase() != TurnPhase::MOVE; ++i) rig->tick();
    Creature* near = summon(1, {137}, from_foe(70));
    Creature* far = summon(1, {137}, from_foe(500));
    ASSERT_TRUE(near && far);
    // Without these ticks `to_bot_move` could return in the very turn of the summoning, with the
    // minions still in the air.
    rig->tick(2);   // this turn is skipped
    to_bot_move();  // the minions settle on the ground meanwhile
    ASSERT_TRUE(near->mover->on_ground && far->mover->on_ground);
    far->set_stunned(true);
    g.turn_clock().set_left(30.0);
    EXPECT_FALSE(bot->_minion_walk_start(g)) << "one already within reach, the other stunned";
    far->set_stunned(false);
    // Five seconds leave a walker on foot only 30 ticks, as the budget test shows, which isn't
    // worth a start.
    g.turn_clock().set_left(5.0);
    EXPECT_FALSE(bot->_minion_walk_start(g)) << "too little time left";
    g.turn_clock().set_left(30.0);
    // A start picks the minion, counts it and goes to the switching state; the walk itself comes
    // later. The count is what the last check leans on: the far minion hasn't moved and is still
    // out of reach, yet a second start is refused.
    ASSERT_TRUE(bot->_minion_walk_start(g));
    EXPECT_EQ(bot->walking_minion(), far);
    EXPECT_EQ(bot->state(), State::MINION_SWITCH);
    EXPECT_EQ(bot->minions_moved(), 1);
    EXPECT_FALSE(bot->_minion_walk_start(g)) << "a minion is moved once a turn";
}

// The bot is seated here and plays a whole turn by itself; the test only ticks and then reads the
// result from the minion's place, the bot's count and the recorded samples.
TEST_F(MinionMoves, AWalkCyclesToTheMinionWalksItAndComesBack) {
    start(json{{"players", 2}, {"seed", 3}, {"turn_time", 0}, {"spell_rounds", false}}, true);
    Game& g = *rig->game;
    // Before the bot's turn: a minion far from the foe.
    for (int i = 0; i < 3000 && g.turn_phase() != TurnPhase::MOVE; ++i) rig->tick();
    Creature* m = summon(1, {137}, from_foe(600));
    ASSERT_TRUE(m);
    to_bot_move();
    // Measured once the bot's turn has come, so that the fall after the summoning doesn't count as
    // walking.
    const double before = std::fabs(m->mover->pos_x - foe_x());
    const int turn = g.turns().number();
    for (int i = 0; i < 3000 && g.turns().number() == turn && !g.state().game_over; ++i) rig->tick();
    EXPECT_NE(g.turns().number(), turn) << "the turn ended";
    EXPECT_EQ(bot->minions_moved(), 1);
    EXPECT_LT(std::fabs(m->mover->pos_x - foe_x()), before - 24.0) << "the minion walked toward the foe";
    int cycles = 0;
    // Entry 5 of a sample is its list of commands, each with its name in front. The bot must cycle
    // at least twice: once to take hold of the minion and once to give it back, after which
    // nothing may stay selected.
    for (const json& s : bot->samples)
        for (const json& c : s[5])
            if (c[0] == "cycle") ++cycles;
    EXPECT_GE(cycles, 2) << "to the minion and back";
    EXPECT_EQ(g.unit_control().selected(), nullptr);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// One elf's option is priced for the whole volley: 12 for each of two elves over two turns makes
// 48. The third minion has another spell; were it counted too, the value would be 72.
TEST_F(MinionMoves, TheElvesVolleyCountsEveryElfWithALineToTheFoe) {
    start(json{{"players", 2}, {"seed", 3}, {"turn_time", 0}, {"spell_rounds", false}}, false);
    Game& g = *rig->game;
    Creature* a = summon(1, {148}, from_foe(300));
    Creature* b = summon(1, {148}, from_foe(360));
    summon(1, {137}, from_foe(420));  // no volley of its own
    ASSERT_TRUE(a && b);
    // Lets the skip go through first, since `to_bot_move` doesn't wait when seat 0 is already in
    // MOVE.
    rig->tick(2);
    to_bot_move();
    BotThinking& t = bot->thinker();
    t._begin_thinking(g);
    // The units are read from the context, so it must have been built before the search below.
    ASSERT_TRUE(t.has_ctx);
    // Looked up by the creature itself, not by its index: the context lists other units too, and
    // their order is nothing to rely on.
    const auto elf =
        std::find_if(t.ctx.units.begin(), t.ctx.units.end(), [&](const BotUnit& u) { return u.node.get() == a; });
    ASSERT_NE(elf, t.ctx.units.end());
    Spell volley;
    volley.spell_id = 148;
    const Point2 foe = BotPlayer::centre(g, *g.player(1));
    const std::optional<BotOption> o = t._minion_option(g, *elf, volley, foe);
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(o->value, 12.0 * 2 * 2.0) << "two elves, two turns of arrows";
    // The aim is the foe's centre rounded to whole pixels, so the expected point is rounded the
    // same way.
    EXPECT_EQ(o->point, (Point2{std::round(foe.x), std::round(foe.y)}));
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// Units that leave the match while the bot thinks about them or walks them
// end in a skip or a switch back, never a stall or a crash.
TEST_F(MinionMoves, UnitsThatVanishMidThoughtOrMidWalk) {
    // Filled while the match is assembled. The test needs it to remove creatures in the middle of
    // a turn, and since `start` doesn't hand it out, the rig is built here by hand.
    std::shared_ptr<MatchCombat> combat;
    rig = std::make_unique<test::MatchRig>(
        StandardRules::build(), json{{"players", 2}, {"seed", 3}, {"turn_time", 0}, {"spell_rounds", false}},
        test::flat_land(1600, 600, 500),
        [&](Game& g) {
            bot = std::make_shared<OpenBot>(0, 2);
            bot->clock = BotClocks::counted(1000);
            change_ports(g, [&](MatchPorts& p) { p.seat_players.emplace_back(0, bot); });
        },
        test::assembled(&combat));
    ASSERT_TRUE(rig->start());
    Game& g = *rig->game;
    g.books().set_player_loadouts({{24}, {24}});
    change_ports(g, [&](MatchPorts& p) { p.local_sample = [](Game&) { return test::with_command("skip"); }; });
    struct Case {
        const char* when;
        State state;
    } cases[] = {{"while thinking", State::THINK}, {"while walking", State::MINION_MOVE}};
    // Both cases run in the same match, one after the other; each waits for the foe's turn again
    // and summons three new creatures, as those of the round before are gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        for (int i = 0; i < 3000 && !(g.current_player_index() == 1 && g.turn_phase() == TurnPhase::MOVE); ++i)
            rig->tick();
        // A striker beside the foe (its blow becomes the plan), a walker far off, and a foe's minion.
        Creature* striker = summon(1, {137}, from_foe(60));
        // At 700 px this one is far beyond its reach of 90, which gives the bot a reason to start
        // a walk and so come to the MINION_MOVE state.
        Creature* walker = summon(1, {137}, from_foe(700));
        Creature* theirs = MinionMaker::summon(g, g, minion_record(1), 1, DetMath::make(from_foe(200), 460.0));
        ASSERT_TRUE(striker && walker && theirs);
        for (int i = 0; i < 3000 && !(g.current_player_index() == 0 && g.turn_phase() == TurnPhase::MOVE); ++i)
            rig->tick();
        const int turn = g.turns().number();
        bool gone = false;
        // Ticks through the bot's turn and removes the three creatures once, in the first tick
        // that finds the bot in the wanted state. `gone` keeps the pointers from being used again
        // after that.
        for (int i = 0; i < 3000 && g.turns().number() == turn && !g.state().game_over; ++i) {
            rig->tick();
            if (gone || bot->state() != c.state) continue;
            // The THINK state alone isn't enough: the pass must be under way, so that the units
            // are taken away from a bot that is already working with them.
            if (c.state == State::THINK && !bot->thinking()) continue;
            for (Creature* m : {striker, walker, theirs}) combat->remove_creature(*m);
            gone = true;
        }
        // Without this check, a bot that never came to the wanted state would pass the test with
        // nothing removed.
        EXPECT_TRUE(gone);
        EXPECT_NE(g.turns().number(), turn) << "the turn still ended";
        // The context outlives the turn, so its units can still be looked at here: each one left
        // must lead to a creature that exists.
        for (const BotUnit& u : bot->thinker().ctx.units) EXPECT_TRUE(u.node.get()) << "no unit left dangling";
    }
}

}  // namespace
}  // namespace qel
