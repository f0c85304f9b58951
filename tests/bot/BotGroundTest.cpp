// The bot's picture of the ground: walk and jump forecasts on probe bodies,
// hazard costs, spot scores, and forecasts spread over samples.
#include <gtest/gtest.h>

#include "BotRig.h"
#include "bot/BotEval.h"
#include "bot/BotGround.h"
#include "bot/BotHazards.h"
#include "bot/BotPlayer.h"
#include "bot/BotThinking.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "match/Game.h"
#include "rules/StandardRules.h"

namespace qel {
namespace {

using json = nlohmann::json;

// A hazard's cost falls in a straight line from its full value at the centre to half at its reach,
// and is nothing from the reach on. For reach 200 and cost 80, a spot 100 px off costs 80 * (1 -
// 0.5 * 100 / 200) = 60 on either side.
TEST(BotHazards, CostFallsOffToHalfAtTheReach) {
    const std::vector<BotHazards::Hazard> one = {{500.0, 200.0, 80.0}};
    // 699 and 700 pin the jump at the rim: 199 px off still costs 40.2, while at exactly 200 px
    // the hazard has stopped counting.
    struct Case {
        double x, cost;
    } cases[] = {{500, 80}, {600, 60}, {400, 60}, {699, 80 * (1 - 0.5 * 199 / 200.0)}, {700, 0}, {900, 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(BotHazards::cost_at(one, c.x), c.cost) << c.x;
    const std::vector<BotHazards::Hazard> two = {{500.0, 200.0, 80.0}, {520.0, 100.0, 40.0}};
    // The spot is 20 px from the first hazard, which gives 76, and on the centre of the second,
    // which gives its whole 40: 116 together.
    EXPECT_DOUBLE_EQ(BotHazards::cost_at(two, 520.0), 80 * (1 - 0.5 * 20 / 200.0) + 40.0) << "costs add up";
    double reach = 0, cost = 0;
    ASSERT_TRUE(BotHazards::event_row("fissure", reach, cost));
    EXPECT_EQ(reach, 170.0);
    EXPECT_EQ(cost, 90.0);
    EXPECT_FALSE(BotHazards::event_row("monkeys", reach, cost)) << "an event without a row costs nothing";
}

// Two seats on flat land with no turn time. The bot under test is never seated: it is built beside
// the match and asked for forecasts directly, so the wizard moves only if a forecast wrongly moves
// it.
struct GroundMatch : ::testing::Test {
    void SetUp() override {
        test::use_content();
        rig = std::make_unique<test::MatchRig>(StandardRules::build(),
                                               json{{"players", 2}, {"seed", 3}, {"turn_time", 0}},
                                               test::flat_land(960, 480, 400), nullptr, test::assembled());
        ASSERT_TRUE(rig->start());
        // The body needs some ticks to come to rest; the tests read their distances and feet from
        // a wizard standing on the ground, which the assertion below makes sure of.
        rig->tick(30);
        me = rig->game->player(0);
        ASSERT_TRUE(me && me->mover && me->mover->on_ground);
        bot = std::make_unique<BotPlayer>(0, 2);
        // A counted clock moves on by readings instead of real time, so the speed of the machine
        // can't change how far a forecast gets.
        bot->clock = BotClocks::counted(1);
    }
    // Empties the columns from `from` up to but without `to`, over the full height, so that no
    // floor is left below and a body falls out of the land. The range is cut to the picture's 960
    // columns.
    void clear_columns(int from, int to) {
        for (int x = std::max(0, from); x < std::min(960, to); ++x)
            for (int y = 0; y < 480; ++y)
                rig->game->pixel_terrain()->terrain_image->set_pixel(x, y, Color8{0, 0, 0, 0});
    }
    // Makes a solid box, right and lower bounds excluded. Nothing is clamped here, so callers must
    // stay inside the picture. y grows downward: a box that ends at y 400 stands on the ground.
    void fill(int x0, int x1, int y0, int y1) {
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                rig->game->pixel_terrain()->terrain_image->set_pixel(x, y, Color8{9, 9, 9, 255});
    }
    int my_x() const { return static_cast<int>(me->mover->pos_x); }

    // Declared before the bot, so the match is destroyed after it; `me` points into the game the
    // rig holds and owns nothing.
    std::unique_ptr<test::MatchRig> rig;
    Player* me = nullptr;
    std::unique_ptr<BotPlayer> bot;
};

// The land ends 60 px to the right, and later a wall 300 px high rises 17 px to the left. The edge
// is given the body's radius as slack, since a round body can hang over it that far before its
// centre tells.
TEST_F(GroundMatch, AWalkStopsAtTheCliffEdgeAndAtAWall) {
    Game& g = *rig->game;
    const double x0 = me->mover->pos_x, y0 = me->mover->pos_y;
    const int edge = my_x() + 60;
    clear_columns(edge, 960);
    const std::vector<Point2> right = bot->ground()._walk_forecast(g, *me, 1);
    ASSERT_FALSE(right.empty()) << "it gets some way before the edge";
    for (const Point2& f : right) EXPECT_LT(f.x, edge + me->mover->radius) << "no spot past the edge";
    // A wall straight ahead to the left: no progress, no spot.
    fill(my_x() - 57, my_x() - 17, 100, 400);
    EXPECT_TRUE(bot->ground()._walk_forecast(g, *me, -1).empty());
    // The forecasts moved nothing of the match.
    EXPECT_EQ(me->mover->pos_x, x0);
    EXPECT_EQ(me->mover->pos_y, y0);
    EXPECT_TRUE(me->mover->on_ground);
}

// With everything gone from 30 px to the right, a long jump that way finds nothing to come down on
// and yields no value. The land on the left is whole, so the same jump there must land.
TEST_F(GroundMatch, AJumpIntoTheWaterHasNoLanding) {
    Game& g = *rig->game;
    clear_columns(my_x() + 30, 960);
    EXPECT_FALSE(bot->ground()._jump_cached(g, *me, "long_jump", 1).has_value());
    const std::optional<Point2> left = bot->ground()._jump_cached(g, *me, "long_jump", -1);
    ASSERT_TRUE(left.has_value());
    EXPECT_LT(left->x, me->mover->pos_x - 12.0);
    EXPECT_NEAR(left->y, 400.0, 2.0) << "its feet on the ground";
}

// With the only foe dead, the score comes down to 0.15 times the room on the tighter side less 70
// times the dunk risk. No hazard is about, so any term left over would break the equality.
TEST_F(GroundMatch, WithoutAFoeASpotScoresRoomRiskAndHazardsAlone) {
    Game& g = *rig->game;
    g.set_player_dead(1, true);
    const Point2 feet{me->mover->pos_x, me->mover->pos_y + me->mover->radius};
    BotThinking& t = bot->thinker();
    const double room = std::min(t._room_from(g, feet, -1), t._room_from(g, feet, 1));
    // The risk is asked for at the body's centre, while the score takes the feet, one radius
    // lower.
    const double risk = BotEval::dunk_risk(g, {feet.x, feet.y - me->mover->radius}, 2.0 * me->mover->radius, false);
    EXPECT_DOUBLE_EQ(bot->ground()._spot_score(g, *me, feet), 0.15 * room - 70.0 * risk);
    g.set_player_dead(1, false);
    EXPECT_NE(bot->ground()._spot_score(g, *me, feet), 0.15 * room - 70.0 * risk) << "a foe adds its terms";
}

// One bot is allowed a single slice per call and the other works its forecasts out on demand;
// walks and jumps must agree exactly, so a forecast taken up again must carry on from where it
// paused.
TEST_F(GroundMatch, ForecastsSpreadOverSamplesGiveTheSameResults) {
    Game& g = *rig->game;
    fill(my_x() + 40, my_x() + 48, 380, 400);  // a low step to the right
    BotPlayer spread(0, 2);
    // Each clock reading passes the forecast budget: one slice of steps a sample.
    spread.clock = BotClocks::counted(BotGround::FORECAST_USEC);
    int samples = 0;
    // The cap of 1000 calls turns a forecast that never finishes into a failed check instead of a
    // hang.
    while (spread.ground().forecasts_made < 6 && samples < 1000) {
        spread.ground()._forecast_one_jump(g);
        ++samples;
    }
    EXPECT_EQ(spread.ground().forecasts_made, 6);
    EXPECT_GT(samples, 6) << "one slice a sample";
    for (int dir : {-1, 1}) {
        EXPECT_EQ(spread.ground()._walk_forecast(g, *me, dir), bot->ground()._walk_forecast(g, *me, dir));
        for (const char* kind : BotGround::JUMP_KINDS) {
            // The spread bot is only asked for what it already knows. The count checked below
            // shows that these questions started no new forecast.
            EXPECT_EQ(spread.ground()._jump_known(g, *me, kind, dir), bot->ground()._jump_cached(g, *me, kind, dir));
        }
    }
    EXPECT_EQ(spread.ground().forecasts_made, 6) << "nothing was forecast twice";
    // With all six made, a further call must find nothing to do.
    spread.ground()._forecast_one_jump(g);
    EXPECT_EQ(spread.ground().forecasts_made, 6);
}

// Two bots of the same seat and level must pick alike, even though only one of them runs on the
// counted clock. Having a result at all is compared first, so neither side is read when empty.
TEST_F(GroundMatch, BestJumpAndWanderAreRepeatable) {
    Game& g = *rig->game;
    const std::optional<BotJump> a = bot->ground()._best_jump(g);
    BotPlayer other(0, 2);
    const std::optional<BotJump> b = other.ground()._best_jump(g);
    ASSERT_EQ(a.has_value(), b.has_value());
    if (a) {
        EXPECT_EQ(a->kind, b->kind);
        EXPECT_EQ(a->dir, b->dir);
        EXPECT_EQ(a->gain, b->gain);
    }
    const std::optional<BotWander> wa = bot->ground()._wander_spot(g), wb = other.ground()._wander_spot(g);
    ASSERT_EQ(wa.has_value(), wb.has_value());
    if (wa) {
        EXPECT_EQ(wa->spot, wb->spot);
    }
    // A blocked jump is never chosen.
    if (a) {
        bot->ground().blocked_jumps.emplace_back(a->kind, a->dir);
        // Blocking the winner may leave another jump or none; both are fine, as long as the same
        // kind and direction don't come back together.
        const std::optional<BotJump> c = bot->ground()._best_jump(g);
        if (c) {
            EXPECT_FALSE(c->kind == a->kind && c->dir == a->dir);
        }
    }
}

}  // namespace
}  // namespace qel
