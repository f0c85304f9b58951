// The planners of special spells and the Gate: refusals that keep the bot
// from hurting itself or wasting a cast, the arrow's reach, the sealed test,
// and Gate landings that keep away from where the wendrel stands.

#include <gtest/gtest.h>

#include "BotRig.h"
#include "bot/BotEval.h"
#include "bot/BotPlayer.h"
#include "bot/BotSpecial.h"
#include "bot/BotThinking.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "rules/StandardRules.h"

namespace qel {
namespace {

using json = nlohmann::json;

struct SpecialMatch : ::testing::Test {
    std::unique_ptr<test::MatchRig> rig;
    void start(std::shared_ptr<Image> land, int seats = 2) {
        test::use_content();
        rig = std::make_unique<test::MatchRig>(StandardRules::build(),
                                               json{{"players", seats}, {"seed", 3}, {"turn_time", 0}}, std::move(land),
                                               nullptr, test::assembled());
        ASSERT_TRUE(rig->start());
        rig->tick(30);
    }
    Game& g() { return *rig->game; }
    std::vector<BotUnit> units() { return BotEval::units(g()); }
};

TEST_F(SpecialMatch, MaelstromNearItsOwnWendrelIsRefused) {
    start(test::flat_land(1200, 600, 500));
    auto all = units();
    ASSERT_EQ(all.size(), 2u);
    BotUnit foe = all[1];
    // The water reaches the foe through a gap under it.
    const int fx = static_cast<int>(foe.pos.x);
    for (int x = fx - 40; x < fx + 40; ++x)
        for (int y = 0; y < 600; ++y) g().pixel_terrain()->terrain_image->set_pixel(x, y, Color8{0, 0, 0, 0});
    EXPECT_TRUE(BotSpecial::maelstrom_plan(g(), 0, foe, all).ok) << "a foe far away over open water";
    foe.pos.x = all[0].pos.x + 150;
    EXPECT_FALSE(BotSpecial::maelstrom_plan(g(), 0, foe, all).ok);
}

TEST_F(SpecialMatch, DelugeUnderAnOverhangIsRefused) {
    auto land = test::flat_land(1200, 600, 500);
    start(land);
    auto all = units();
    EXPECT_TRUE(BotSpecial::deluge_plan(g(), 0, all[1], all).ok);
    // A roof over the foe.
    const int fx = static_cast<int>(all[1].pos.x);
    for (int x = fx - 30; x < fx + 30; ++x)
        for (int y = 300; y < 310; ++y) g().pixel_terrain()->terrain_image->set_pixel(x, y, Color8{9, 9, 9, 255});
    EXPECT_FALSE(BotSpecial::deluge_plan(g(), 0, all[1], all).ok);
}

TEST_F(SpecialMatch, ShockBlockedByAnotherBodyOrNearRockIsRefused) {
    start(test::flat_land(1200, 600, 500), 3);
    auto all = units();
    ASSERT_EQ(all.size(), 3u);
    const UnitMask::Bodies discs = UnitMask::discs(g().match_surface(), &g().player(0)->unit_surface());
    // Seat 1 stands between seat 0 and seat 2 on flat land.
    EXPECT_FALSE(BotSpecial::shock_plan(g(), 0, all[0].pos, all[2], discs, all).ok);
    // A thick wall in front of the caster: ten rock steps or more.
    const int cx = static_cast<int>(all[0].pos.x);
    for (int x = cx + 30; x < cx + 200; ++x)
        for (int y = 0; y < 600; ++y) g().pixel_terrain()->terrain_image->set_pixel(x, y, Color8{9, 9, 9, 255});
    EXPECT_FALSE(BotSpecial::shock_plan(g(), 0, all[0].pos, all[1], discs, all).ok);
}

TEST_F(SpecialMatch, VolleyCountsFromAHotfixAreCapped) {
    start(test::flat_land(1200, 600, 500));
    auto all = units();
    Spell volley;
    volley.sky_volley_count = 1 << 30;
    volley.sky_volley_spread = 0.0;
    const BotPlan p = BotSpecial::volley_plan(g(), 0, volley, all[1], all);
    ASSERT_TRUE(p.ok);
    EXPECT_LE(p.value, BotSpecial::MAX_VOLLEY * (volley.damage_max + BotEval::KILL) + 1.0);
}

TEST(BotSpecial, ArrowReach) {
    Spell a;
    a.spell_id = 110;
    EXPECT_EQ(BotSpecial::arrow_reach(a), 200);
    a.spell_id = 13;
    EXPECT_EQ(BotSpecial::arrow_reach(a), 250);
    const int bars[] = {20, 45, 70, 100};
    const double speeds[] = {9.5, 14.5, 18.5, 22.5};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(BotAim::speed_for_bar(bars[i]), speeds[i]);
}

TEST_F(SpecialMatch, SealedCountsOpenProbes) {
    start(test::flat_land(1200, 600, 500));
    Player* w = g().player(0);
    const Point2 c = BotPlayer::centre(g(), *w);
    const double r = w->mover->radius + BotThinking::SEAL_GAP;
    PixelTerrain* t = g().pixel_terrain();
    // Fill every probe point, then open a number of them again.
    auto probe_at = [&](int k) {
        const double a = DetMath::TAU * k / BotThinking::SEAL_PROBES;
        return std::pair<int, int>{static_cast<int>(std::floor(c.x + DetMath::cos(a) * r)),
                                   static_cast<int>(std::floor(c.y + DetMath::sin(a) * r))};
    };
    struct Case {
        int open;
        bool sealed;
    } cases[] = {{3, true}, {4, false}};
    for (const Case& cs : cases) {
        for (int k = 0; k < BotThinking::SEAL_PROBES; ++k) {
            const auto [x, y] = probe_at(k);
            t->terrain_image->set_pixel(x, y, Color8{9, 9, 9, k < cs.open ? uint8_t{0} : uint8_t{255}});
        }
        BotPlayer bot(0, 1);
        bot.thinker().ctx.units = BotEval::units(g());
        EXPECT_EQ(!bot.thinker()._sealed(g(), 0).empty(), cs.sealed) << cs.open;
    }
}

TEST_F(SpecialMatch, SafeGateSpotKeepsAwayFromTheWendrel) {
    start(test::flat_land(1400, 600, 500));
    BotPlayer bot(0, 1);
    const std::optional<Point2> spot = bot.thinker()._safe_gate_spot(g());
    ASSERT_TRUE(spot.has_value());
    const Point2 me = BotPlayer::centre(g(), *g().player(0));
    EXPECT_GE(std::hypot(spot->x - me.x, spot->y - 16.0 - me.y), 128.0);
    EXPECT_TRUE(BotThinking::gate_spot_valid(g(), *g().player(0), *spot));
    // Inside the land, or on another wendrel, a Gate cannot land.
    EXPECT_FALSE(BotThinking::gate_spot_valid(g(), *g().player(0), {spot->x, 560.0}));
    const Point2 other = BotPlayer::centre(g(), *g().player(1));
    EXPECT_FALSE(BotThinking::gate_spot_valid(g(), *g().player(0), {other.x, other.y + 16.0}));
}

TEST_F(SpecialMatch, BombFuseAndBottomEdge) {
    start(test::flat_land(1200, 600, 500));
    Spell bomb;
    bomb.spell_id = 14;
    bomb.contact_cross_probe = true;
    bomb.fuse_frames = 0;
    bomb.fuse_time = 0.0;
    const BotFlight rest = BotSpecial::bomb_fly(*g().pixel_terrain(), {300, 300}, 0.0, 10.0, bomb, {}, {});
    EXPECT_EQ(rest.hit, "rest");
    EXPECT_EQ(rest.ticks, 0) << "a bomb without a fuse rests at its muzzle at once";
    EXPECT_EQ(rest.land.x, 300 + BotAim::muzzle(&bomb));
    // Thrown down a hole through the bottom edge: no landing.
    for (int x = 580; x < 620; ++x)
        for (int y = 0; y < 600; ++y) g().pixel_terrain()->terrain_image->set_pixel(x, y, Color8{0, 0, 0, 0});
    // Flushed, as every edit of the rock is: the forecast reads the rock of the terrain's revision.
    g().pixel_terrain()->_flush_dirty_chunks();
    bomb.fuse_frames = 500;
    const BotFlight gone = BotSpecial::bomb_fly(*g().pixel_terrain(), {600, 300}, DetMath::PIO2, 2.0, bomb, {}, {});
    EXPECT_EQ(gone.hit, "");
    // A huge fuse from a hotfix is cut, so the forecast ends.
    bomb.fuse_frames = 1 << 30;
    EXPECT_EQ(BotSpecial::bomb_fuse(bomb), BotSpecial::MAX_FUSE);
}

TEST_F(SpecialMatch, FansAndSprays) {
    start(test::flat_land(1400, 600, 500));
    auto all = units();
    const Point2 from = all[0].pos;
    const BotShooter me{std::floor(from.x), std::floor(from.y), 16};
    const UnitMask::Bodies discs = UnitMask::discs(g().match_surface());
    // A spray without its glob record has nothing to spray.
    Spell spray;
    spray.spell_id = 18;
    EXPECT_FALSE(BotSpecial::spray_search(g(), 0, spray, from, all[1], discs, me, all, 0).ok);
    // A fan's count from a hotfix is capped; some part of the search finds the foe.
    Spell fan;
    fan.spell_id = 50;
    fan.contact_cross_probe = true;
    fan.projectile_count = 1 << 30;
    fan.spread_angle = 5.0;
    fan.base_speed = 700.0;
    double best = 0.0;
    for (int part = 0; part < BotSpecial::FAN_PARTS; ++part) {
        const BotPlan p = BotSpecial::fan_search(g(), 0, fan, from, all[1], discs, me, all, part);
        if (p.ok) best = std::max(best, p.value);
    }
    EXPECT_GT(best, 0.0);
    EXPECT_LE(best, BotSpecial::MAX_FAN * (fan.damage_max + BotEval::KILL + BotEval::DUNK + 250));
}

TEST_F(SpecialMatch, TwoFoesAndABombGive128Jobs) {
    test::use_content();
    rig = std::make_unique<test::MatchRig>(StandardRules::build(),
                                           json{{"players", 3},
                                                {"seed", 3},
                                                {"turn_time", 0},
                                                {"spell_rounds", false},
                                                {"arena_books", {{"nobody", {12}}}}},
                                           test::flat_land(1400, 600, 500), nullptr, test::assembled());
    ASSERT_TRUE(rig->start());
    g().books().set_player_loadouts({{14}, {14}, {14}});
    while (!(g().current_player_index() == 0 && g().turn_phase() == TurnPhase::MOVE)) rig->tick();
    BotPlayer bot(0, 1);
    bot.thinker()._begin_thinking(g());
    EXPECT_EQ(bot.thinker().jobs.size(), 128u) << bot.why << " bar " << g().state().spell_panel->spells.size();
}

}  // namespace
}  // namespace qel
