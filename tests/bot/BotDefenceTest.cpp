// Defences and escapes: the worth of towers and the wind shield, the tower
// a rock trap escapes into, and the boxed-in test of the conclusion.
#include <gtest/gtest.h>

#include "BotRig.h"
#include "bot/BotHazards.h"
#include "bot/BotPlayer.h"
#include "bot/BotThinking.h"
#include "core/Loadout.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "match/SpellbookPanel.h"
#include "rules/StandardRules.h"

namespace qel {
namespace {

using json = nlohmann::json;

// Runs a two-seat match on flat land with a bot for seat 0 that is held outside the match, so
// tests can call its thinking steps directly. Each test calls start first with the spell ids it
// needs; until then the pointers are null. Tests then alter the player, the land or the storms in
// place and ask the bot again.
struct Defences : ::testing::Test {
    void start(std::vector<int64_t> book) {
        test::use_content();
        rig = std::make_unique<test::MatchRig>(StandardRules::build(),
                                               json{{"players", 2},
                                                    {"seed", 3},
                                                    {"turn_time", 0},
                                                    {"spell_rounds", false},
                                                    {"arena_books", {{"nobody", {12}}}}},
                                               test::flat_land(960, 480, 400), nullptr, test::assembled());
        ASSERT_TRUE(rig->start());
        // Both seats get the same book. It is swapped in before the 30 ticks, so the match has
        // already run with it when a test begins.
        rig->game->books().set_player_loadouts({book, book});
        rig->tick(30);
        ASSERT_EQ(rig->game->current_player_index(), 0);
        me = rig->game->player(0);
        bot = std::make_unique<BotPlayer>(0, 2);
        bot->clock = BotClocks::counted(1);
    }
    // Ranges are half open: x1 and y1 themselves stay unpainted. Alpha 255 makes the pixels solid
    // land.
    void fill(int x0, int x1, int y0, int y1) {
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                rig->game->pixel_terrain()->terrain_image->set_pixel(x, y, Color8{9, 9, 9, 255});
    }
    std::unique_ptr<test::MatchRig> rig;
    // Borrowed from the game, so it is valid only while rig lives.
    Player* me = nullptr;
    std::unique_ptr<BotPlayer> bot;
};

TEST_F(Defences, TowersAndTheWindShieldAreWorthTheThreatTheySoak) {
    start({2, 31, 38, 4});
    const SpellPtr small = Loadout::by_id(2), big = Loadout::by_id(31), wind = Loadout::by_id(38);
    if (!small || !big || !wind) GTEST_SKIP() << "content without the towers";
    Game& g = *rig->game;
    BotThinking& t = bot->thinker();
    const double threat = t._threat(g, 0);
    ASSERT_EQ(threat, BotThinking::THREAT_FOE) << "one foe in range";
    me->hp = 200;
    auto* mc = dynamic_cast<MatchCombat*>(g.ports().services.get());
    ASSERT_TRUE(mc);
    // Taken before any worth is asked for, to show later that valuing a tower adds no entry to the
    // match's own list.
    const size_t shapes = mc->combat().towers._tower_check_shapes.size();
    // A tower soaks the smaller of its own limit and 1.5 times the threat. Once the threat passes
    // about 16.7 the small one is capped at 25 * 0.6 = 15; the big one can reach at most 100 * 0.6
    // * 0.7 = 42, from a threat of about 66.7.
    struct Case {
        const Spell& spell;
        double worth;
    } cases[] = {
        {*small, std::min(25.0, 1.5 * threat) * 0.6},       // reusable: its full value
        {*big, std::min(100.0, 1.5 * threat) * 0.6 * 0.7},  // kept only a while
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(t._shield_value(g, 0, c.spell), c.worth) << c.spell.spell_id;
    EXPECT_EQ(mc->combat().towers._tower_check_shapes.size(), shapes) << "the match's shape cache is left alone";
    me->hp = 30;  // health at or below the threat: dire
    EXPECT_DOUBLE_EQ(t._shield_value(g, 0, *small), std::min(25.0, 1.5 * threat) * 0.6 * BotThinking::DIRE);
    // Health goes back up so that the dire factor stays out of the wind shield's worth.
    me->hp = 200;
    const double risk = bot->ground()._risk(g, *me, BotPlayer::centre(g, *me));
    // With no risk at this spot the shield comes to 0.45 times the threat; each 0.1 of risk adds
    // 2.
    EXPECT_DOUBLE_EQ(t._shield_value(g, 0, *wind), (threat * 3.0 * 0.3 + 40.0 * risk) * 0.5) << "not urgent: halved";
    // No tower while flying.
    me->flight_active = true;
    EXPECT_EQ(t._shield_value(g, 0, *big), 0.0);
    me->flight_active = false;
}

TEST_F(Defences, ARockTrapEscapesIntoAReusableTowerFirst) {
    // The larger tower is listed first, so picking by book order would give 31 and fail the test.
    start({31, 2, 4, 10});
    if (!Loadout::by_id(2) || !Loadout::by_id(31)) GTEST_SKIP() << "content without the towers";
    Game& g = *rig->game;
    const std::optional<BotOption> out = bot->thinker()._escape(g, "rock");
    ASSERT_TRUE(out.has_value());
    ASSERT_TRUE(out->spell);
    EXPECT_EQ(out->spell->spell_id, 2) << "the reusable tower, though the other soaks more";
    EXPECT_EQ(out->value, 1000.0);
    // Checked before the cast below, where a negative slot would wrap to a huge index.
    ASSERT_GE(out->slot, 0);
    EXPECT_EQ(g.state().spell_panel->spells[static_cast<size_t>(out->slot)]->spell_id, 2) << "the slot holding it";
    // A trap of units never builds a tower: the Gate comes first.
    const std::optional<BotOption> unit = bot->thinker()._escape(g, "unit");
    ASSERT_TRUE(unit.has_value());
    EXPECT_EQ(unit->spell->spell_id, BotPlayer::GATE_ID);
}

TEST_F(Defences, BoxedInOnlyWhenNoWalkOrJumpGetsOut) {
    start({12});
    Game& g = *rig->game;
    EXPECT_FALSE(bot->thinker()._boxed(g)) << "open ground";
    const int x = static_cast<int>(me->mover->pos_x);
    // Two walls and a lid leave a chamber 40 pixels wide around the player, from y 140 down to the
    // ground at 400.
    fill(x - 60, x - 20, 100, 400);
    fill(x + 20, x + 60, 100, 400);
    fill(x - 60, x + 60, 100, 140);  // a lid
    // A new bot, so nothing from the open-ground answer can carry over.
    BotPlayer fresh(0, 2);
    EXPECT_TRUE(fresh.thinker()._boxed(g));
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

TEST_F(Defences, UnderAStrikeWithNoWayToWalkOutItGatesAway) {
    start({12, 4});
    if (!Loadout::by_id(12) || !Loadout::by_id(4)) GTEST_SKIP() << "content without Fire Ball or the Gate";
    Game& g = *rig->game;
    auto* mc = dynamic_cast<MatchCombat*>(g.ports().services.get());
    ASSERT_TRUE(mc);
    auto storm = std::make_shared<Spell>();
    storm->spell_id = BotHazards::STORM_SPELL;
    auto star = std::make_shared<Spell>();
    star->spell_id = BotHazards::STAR_STORM_SPELL;
    const double x = me->mover->pos_x;
    // The storms go straight into the match's active list, centred on the player. The rig is not
    // ticked afterwards, so both cases meet them unchanged.
    mc->combat().storms.active_storms.push_back({1, storm, {}, x, 2});
    mc->combat().storms.active_storms.push_back({1, star, {}, x, 2});
    EXPECT_DOUBLE_EQ(bot->ground()._hazard_cost(g, x), 80.0) << "both storms over its head";
    struct Case {
        int moved;
        bool gates;
    } cases[] = {{8, true}, {0, false}};
    for (const Case& c : cases) {
        BotPlayer b(0, 2);
        b.clock = BotClocks::counted(1);
        BotThinking& t = b.thinker();
        t._begin_thinking(g);
        // Thinking must run dry before _conclude picks a plan; the guard ends the loop if work
        // never runs out.
        for (int guard = 0; t.has_work() && guard < 100000; ++guard) t._think_one(g, 1000);
        // Set after the thinking, so the two cases differ only in what _conclude sees: with 8 the
        // walk out is no longer open, with 0 it still is.
        b.moved = c.moved;
        t._conclude(g);
        ASSERT_TRUE(b.plan.has_value()) << c.moved;
        ASSERT_TRUE(b.plan->spell);
        if (c.gates) {
            EXPECT_EQ(b.plan->spell->spell_id, BotPlayer::GATE_ID);
            // Ranks below the 1000 given to the escape from a rock trap.
            EXPECT_EQ(b.plan->value, 850.0);
            EXPECT_EQ(b.why, "out of the way of the armageddon: Arcane Gate");
            // The landing column is measured with the same hazard cost that gave 80 at the start.
            EXPECT_EQ(bot->ground()._hazard_cost(g, b.plan->point.x), 0.0) << "it lands clear of both";
        } else {
            EXPECT_NE(b.plan->spell->spell_id, BotPlayer::GATE_ID) << "it can still walk out of the way";
        }
    }
}

}  // namespace
}  // namespace qel
