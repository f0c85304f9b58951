// The drawing steps of the height-list route on small fixture pictures.
#include <gtest/gtest.h>

#include <vector>

#include "platform/log/Log.h"
#include "world/CaveShapes.h"
#include "world/IslandStamps.h"
#include "world/MapPalette.h"
#include "world/MapTrig.h"
#include "world/RopeBridge.h"
#include "world/SurfaceStamps.h"
#include "world/TerrainColumns.h"

namespace qel {
namespace {

struct Pic {
    std::vector<uint8_t> bytes;
    RgbaView view;
    Pic(int w, int h) : bytes(size_t(w) * h * 4, 0), view{bytes.data(), w, h} {}
    bool land(int x, int y) const { return view.alpha(x, y) >= 26; }
    int count_row(int y) const {
        int n = 0;
        for (int x = 0; x < view.width; ++x) n += land(x, y);
        return n;
    }
    int count_all() const {
        int n = 0;
        for (int y = 0; y < view.height; ++y) n += count_row(y);
        return n;
    }
};

TEST(MapTrig, TableAndLookups) {
    const auto& t = MapTrig::sine_table();
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[1], 50);
    EXPECT_EQ(t[1024], 46341);
    EXPECT_EQ(t[2047], 65536);
    EXPECT_EQ(t[2048], 65536);
    struct Case { int64_t a; int32_t s, c; };
    const Case cases[] = {{0, 0, 65536}, {-1, -50, 65536}, {2048, 65536, 0},
                          {4096, 0, -65536}, {6144, -65536, 0}, {8192 + 1, 50, 65536}};
    for (const auto& k : cases) {
        EXPECT_EQ(MapTrig::sine(k.a), k.s) << k.a;
        EXPECT_EQ(MapTrig::cosine(k.a), k.c) << k.a;
    }
    EXPECT_EQ(MapTrig::atan2_lookup(0, 5), 2048);
    EXPECT_EQ(MapTrig::atan2_lookup(0, -5), -2048);
    EXPECT_EQ(MapTrig::atan2_lookup(7, 0), 0);
    EXPECT_EQ(MapTrig::atan2_lookup(5, 5), 1024);
}

TEST(TerrainColumns, FlatMarginsAndShortLists) {
    Pic one(64, 64);
    TerrainColumns::fill(one.view, {10}, 0);
    EXPECT_EQ(one.count_all(), 0);

    Pic flat(128, 80);
    TerrainColumns::fill(flat.view, {10, 10}, 32);
    // Land from row 42 down between X(0) = 32 and X(1) = 96.
    for (int x = 0; x < 128; ++x) {
        const bool inside = x >= 32 && x < 96;
        EXPECT_EQ(flat.land(x, 42), inside) << x;
        EXPECT_FALSE(flat.land(x, 41));
        EXPECT_EQ(flat.land(x, 79), inside);
    }
    EXPECT_EQ(TerrainColumns::margin_for_type(0), 32);
    for (int t : {4, 5, 8, 9}) EXPECT_EQ(TerrainColumns::margin_for_type(t), 0);
}

TEST(TerrainColumns, SteepRunsBecomeOverhangingCliffs) {
    // Segment 40 px wide: a drop of 79 is gentle (slope 1), 80 is steep.
    Pic gentle(40, 200), steep(40, 200);
    TerrainColumns::fill(gentle.view, {0, 79}, 0);
    TerrainColumns::fill(steep.view, {0, 80}, 0);
    // A gentle column is filled downward without gaps; its top is monotone.
    int prev_top = -1;
    for (int x = 0; x < 40; ++x) {
        int top = 0;
        while (top < 200 && !gentle.land(x, top)) ++top;
        for (int y = top; y < 200; ++y) ASSERT_TRUE(gentle.land(x, y));
        EXPECT_GE(top, prev_top);
        prev_top = top;
    }
    // The steep fall bulges out above its middle: some row in the upper half
    // reaches further right than the straight line between its ends.
    bool bulge = false;
    for (int y = 32; y < 72; ++y) {
        int right = -1;
        for (int x = 0; x < 40; ++x) if (steep.land(x, y)) right = x;
        const int line = (y - 32) * 40 / 80;
        if (right > line) bulge = true;
    }
    EXPECT_TRUE(bulge);
    // Base of the run: every column from the low surface down.
    for (int x = 0; x < 40; ++x) EXPECT_TRUE(steep.land(x, 112));
}

TEST(CaveShapes, DiscRowsAndTheLastRow) {
    Pic p(32, 32);
    CaveShapes::stamp_disk(p.view, 10, 10, 4);
    const int expect[] = {5, 7, 9, 9, 9, 9, 9, 7, 5};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(p.count_row(6 + i), expect[i]) << i;
    Pic q(16, 16);
    CaveShapes::stamp_disk(q.view, 5, 5, 1);
    EXPECT_EQ(q.count_all(), 9);
    Pic none(16, 16);
    CaveShapes::stamp_disk(none.view, 5, 5, 0);
    EXPECT_EQ(none.count_all(), 0);
    // Reaching the bottom: the last row stays empty.
    Pic edge(16, 16);
    CaveShapes::stamp_disk(edge.view, 8, 14, 3);
    EXPECT_EQ(edge.count_row(15), 0);
    EXPECT_GT(edge.count_row(14), 0);
}

TEST(CaveShapes, GraveyardPlatformsOnlyWhereBottomIsBelowTop) {
    Pic p(3, 700);
    // Three columns: a platform 300..399, none (L0 <= L1), the fixed ends.
    std::vector<CaveShapes::Layer> layers = {{400, 300, 448}, {300, 350, 576}};
    CaveShapes::apply_graveyard(p.view, layers);
    EXPECT_FALSE(p.land(0, 299));
    EXPECT_TRUE(p.land(0, 300));
    EXPECT_TRUE(p.land(0, 399));
    EXPECT_FALSE(p.land(0, 400));
    for (int y = 0; y < 700; ++y) {
        EXPECT_FALSE(p.land(1, y));
        EXPECT_FALSE(p.land(2, y));
    }
    LogCapture cap;
    CaveShapes::apply_graveyard(p.view, {{1, 2}});
    EXPECT_TRUE(cap.contains("Graveyard overlay: missing layers, skipped"));
}

TEST(CaveShapes, SwampCoarseBaseReadsTheFirstThirtySecond) {
    // Layers far below the picture: land lies between the surface (exclusive)
    // and the coarse base, which is profile point j / 32, not j.
    Pic p(64, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 64; ++x) p.view.set_white(x, y);
    }
    std::vector<CaveShapes::Layer> layers(6, CaveShapes::Layer(64, 1000));
    CaveShapes::Layer profile(64, 10);
    profile[0] = 30;
    profile[1] = 35;
    CaveShapes::apply_swamp(p.view, layers, profile);
    struct Case {
        int x, first, last;  // land rows first..last, none when first > last
    };
    for (const Case& c : {Case{0, 31, 30}, Case{5, 11, 30}, Case{31, 11, 30}, Case{32, 11, 35},
                          Case{63, 11, 35}}) {
        for (int y = 0; y < 40; ++y) {
            EXPECT_EQ(p.land(c.x, y), y >= c.first && y <= c.last) << c.x << "," << y;
        }
    }
}

TEST(CaveShapes, GoblinPocketsAboveTheSurface) {
    // One column, flat layers: lines at 10, 20, ..., 60 (all pairs ungated
    // since each first value is above its second).
    Pic p(1, 100);
    std::vector<CaveShapes::Layer> layers;
    for (int k = 0; k < 6; ++k) layers.push_back({10 * (k + 1), 10 * (k + 1)});
    CaveShapes::apply_goblin(p.view, layers, {80, 80});
    for (int y = 0; y < 100; ++y) {
        int c1 = 0;
        for (int k = 0; k < 6; ++k) c1 += y > 10 * (k + 1);
        const bool want = y >= 80 || (c1 % 2 == 0 && c1 >= 1);
        EXPECT_EQ(p.land(0, y), want) << y;
    }
}

TEST(IslandStamps, CapsStackAndStopAndDecorationsSpendTheirDraws) {
    std::vector<int32_t> profile(39, 700);
    ClassicRNG rng(5, -1);
    auto caps = IslandStamps::generate_caps(rng, profile, 1920, 960, 32);
    for (const auto& c : caps) {
        EXPECT_GT(c.cy, c.r + 32);
        EXPECT_GT(c.cx, c.r);
        EXPECT_LT(c.cx, 1920 - c.r);
    }
    // No land at all: one walk to the bottom, rejected, loop over.
    ClassicRNG empty_rng(5, -1);
    auto none = IslandStamps::generate_caps(empty_rng, std::vector<int32_t>(39, 5000), 1920, 960, 32);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(empty_rng.remaining(), 254);  // x and r drawn once

    ClassicRNG d(11, -1), twin(11, -1);
    auto decos = IslandStamps::generate_decorations(d, 3840, 480);
    for (int i = 0; i < 30; ++i) twin.next_int();
    EXPECT_EQ(d.next_int(), twin.next_int());
    for (size_t i = 0; i < decos.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            EXPECT_TRUE(std::abs(decos[i].left - decos[j].left) >= 192 ||
                        std::abs(decos[i].top - decos[j].top) >= 192);
        }
    }
}

TEST(SurfaceStamps, DirtIndexRunsOnIntoNextRows) {
    Pic dirt(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) dirt.view.set(x, y, uint8_t(x * 10), uint8_t(y * 10), 7, 200);
    Pic p(8, 2);
    for (int x = 0; x < 8; ++x) p.view.set_white(x, 0);
    p.view.set(6, 0, 200, 200, 200, 255);  // not the marker: kept
    SurfaceStamps::tile_dirt(p.view, dirt.view);
    const uint8_t* px = p.view.at(5, 0);  // k = 5: dirt (1, 1)
    EXPECT_EQ(px[0], 10);
    EXPECT_EQ(px[1], 10);
    EXPECT_EQ(px[3], 255);
    EXPECT_EQ(p.view.at(6, 0)[0], 200);
}

TEST(SurfaceStamps, EdgeCurveUsesSlopeWhereItTurnsBackUnderTheLand) {
    // Left side from row 0 to 100: the position swings out to E - 64 and back.
    // Outward steps take grass (red), steps back toward the land are
    // underhangs and take the slope (blue), or grass when no slope is set.
    auto tex = [](uint8_t r, uint8_t b) {
        Pic t(1, 4);
        for (int y = 0; y < 4; ++y) t.view.set(0, y, r, 0, b, 255);
        return t;
    };
    const Pic grass = tex(255, 0), slope = tex(0, 255);
    SurfaceStamps::EdgeSide side;
    side.edge_x = 100.0;
    side.bottom = 100.0;
    side.top_curve = side.bottom_curve = 0.5;
    struct Case {
        bool with_slope, underhang_dirt;
        bool red_below, blue_below;  // stamps on rows 60 and below
    };
    for (const Case& c : {Case{true, true, false, true}, Case{false, true, true, false},
                          Case{true, false, false, false}}) {
        Pic p(200, 100);
        SurfaceStamps::Style style;
        style.enable_underhang_dirt = c.underhang_dirt;
        SurfaceStamps::stamp_edge_curve_side(p.view, grass.view, c.with_slope ? slope.view : RgbaView{},
                                             side, style);
        int red_above = 0, blue_above = 0, red_below = 0, blue_below = 0, right_of_edge = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                const uint8_t* px = p.view.at(x, y);
                if (px[3] == 0) continue;
                right_of_edge += x > 100;
                const bool red = px[0] == 255;
                if (y < 40) (red ? red_above : blue_above)++;
                if (y >= 60) (red ? red_below : blue_below)++;
            }
        }
        EXPECT_GT(red_above, 0);
        EXPECT_EQ(blue_above, 0);
        EXPECT_EQ(red_below > 0, c.red_below);
        EXPECT_EQ(blue_below > 0, c.blue_below);
        EXPECT_EQ(right_of_edge, 0);
    }
}

TEST(SurfaceStamps, NoUnderhangOnTheLastTwoRows) {
    Pic slope(1, 2);
    slope.view.set(0, 0, 1, 2, 3, 255);
    slope.view.set(0, 1, 1, 2, 3, 255);
    Pic p(1, 10);
    p.view.set_white(0, 8);  // land on row 8 with row 9 empty: too low
    SurfaceStamps::Style style;
    style.underhang_nudge_px = 0;
    SurfaceStamps::stamp_underhang(p.view, slope.view, {}, style);
    EXPECT_EQ(p.view.at(0, 8)[0], 255);
    p.view.set_white(0, 4);
    SurfaceStamps::stamp_underhang(p.view, slope.view, {}, style);
    EXPECT_EQ(p.view.at(0, 4)[0], 1);  // stamp top row 4 - 1 = 3 .. 4
    EXPECT_EQ(p.view.at(0, 3)[0], 1);
}

TEST(RopeBridge, SpansSagAndNeverReplaceLand) {
    ClassicTerrainGen::MosMeta mos{true, 2, 10, 16};
    std::vector<int32_t> h(80, 500);
    auto planks = RopeBridge::plank_positions(mos, h, 1920);
    ASSERT_FALSE(planks.empty());
    // Flat span: the sag peaks in the middle and the ends sit near ys - 10.
    EXPECT_EQ(planks.front().y, 500 + 88 - 10);
    // A span whose rise equals its width gets no planks.
    std::vector<int32_t> steep(80, 0);
    const int a = 3 * 80 / 20, b = 8 * 80 / 20;  // 12 and 32
    steep[b] = 1920 * b / 80 - 1920 * a / 80;
    auto second_only = RopeBridge::plank_positions(mos, steep, 1920);
    const int span1 = (1920 * b / 80 - 1920 * a / 80 + 13) / 14;
    EXPECT_EQ(second_only.size() + span1, planks.size());
    for (const auto& p : second_only) EXPECT_GE(p.x + 10, 1920 * 48 / 80);
    Pic img(20, 20), plank(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) plank.view.set(x, y, 9, 9, 9, 255);
    img.view.set(1, 1, 1, 1, 1, 255);
    RopeBridge::blit_plank(img.view, plank.view, 0, 0);
    EXPECT_EQ(img.view.at(1, 1)[0], 1);
    EXPECT_EQ(img.view.at(2, 2)[0], 9);
}

TEST(MapPalette, DumpParsingAndSnaps) {
    const auto dump = MapPalette::parse_dump(
        "  PALETTE Grassy_Hills extra\n"
        "ff102030\n"
        "000000\n"
        "102030\n"
        "405060\n"
        "END\n"
        "ffffff\n"  // outside a palette: ignored
        "PALETTE Grassy_Hills\n 112233 \nEND\n"
        "PALETTE\n123456\nEND\n");
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_EQ(dump.at("Grassy_Hills"), (MapPalette::Palette{0x112233}));
    const auto first = MapPalette::parse_dump("PALETTE A\nff102030\n000000\n102030\n405060\nEND\n");
    EXPECT_EQ(first.at("A"), (MapPalette::Palette{0x102030, 0x405060}));

    auto bin = MapPalette::encode_palette_bin({0x102030, 0xABCDEF});
    EXPECT_EQ(bin.size(), 12u);
    EXPECT_EQ(*MapPalette::parse_palette_bin(bin), (MapPalette::Palette{0x102030, 0xABCDEF}));
    bin.pop_back();
    EXPECT_FALSE(MapPalette::parse_palette_bin(bin).has_value());

    Pic p(3, 1);
    p.view.set(0, 0, 0, 0, 0, 255);      // black: nearest non-black
    p.view.set(1, 0, 15, 15, 15, 255);   // equal distance to 10 and 20: the first listed
    p.view.set(2, 0, 99, 99, 99, 0);     // transparent: untouched
    EXPECT_EQ(MapPalette::snap_nearest(p.view, {0x000000, 0x0A0A0A, 0x141414}), 2);
    EXPECT_EQ(p.view.at(0, 0)[0], 10);
    EXPECT_EQ(p.view.at(1, 0)[0], 10);
    EXPECT_EQ(p.view.at(2, 0)[0], 99);
    EXPECT_EQ(MapPalette::snap_nearest(p.view, {0x000000}), -1);

    // The first palette entry never enters the bucket table.
    auto only_first = MapPalette::build_bucket_table({0x808080});
    for (int32_t c : only_first) EXPECT_EQ(c, -1);
    auto table = MapPalette::build_bucket_table({0x000000, 0xE0E0E0, 0xF0F0F0, 0x202020});
    EXPECT_EQ(table[MapPalette::bucket_of(0xE0, 0xE0, 0xE0)], 0xE0E0E0);  // darker wins
    EXPECT_EQ(table[MapPalette::bucket_of(0, 0, 0)], 0x202020);  // flooded from (1,1,1)
}

}  // namespace
}  // namespace qel
