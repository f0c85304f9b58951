/*
 * Checks the terrain generator's profiles, subdivision rules, overlays, towers and tile sampling
 * against fixed counts and replayed draws. Many tests run a second ClassicRNG from the same seed
 * beside the generator, so a draw added, dropped or moved shows as a different number. A profile
 * hands back its generator, and the overlays go on drawing from it, so the profile has to be made
 * first. The size override and the last metadata are shared by the whole class and outlast a
 * single call.
 */
#include "world/ClassicTerrainGen.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace qel {
namespace {

using CTG = ClassicTerrainGen;

// `points` is the count after subdivision. A pass puts one sample between each pair of neighbours
// and turns n points into 2n - 1: ten control points become 19, 37 and then 73, the count for type
// 0.
struct ProfileFacts {
    int type;
    int32_t w, h;
    size_t points;
    bool ends_sunk;  // both ends at h + 64
};

// Final point counts of each profile at the standard sizes.
TEST(ClassicTerrainGen, ProfileSizesAndEndsByType) {
    const ProfileFacts table[] = {
        {0, 1920, 960, 73, true},    {1, 1920, 960, 1153, true}, {3, 1920, 960, 39, true},
        {4, 1920, 960, 3073, false}, {5, 1920, 960, 49, false},  {7, 1920, 960, 77, true},
        {8, 3840, 480, 233, false},  {9, 1920, 960, 3073, false},
    };
    for (int64_t seed : {12345LL, 7LL, -99LL}) {
        for (const auto& f : table) {
            const auto dims = CTG::get_dimensions(f.type);
            ASSERT_EQ(dims.first, f.w);
            ASSERT_EQ(dims.second, f.h);
            auto prof = CTG::generate_with_rng(f.type, f.w, f.h, seed);
            EXPECT_EQ(prof.heights.size(), f.points) << "type " << f.type;
            if (f.ends_sunk) {
                EXPECT_EQ(prof.heights.front(), f.h + 64) << "type " << f.type;
                EXPECT_EQ(prof.heights.back(), f.h + 64) << "type " << f.type;
            }
            // The same seed must give the same heights and leave the generator at the same place.
            // The next draw is compared because the overlays continue from there.
            auto again = CTG::generate_with_rng(f.type, f.w, f.h, seed);
            EXPECT_EQ(again.heights, prof.heights);
            EXPECT_EQ(again.rng.next_int(), prof.rng.next_int());
        }
    }
}

TEST(ClassicTerrainGen, SkyCastlesHaveNoProfileAndDrawNothing) {
    for (int type : {2, 6}) {
        auto prof = CTG::generate_with_rng(type, 1920, 960, 55);
        EXPECT_TRUE(prof.heights.empty());
        ClassicRNG fresh(55, -1);
        // An untouched generator has 256 left and each draw takes one. This must be read before
        // the next line, which draws.
        EXPECT_EQ(prof.rng.remaining(), 256);
        EXPECT_EQ(prof.rng.next_int(), fresh.next_int());
    }
}

TEST(ClassicTerrainGen, UnknownTypesWarnAndBuildGrassyHills) {
    for (int type : {10, 11, -1}) {
        LogCapture cap;
        // The warning is expected, so it's kept off the console; the capture still receives it.
        // The console is switched back on before anything is checked.
        Log::set_console(false);
        auto prof = CTG::generate_with_rng(type, 1920, 960, 42);
        Log::set_console(true);
        EXPECT_TRUE(cap.contains("ClassicTerrainGen: unsupported type " + std::to_string(type) +
                                 ", falling back to type 0"));
        auto grassy = CTG::generate_with_rng(0, 1920, 960, 42);
        EXPECT_EQ(prof.heights, grassy.heights);
    }
}

TEST(ClassicTerrainGen, SizeOverrideNeedsBothComponents) {
    CTG::set_size_override(1280, 480);
    for (int type = 0; type <= 10; ++type) {
        EXPECT_EQ(CTG::get_dimensions(type), std::make_pair(1280, 480)) << type;
    }
    // One zero component switches the whole override off, so each type is back at its own standard
    // size.
    CTG::set_size_override(1280, 0);
    EXPECT_EQ(CTG::get_dimensions(8), std::make_pair(3840, 480));
    EXPECT_EQ(CTG::get_dimensions(0), std::make_pair(1920, 960));
    // The override is static and would carry over into later tests in the same process, which
    // expect the standard sizes.
    CTG::set_size_override(0, 0);
}

// Original control points sit every 8th sample after three passes; the
// second point shows whether the draw of the first was spent.
TEST(ClassicTerrainGen, FirstPointDrawIsSpentByGrassyHillsAndArcaneCrystals) {
    {
        ClassicRNG twin(9, -1);
        // The first point ends up at a fixed height, but its draw is still taken. Without this
        // discarded call the twin would be one draw behind and p1 would be wrong.
        twin.next_bounded_fast(600);
        const int32_t p1 = (720 - twin.next_bounded_fast(600)) / 2;
        auto prof = CTG::generate_with_rng(0, 1920, 960, 9);
        EXPECT_EQ(prof.heights[8], p1);
    }
    {
        ClassicRNG twin(9, -1);
        twin.next_bounded_fast(480);
        const int32_t p1 = 600 - twin.next_bounded_fast(480);
        auto prof = CTG::generate_with_rng(8, 3840, 480, 9);
        EXPECT_EQ(prof.heights[0], 0);
        EXPECT_EQ(prof.heights[8], p1);
        EXPECT_EQ(prof.heights.back(), 0);
    }
}

TEST(ClassicTerrainGen, MidpointTruncatesWhileRidgeFloors) {
    ClassicRNG rng(1, -1), twin(1, -1);
    // H = 0: no deviation, no draw; (-3 + 0) / 2 truncates to -1.
    EXPECT_EQ(CTG::subdivide_elven({-3, 0}, 3, 0, rng), (CTG::Heights{-3, -1, 0}));
    EXPECT_EQ(rng.remaining(), 256);
    // Ridge: dev = (3 + 5) * 100 / 100 = 8, base (0 - 3 - 8) >> 1 = -6, not -5.
    auto r = CTG::subdivide_ridge({-3, 0}, 3, 0, 1000, rng);
    // The twin hasn't drawn yet. It still matches rng because the subdivision above drew nothing,
    // as the count of 256 has just shown.
    EXPECT_EQ(r[1], -6 + twin.next_bounded_fast(8));
    // A point in the lower half takes dev 2H/n whatever its neighbour.
    ClassicRNG a(2, -1), b(2, -1);
    auto low = CTG::subdivide_ridge({500, 501}, 3, 600, 1000, a);
    const int32_t dev = 2 * 600 / 2;
    // With dev = 600 the base is (1001 - 600) >> 1 = 200, and the draw is added to that. The
    // neighbours differ by only 1, so a dev taken from their distance would be far smaller.
    EXPECT_EQ(low[1], ((501 + 500 - dev) >> 1) + b.next_bounded_fast(dev));
}

TEST(ClassicTerrainGen, CaveRuleSkipsDrawsBetweenCloseNeighboursWhenDense) {
    ClassicRNG rng(3, -1);
    // n = 2 > W / 8 = 1: pct 5; |10 - 0| + 5 = 15 gives dev 0, no draw.
    EXPECT_EQ(CTG::subdivide_cave({0, 10}, 3, 960, 8, rng), (CTG::Heights{0, 5, 10}));
    EXPECT_EQ(rng.remaining(), 256);
    // Close neighbours that are not dense yet still draw.
    CTG::subdivide_cave({0, 10}, 3, 960, 1920, rng);
    EXPECT_EQ(rng.remaining(), 255);
    // A target below n: the midpoint rule raises it to n + 1, the goblin rule
    // leaves the list alone.
    ClassicRNG g(3, -1);
    EXPECT_EQ(CTG::subdivide_goblin_layer({1, 2, 3}, 2, 960, g).size(), 3u);
    // Three points can't shrink to 2, so the target becomes 4 and a single pass gives 5.
    EXPECT_EQ(CTG::subdivide_elven({1, 2, 3}, 2, 960, g).size(), 5u);
}

TEST(ClassicTerrainGen, RodOrAreriridAnchorsAreInRangeAndRaised) {
    for (int64_t seed = 0; seed < 40; ++seed) {
        auto prof = CTG::generate_with_rng(7, 1920, 960, seed);
        ASSERT_TRUE(prof.mos.valid);
        EXPECT_GE(prof.mos.n, 1);
        EXPECT_LE(prof.mos.n, 5);
        EXPECT_GE(prof.mos.n2, 8);
        EXPECT_LE(prof.mos.n2, 12);
        EXPECT_GE(prof.mos.n3, 14);
        EXPECT_LE(prof.mos.n3, 18);
        // Holds the metadata of the latest run, so it must be compared before another profile is
        // generated.
        EXPECT_EQ(CTG::last_mos_meta(), prof.mos);
        const int32_t L = static_cast<int32_t>(prof.heights.size());
        // The profile has 77 points, so n = 1 gives 2 * 77 / 20 = 7 and n = 5 gives 23. The index
        // a1 - 1 therefore stays inside the list.
        const int32_t a1 = (prof.mos.n + 1) * L / 20;
        // The anchor and its left neighbour share one height after the lift.
        EXPECT_EQ(prof.heights[a1 - 1], prof.heights[a1]) << seed;
    }
    EXPECT_FALSE(CTG::generate_with_rng(0, 1920, 960, 1).mos.valid);
}

TEST(ClassicTerrainGen, LayersHaveTheirCountsAndFixedEnds) {
    auto verad = CTG::generate_with_rng(4, 1920, 960, 77);
    auto swamp = CTG::generate_swamp_overlay(verad.rng, 1920, 960);
    ASSERT_EQ(swamp.size(), 6u);
    for (const auto& l : swamp) EXPECT_EQ(l.size(), 3073u);

    auto gob = CTG::generate_with_rng(9, 1920, 960, 77);
    auto goblin = CTG::generate_goblin_overlay(gob.rng, 1920, 960);
    ASSERT_EQ(goblin.size(), 6u);
    for (const auto& l : goblin) {
        EXPECT_EQ(l.size(), 3073u);
        EXPECT_EQ(l.front(), l.back());  // point 6 copies point 0
    }

    auto grave = CTG::generate_with_rng(5, 1920, 960, 77);
    auto layers = CTG::generate_graveyard_overlay(grave.rng, 1920, 960);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].size(), 3073u);
    EXPECT_EQ(layers[0].front(), 448);
    EXPECT_EQ(layers[0].back(), 448);
    EXPECT_EQ(layers[1].front(), 576);
    EXPECT_EQ(layers[1].back(), 576);
}

TEST(ClassicTerrainGen, TowersAndPlatformsFollowTheirLayout) {
    for (int64_t seed : {1LL, 12345LL, 999LL}) {
        auto t = CTG::generate_towers_full(1920, 960, seed);
        ASSERT_EQ(t.rects.size(), 6u);
        const int32_t top = 960 - 384;
        EXPECT_EQ(t.tower_h[0], top);
        EXPECT_EQ(t.tower_h[3], top);
        // Towers 1 and 2 share the full 576 between them, as do 4 and 5, while 0 and 3 have it
        // alone.
        EXPECT_EQ(t.tower_h[1] + t.tower_h[2], top);
        EXPECT_EQ(t.tower_h[4] + t.tower_h[5], top);
        for (int i = 0; i < 6; ++i) {
            // x_pos is the middle of a tower 170 wide. At 85 the left edge is at 0, and at 1834
            // the right edge is at 1919, so a tower never leaves the picture.
            EXPECT_GE(t.x_pos[i], 85);
            EXPECT_LE(t.x_pos[i], 1920 - 86);
            EXPECT_EQ(t.rects[i], (CTG::Rect{t.x_pos[i] - 85, 960 - t.tower_h[i], 170,
                                             t.tower_h[i]}));
        }
        // Eight layout draws, then the castle pictures continue.
        ClassicRNG twin(seed, -1);
        for (int i = 0; i < 8; ++i) twin.next_int();
        EXPECT_EQ(t.rng.next_int(), twin.next_int());

        auto p = CTG::generate_platforms(1920, 960, seed);
        ASSERT_EQ(p.size(), 6u);
        for (const auto& r : p) {
            EXPECT_EQ(r.w, 170);
            EXPECT_GE(r.h, 48);
            EXPECT_LT(r.h, 80);
            EXPECT_GE(r.y, 576 - 64);
            EXPECT_LT(r.y, 576 + 64);
        }
        EXPECT_LT(p[2].x, p[3].x);
    }
}

TEST(ClassicTerrainGen, TileHeightmapSamplesAndTruncates) {
    EXPECT_TRUE(CTG::to_tile_heightmap({}, 60).empty());
    CTG::Heights prof(73);
    // Dividing i * 32 + 5 by 32 gives back i, so each tile value names the sample it was read
    // from. Column 59, for example, reads sample 59 * 73 / 60 = 71.
    for (int i = 0; i < 73; ++i) prof[i] = i * 32 + 5;
    prof[0] = -40;
    auto tiles = CTG::to_tile_heightmap(prof, 60);
    ASSERT_EQ(tiles.size(), 60u);
    EXPECT_EQ(tiles[0], -1);  // -40 / 32 truncates toward zero
    for (int c = 1; c < 60; ++c) EXPECT_EQ(tiles[c], c * 73 / 60) << c;
}

}  // namespace
}  // namespace qel
