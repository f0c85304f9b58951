// Start spots: probe landings, column retries, the ISAAC pick on [seed, -2],
// stacking when spots run out, and team halves.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/ClassicRNG.h"
#include "core/PixelMover.h"
#include "core/SpawnRules.h"
#include "core/mover/MoverArena.h"
#include "platform/log/Log.h"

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

// The pick written out from its rule: one next_bounded_fast per seat that takes
// a column (the last remaining spot fills the hole) or stands on an earlier
// seat, in seat order, from one generator on [seed, -2].
std::vector<Vec2i> reference_pick(const std::vector<std::vector<Vec2i>>& lists, const std::vector<int>& side_of,
                                  int64_t seed, Vec2i fallback) {
    std::vector<std::vector<Vec2i>> spots = lists;
    std::vector<size_t> left;
    for (const auto& l : spots) left.push_back(l.size());
    ClassicRNG rng(seed, -2);
    std::vector<Vec2i> out;
    for (size_t p = 0; p < side_of.size(); ++p) {
        const size_t s = static_cast<size_t>(side_of[p]);
        if (left[s] > 0) {
            const auto a = static_cast<size_t>(rng.next_bounded_fast(static_cast<int32_t>(left[s])));
            out.push_back(spots[s][a]);
            --left[s];
            spots[s][a] = spots[s][left[s]];
        } else if (p > 0) {
            const Vec2i under = out[static_cast<size_t>(rng.next_bounded_fast(static_cast<int32_t>(p)))];
            out.emplace_back(under.x, under.y - 32);
        } else {
            out.push_back(fallback);
        }
    }
    return out;
}

std::vector<Vec2i> columns(PixelTerrain* t, int count, int base, int span) {
    PixelMover probe;
    probe.terrain = t;
    probe.radius = 16;
    std::vector<Vec2i> out;
    for (int k = 0; k < count; ++k) {
        const int x = span * (k + 1) / (count + 1) + base;
        const int y = SpawnRules::landing(probe, x, H);
        if (y >= 0) out.emplace_back(x, y);
    }
    return out;
}

// Seat counts that are not powers of two take the generator's remainder path;
// seats beyond the list of sides take p & 1; too few spots stack seats.
TEST(SpawnRules, PickDrawsInSeatOrderFromTheSeededGenerator) {
    MoverArena flat(W, H);
    flat.ground(0, W, [](int x) { return FLOOR - (x / 97) % 5; });
    PixelTerrain* t = flat.build();
    MoverArena sparse(W, H);
    sparse.fill(300, FLOOR, 302, H).fill(1500, FLOOR, 1502, H);
    PixelTerrain* few = sparse.build();

    for (int64_t seed : {int64_t{0}, int64_t{9}, int64_t{-77}, int64_t{1} << 40}) {
        for (int players : {3, 5, 6}) {
            const std::vector<int> ffa(static_cast<size_t>(players), 0);
            EXPECT_EQ(SpawnRules::feet(t, W, H, players, seed),
                      reference_pick({columns(t, players, 0, W)}, ffa, seed, {W / 2, H / 2}))
                << seed << " " << players;
        }
        // Five seats, sides given for three: seats 3 and 4 take sides 1 and 0.
        const std::vector<int> sides = {1, 0, 1};
        const std::vector<int> side_of = {1, 0, 1, 1, 0};
        EXPECT_EQ(SpawnRules::feet(t, W, H, 5, seed, sides),
                  reference_pick({columns(t, 5, 0, W / 2), columns(t, 5, W / 2, W / 2)}, side_of, seed,
                                 {W / 4, H / 2}))
            << seed;
    }

    // Two narrow pillars: every try (6, 10, ... 98 columns) falls short of six
    // seats, so the last one stands and the rest stack.
    const std::vector<Vec2i> last = columns(few, 98, 0, W);
    ASSERT_LT(last.size(), 6u);
    ASSERT_GT(last.size(), 0u);
    for (int64_t seed : {int64_t{0}, int64_t{-77}}) {
        EXPECT_EQ(SpawnRules::feet(few, W, H, 6, seed),
                  reference_pick({last}, std::vector<int>(6, 0), seed, {W / 2, H / 2}))
            << seed;
    }
}

}  // namespace
}  // namespace qel
