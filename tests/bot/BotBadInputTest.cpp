// Bad input reaches the bot as settings, spell records and hotfixes: every
// case thinks to an end (an idle sample or "skip"), never a crash or a stall.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BotRig.h"
#include "bot/BotAim.h"
#include "bot/BotEval.h"
#include "bot/BotPlayer.h"
#include "bot/BotThinking.h"
#include "core/PixelTerrain.h"
#include "rules/StandardRules.h"

namespace qel {
namespace {

using json = nlohmann::json;

constexpr double INF = std::numeric_limits<double>::infinity();
// Ordered comparisons with NaN are false, so a bound written as "x < low" or "x > high" lets it
// through. That is why it gets cases of its own beside infinity and huge values.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(BotBadInput, ExtremeSpellFields) {
    auto tp = std::make_unique<PixelTerrain>();
    tp->terrain_image = test::flat_land(400, 300, 250);
    tp->width = 400;
    tp->height = 300;
    struct Case {
        const char* what;
        // The setters are plain function pointers, which only lambdas without captures convert to.
        // INF and NaN can be used inside them because they are namespace constants.
        void (*set)(Spell&);
    } cases[] = {
        {"gravity NaN", [](Spell& s) { s.gravity_override = NaN; }},
        {"gravity huge", [](Spell& s) { s.gravity_override = 1e300; }},
        {"hitbox NaN",
         [](Spell& s) {
             s.hitbox_radius = NaN;
             s.hitbox_scale = NaN;
         }},
        {"radius infinite", [](Spell& s) { s.explosion_radius = INF; }},
        {"radius NaN", [](Spell& s) { s.explosion_radius = NaN; }},
        {"homing rate NaN",
         [](Spell& s) {
             s.homing_steering_rate = NaN;
             s.homing_target_speed = INF;
         }},
        {"zero damage",
         [](Spell& s) {
             s.damage_max = 0;
             s.damage_min = 0;
         }},
        {"offset NaN",
         [](Spell& s) {
             s.blast_offset_y = NaN;
             s.knockback_force = INF;
         }},
    };
    for (const Case& c : cases) {
        Spell s;
        s.spell_id = 12;
        s.contact_cross_probe = true;
        // Runs after the defaults above, on a fresh Spell each time, so one case's bad values
        // can't leak into the next.
        c.set(s);
        const double g = BotAim::gravity_of(&s);
        EXPECT_TRUE(std::isfinite(g)) << c.what;
        const double r = BotAim::contact_radius(&s);
        EXPECT_FALSE(std::isnan(r)) << c.what;
        // The flight gets the gravity that gravity_of returned, while the spell passed beside it
        // still carries the raw bad fields. Both ways in are tried at once.
        const BotFlight f = BotAim::fly(*tp, {100, 100}, -0.5, 10.0, {}, {}, 8.0, g, &s, nullptr, Point2{300, 200});
        EXPECT_LE(f.ticks, BotAim::MAX_TICKS) << c.what;
        BotUnit u;
        u.pos = {120, 100};
        u.hp = 100;
        // The blast is 20 away from the unit and is not a direct hit, so the damage depends on
        // distance and explosion_radius. A NaN has to be dealt with before the result becomes an
        // int, as C++ leaves that conversion undefined.
        const int d = BotEval::damage_to(s, {100, 100}, u, false);
        EXPECT_GE(d, 0) << c.what;
    }
    // Non-finite aims and speeds fly nowhere.
    EXPECT_EQ(BotAim::fly(*tp, {100, 100}, NaN, 10.0).ticks, 0);
    EXPECT_EQ(BotAim::fly(*tp, {100, 100}, 0.0, INF).ticks, 0);
    EXPECT_EQ(BotThinking::increments_for(INF), 1);
    // Equal bounds leave a range of 200 - 200 = 0 to divide into steps, so a single increment is
    // expected, not zero.
    EXPECT_EQ(BotThinking::increments_for(22.5, 200, 200), 1) << "no charge range";
}

// Of the five bot entries only seats 0 and 1 exist in a match of two: the repeated 1, the 7 and
// the -1 must add no player. Levels and difficulties are checked for range only; the odd profiles
// are covered just by the match playing to its end.
TEST(BotBadInput, BotSettingsAreClamped) {
    test::use_content();
    test::MatchRig rig(StandardRules::build(),
                       json{{"players", 2},
                            {"seed", 4},
                            {"turn_time", 0},
                            {"round_limit", 4},
                            {"bots", {0, 1, 1, 7, -1}},
                            {"bot_levels", {-5, 9}},
                            {"bot_difficulties", {99, -3}},
                            {"bot_profiles", {-2, 40}}},
                       test::flat_land(1200, 600, 500), nullptr, test::assembled());
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    ASSERT_EQ(g.ports().seat_players.size(), 2u);
    for (const auto& [seat, p] : g.ports().seat_players) {
        auto* bot = dynamic_cast<BotPlayer*>(p.get());
        ASSERT_NE(bot, nullptr);
        EXPECT_GE(bot->level, 0);
        EXPECT_LE(bot->level, 2);
        EXPECT_GE(bot->difficulty, 0);
        EXPECT_LE(bot->difficulty, 3);
    }
    // The tick cap turns a stalled match into a failed expectation instead of a hanging test.
    for (int i = 0; i < 200000 && !g.game_over; ++i) rig.tick();
    EXPECT_TRUE(g.game_over);
}

TEST(BotBadInput, NoSpellBarOrLandThinksNothing) {
    test::use_content();
    test::MatchRig rig(StandardRules::build(), json{{"players", 2}, {"seed", 4}, {"turn_time", 0}},
                       test::flat_land(1200, 600, 500), nullptr, test::assembled());
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    while (!(g.current_player_index() == 0 && g.turn_phase() == TurnPhase::MOVE)) rig.tick();
    // Kept so that the same panel can be put back before the rig is torn down.
    SpellbookPanel* bar = g.spell_panel;
    g.spell_panel = nullptr;
    // This bot is not seated in the match; the test drives it by hand for seat 0.
    BotPlayer bot(0, 2);
    bot.clock = BotClocks::counted(1);
    bot.thinker()._begin_thinking(g);
    EXPECT_FALSE(bot.thinker().has_work());
    EXPECT_EQ(bot.why, "no spell bar or land");
    // The turn machine ends such a turn with a skip after its thinking time.
    bool skipped = false;
    // The rig is not ticked here, so repeated sampling alone has to bring the bot to its skip.
    for (int i = 0; i < 200 && !skipped; ++i) {
        const json s = bot.sample(g);
        // Element 5 of a sample is its list of commands, and the first entry of each command is
        // its name.
        for (const auto& c : s[5])
            if (c[0] == "skip") skipped = true;
    }
    g.spell_panel = bar;
    EXPECT_TRUE(skipped);
}

}  // namespace
}  // namespace qel
