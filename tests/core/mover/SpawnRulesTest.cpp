// Start spots: probe landings, column retries, the ISAAC pick on [seed, -2],
// stacking when spots run out, and team halves.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/PixelMover.h"
#include "core/SpawnRules.h"
#include "core/mover/MoverArena.h"
#include "platform/log/Log.h"
#include "world/ClassicRNG.h"

namespace qel {
namespace {

using test::MoverArena;

constexpr int W = 1920;
constexpr int H = 480;
constexpr int FLOOR = 300;

TEST(SpawnRules, LandingFindsTheGroundOrNothing) {
    MoverArena arena(W, H);
    arena.floor_at(FLOOR).fill(100, 40, 140, H).fill(500, H - 40, 540, H);
    arena.fill(800, 0, 840, H).fill(1000, 0, 1040, 10);
    PixelMover probe;
    probe.terrain = arena.build();
    probe.radius = SpawnRules::DISC_RADIUS;
    const int y = SpawnRules::landing(probe, 300, H);
    EXPECT_GE(y, FLOOR - 2);
    EXPECT_LE(y, FLOOR + 2);  // half resolution: the feet may lie in the top cell row
    EXPECT_EQ(SpawnRules::landing(probe, 120, H), -1);  // top row already in land
    EXPECT_EQ(SpawnRules::landing(probe, 820, H), -1);
    EXPECT_GT(SpawnRules::landing(probe, 1020, H), 0);  // land above the probe's start
    MoverArena low(W, H);
    low.floor_at(H - 40);  // only within the bottom 64 rows
    probe.terrain = low.build();
    EXPECT_EQ(SpawnRules::landing(probe, 300, H), -1);
}

TEST(SpawnRules, TwoSeatsOnFlatGround) {
    MoverArena arena(W, H);
    arena.floor_at(FLOOR);
    PixelTerrain* t = arena.build();
    for (int64_t seed : {int64_t{0}, int64_t{1}, int64_t{77}, int64_t{123456}}) {
        const auto spots = SpawnRules::feet(t, W, H, 2, seed);
        ASSERT_EQ(spots.size(), 2u);
        ClassicRNG rng(seed, -2);
        const int a = rng.next_bounded_fast(2);
        EXPECT_EQ(spots[0].x, a == 0 ? 640 : 1280) << seed;
        EXPECT_EQ(spots[1].x, a == 0 ? 1280 : 640) << seed;
        EXPECT_EQ(spots[0].y, spots[1].y);
    }
}

TEST(SpawnRules, RetriesWithMoreColumnsAndEveryPeerAgrees) {
    MoverArena arena(W, H);
    arena.fill(0, FLOOR, 700, H);  // ground only on the left
    PixelTerrain* t = arena.build();
    // 3 columns give one spot, 7 give two, 11 give 160, 320, 480, 640.
    const auto spots = SpawnRules::feet(t, W, H, 3, 42);
    ASSERT_EQ(spots.size(), 3u);
    std::set<int> xs;
    for (const Vec2i& s : spots) {
        EXPECT_TRUE(s.x == 160 || s.x == 320 || s.x == 480 || s.x == 640) << s.x;
        xs.insert(s.x);
    }
    EXPECT_EQ(xs.size(), 3u);
    EXPECT_EQ(SpawnRules::feet(t, W, H, 3, 42), spots);
}

TEST(SpawnRules, FewerSpotsThanSeatsStacksLaterSeats) {
    MoverArena arena(W, H);
    arena.fill(955, FLOOR, 965, H);  // a pillar: at most three columns of any try land on it
    PixelTerrain* t = arena.build();
    const auto spots = SpawnRules::feet(t, W, H, 6, 9);
    ASSERT_EQ(spots.size(), 6u);
    int stacked = 0;
    for (size_t p = 0; p < spots.size(); ++p) {
        EXPECT_GE(spots[p].x, 940);
        EXPECT_LE(spots[p].x, 980);
        bool on_earlier = false;
        for (size_t q = 0; q < p; ++q) on_earlier |= spots[p] == Vec2i{spots[q].x, spots[q].y - 32};
        stacked += on_earlier;
    }
    EXPECT_GE(stacked, 3);
    // The last seats always stand on someone: the first ones took the spots.
    EXPECT_GT(spots[0].y, spots[5].y);
}

TEST(SpawnRules, NoStandingSpotLogsAndStacksOnTheCentre) {
    MoverArena arena(W, H);
    PixelTerrain* t = arena.build();
    LogCapture log;
    const auto spots = SpawnRules::feet(t, W, H, 4, 5);
    ASSERT_EQ(spots.size(), 4u);
    EXPECT_EQ(spots[0], (Vec2i{W / 2, H / 2}));
    EXPECT_EQ(spots[1], (Vec2i{W / 2, H / 2 - 32}));
    EXPECT_EQ(log.count(LogLevel::WARN), 1u);

    const auto teams = SpawnRules::feet(t, W, H, 2, 5, {0, 1});
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(teams[0], (Vec2i{W / 4, H / 2}));

    EXPECT_TRUE(SpawnRules::feet(t, W, H, 0, 5).empty());
    EXPECT_TRUE(SpawnRules::feet(t, 0, H, 2, 5).empty());
    EXPECT_TRUE(SpawnRules::feet(t, W, H, 1000, 5).empty());
}

TEST(SpawnRules, TeamsPickFromTheirHalves) {
    MoverArena arena(W, H);
    arena.floor_at(FLOOR);
    PixelTerrain* t = arena.build();
    const std::vector<int> sides = {0, 1, 0, 1};
    for (int64_t seed : {int64_t{3}, int64_t{4}, int64_t{5}}) {
        const auto spots = SpawnRules::feet(t, W, H, 4, seed, sides);
        ASSERT_EQ(spots.size(), 4u);
        for (size_t p = 0; p < 4; ++p) {
            const int local = spots[p].x - (sides[p] == 1 ? 960 : 0);
            // Half columns as if for four seats on a half-width arena.
            EXPECT_TRUE(local == 192 || local == 384 || local == 576 || local == 768) << spots[p].x;
        }
        EXPECT_NE(spots[0].x, spots[2].x);
        EXPECT_NE(spots[1].x, spots[3].x);
    }
}

TEST(SpawnRules, SeatsFromTwoToSix) {
    MoverArena arena(W, H);
    arena.floor_at(FLOOR);
    PixelTerrain* t = arena.build();
    for (int players = 2; players <= 6; ++players) {
        const auto spots = SpawnRules::feet(t, W, H, players, 1000 + players);
        ASSERT_EQ(spots.size(), static_cast<size_t>(players));
        std::set<int> xs;
        for (const Vec2i& s : spots) xs.insert(s.x);
        EXPECT_EQ(xs.size(), static_cast<size_t>(players));
        for (int k = 0; k < players; ++k) EXPECT_TRUE(xs.count(W * (k + 1) / (players + 1))) << players;
    }
}

}  // namespace
}  // namespace qel
