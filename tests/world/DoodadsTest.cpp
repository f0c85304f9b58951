// Doodads of the generator's own route: the classic pass on ClassicRNG and
// the fallback placement with its zones.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/image/Image.h"
#include "platform/log/Log.h"
#include "world/ClassicDoodads.h"
#include "world/FallbackDoodads.h"

namespace qel {
namespace {

// The view borrows the image's own pixels, so whatever a stamp or carve writes through it lands in
// img. It holds a bare pointer and must not outlive the image.
RgbaView view_of(Image& img) { return RgbaView{img.data(), img.width(), img.height()}; }

TEST(ClassicDoodads, KindTables) {
    std::set<int> structures;
    // Scanning every kind from 0 to 79 catches a kind wrongly added to the structures as well as
    // one dropped. Gaps such as 28 to 32 and 44 are part of the expected table.
    for (int k = 0; k < 80; ++k) {
        if (ClassicDoodads::is_structure(k)) structures.insert(k);
    }
    const std::set<int> expected = {20, 21, 22, 23, 24, 25, 26, 27, 33, 34, 35, 36, 37, 38, 39,
                                    40, 41, 42, 43, 45, 46, 47, 63};
    EXPECT_EQ(structures, expected);
    EXPECT_FALSE(ClassicDoodads::slope_check(39));
    EXPECT_FALSE(ClassicDoodads::slope_check(63));
    EXPECT_TRUE(ClassicDoodads::slope_check(31));
    EXPECT_FALSE(ClassicDoodads::is_structure(31));
    EXPECT_TRUE(ClassicDoodads::mirrored(75));
    EXPECT_FALSE(ClassicDoodads::tilts(72));
    EXPECT_EQ(ClassicDoodads::vertical_adjust(30), 16);
}

// With no room anywhere every scan position spends 50 retries, one draw for
// the next kind and one for the advance; nothing is placed.
TEST(ClassicDoodads, FailedPositionsSpendTheirDraws) {
    Image land(800, 200, Color8{255, 255, 255, 255});
    Image organic(800, 200), structures(800, 200);
    ClassicRNG rng(42, -1);
    // The land is opaque in every pixel and the picture lookup returns an empty view, so no
    // position can take a doodad.
    const auto result = ClassicDoodads::stamp(view_of(organic), view_of(structures), view_of(land), rng, 3, {},
                                              [](int) { return RgbaView{}; });
    EXPECT_EQ(result.placed, 0);
    EXPECT_TRUE(result.seats.empty());
    EXPECT_EQ(organic, Image(800, 200));

    ClassicRNG ref(42, -1);
    // The draw for the first kind comes once, before the scan. From here ref must repeat stamp's
    // draws in the same order and with the same bounds.
    ref.next_bounded_fast(8);
    for (int64_t x = 128; x < 800 - 128;) {
        for (int i = 0; i < 50; ++i) ref.next_bounded_fast(8);
        // Kinds run from 24, so a draw of 2 gives 26 and widens the advance by 24 before the usual
        // 32 plus a draw below 128. The kind draw is spent whatever its value.
        if (ref.next_bounded_fast(8) + 24 == 26) x += 24;  // a Castle as the next kind
        x += 32 + ref.next_bounded_fast(128);
    }
    // Equal next values show that both streams stopped at the same place. One draw more or less in
    // a failed position would shift everything taken from this generator afterwards.
    EXPECT_EQ(rng.next_int(), ref.next_int());
}

TEST(ClassicDoodads, SurfaceTableAndCarving) {
    // Column 2 is solid from row 5 down and reads 5. Columns without ground read 12, which is 8
    // rows above the end of the 20-row picture.
    Image scan(6, 20);
    for (int y = 5; y < 20; ++y) scan.set_pixel(2, y, Color8{1, 1, 1, 128});
    scan.set_pixel(3, 12, Color8{1, 1, 1, 200});  // below px_h - 9: not ground
    const auto S = ClassicDoodads::surface_table(view_of(scan));
    EXPECT_EQ(S, (std::vector<int32_t>{12, 12, 5, 12, 12, 12}));

    // The pedestal drops a surface inside the disc to just under it; the
    // footing raises every covered column to its top cell.
    std::vector<int32_t> table(40, 20);
    ClassicDoodads::carve_pedestal_into_surface(table, 20, 20, 3, 100);
    // The disc around row 20 with radius 3 ends at row 23, so the surface falls to 24. Column 10
    // lies outside the radius and keeps its 20.
    EXPECT_EQ(table[20], 24);
    EXPECT_EQ(table[10], 20);
    std::vector<int32_t> flat(40, 30);
    ClassicDoodads::carve_disk_into_surface(flat, 10, 30, 0, 100);
    // Radius 0 covers a single cell: at row 30 it changes nothing, at row 29 it lifts the column
    // by one. Radius 2 around row 30 lifts its middle column to 28.
    EXPECT_EQ(flat[10], 30);
    ClassicDoodads::carve_disk_into_surface(flat, 10, 29, 0, 100);
    EXPECT_EQ(flat[10], 29);
    ClassicDoodads::carve_disk_into_surface(flat, 20, 30, 2, 100);
    EXPECT_EQ(flat[20], 28);

    const std::vector<int32_t> raw(100, 50);
    std::vector<int32_t> carved = raw;
    carved[60] = 60;
    carved[70] = 70;
    // The centre is the mean of the lowered columns weighted by their drop: 10 at column 60 and 20
    // at column 70 give 2000 / 30, cut to 66. With no drop in reach, or no carved table, the
    // answer is -1.
    EXPECT_EQ(ClassicDoodads::basin_center_x(40, 10, raw, carved), (60 * 10 + 70 * 20) / 30);
    EXPECT_EQ(ClassicDoodads::basin_center_x(0, 5, raw, carved), -1);
    EXPECT_EQ(ClassicDoodads::basin_center_x(40, 10, raw, {}), -1);
}

TEST(ClassicDoodads, SeatsCutTheirShapes) {
    Image terrain(40, 40, Color8{200, 100, 50, 255});
    ClassicDoodads::Seat disc;
    disc.cx = 20;
    disc.cy = 20;
    disc.r = 5;
    disc.base_y = 22;
    ClassicDoodads::carve_disk_seat(view_of(terrain), disc, RgbaView{});
    EXPECT_EQ(terrain.get_pixel(20, 21).a, 0);
    EXPECT_EQ(terrain.get_pixel(20, 22).a, 255);  // base_y stops the cut
    EXPECT_EQ(terrain.get_pixel(20, 15).a, 0);
    EXPECT_EQ(terrain.get_pixel(20, 14).a, 255);

    // This second cut runs on the terrain already opened above, so the opaque pixel at (20, 20)
    // can only come from the footing being filled in.
    disc.tr = 2;
    disc.ty = 20;
    disc.jw = 3;
    ClassicDoodads::carve_disk_seat(view_of(terrain), disc, RgbaView{});
    EXPECT_EQ(terrain.get_pixel(20, 20), (Color8{255, 255, 255, 255}));  // footing in white without dirt

    Image structures(40, 40);
    structures.fill_rect({5, 5, 4, 4}, Color8{9, 9, 9, 255});
    ClassicDoodads::Seat sil;
    sil.silhouette = true;
    sil.rx = 0;
    sil.ry = 0;
    sil.rw = 40;
    sil.rh = 40;
    // The structure covers rows 5 to 8, but only rows up to and including 6 are cut. The disc
    // differs: its own base_y row stays land.
    sil.base_y = 6;
    ClassicDoodads::carve_silhouette_seat(view_of(terrain), view_of(structures), sil);
    EXPECT_EQ(terrain.get_pixel(6, 6).a, 0);
    EXPECT_EQ(terrain.get_pixel(6, 7).a, 255);  // below base_y
    EXPECT_EQ(terrain.get_pixel(10, 6).a, 255);  // outside the structure
}

// ctx points into this object's own pictures map, so a plain copy would still refer to the first
// object's pictures. Build a new one for each variant, as the tests do.
struct Fallback {
    std::map<std::string, Image> pictures;
    FallbackDoodads::Context ctx;
    Fallback() {
        pictures["tree"] = Image(6, 10, Color8{10, 200, 10, 255});
        pictures["bush"] = Image(8, 4, Color8{10, 150, 10, 255});
        pictures["castle"] = Image(90, 40, Color8{150, 150, 150, 255});  // large
        ctx.pictures = &pictures;
        ctx.names = {"bush", "castle", "tree"};
        ctx.terrain_width = 60;
        ctx.terrain_height = 30;
        ctx.map_height = 30;
        ctx.height_map.assign(60, 20);
        ctx.map_seed = 77;
    }
    Image run() {
        // Cells are 32 pixels wide and high, so 60 by 30 cells need 1920 by 960 pixels. Each run
        // starts on a clear picture, leaving nothing but the stamped doodads to compare.
        Image img(60 * 32, 30 * 32);
        FallbackDoodads::stamp(view_of(img), ctx);
        return img;
    }
};

TEST(FallbackDoodads, SameSeedSameLayout) {
    Fallback a, b;
    EXPECT_EQ(a.run(), b.run());
    Fallback c;
    c.ctx.map_seed = 78;
    EXPECT_NE(a.run(), c.run());
}

TEST(FallbackDoodads, CountsZonesAndSpacing) {
    Fallback f;
    // Equal bounds pin the total, so the returned count can be checked exactly.
    f.ctx.min_total = f.ctx.max_total = 5;
    Image img(60 * 32, 30 * 32);
    EXPECT_EQ(FallbackDoodads::stamp(view_of(img), f.ctx), 5);

    MapDoodadZone left, right, fixed;
    left.zone = MapDoodadZone::Zone::LEFT;
    left.doodad_count = 3;
    left.min_spacing = 6;
    right.zone = MapDoodadZone::Zone::RIGHT;
    right.doodad_count = 10;
    right.min_spacing = 1;
    for (MapDoodadZone* z : {&left, &right}) z->big_trees = z->fences = z->signposts = false;
    fixed.use_fixed_position = true;
    fixed.fixed_x = 1000;
    fixed.use_fixed_y = true;
    fixed.fixed_y = 500;
    fixed.trees = fixed.big_trees = fixed.fences = fixed.signposts = false;  // only "bush"
    // The context keeps pointers to these zones, so they must live until stamp returns. Left and
    // right alone ask for 13 doodads; the total of 7 is what limits the placing.
    f.ctx.zones = {&left, &right, &fixed};
    f.ctx.min_total = f.ctx.max_total = 7;
    Image zoned(60 * 32, 30 * 32);
    EXPECT_EQ(FallbackDoodads::stamp(view_of(zoned), f.ctx), 7);
    // The fixed bush stands with its bottom edge on (1000, 500).
    EXPECT_EQ(zoned.get_pixel(1000, 499), (Color8{10, 150, 10, 255}));
    EXPECT_EQ(zoned.get_pixel(1000, 500).a, 0);
    // The left zone: at most 3, at least 6 columns apart, in columns 0..19.
    std::vector<int> cols;
    // A column counts as taken when any pixel on its left edge line, x = col * 32, is painted. The
    // fixed bush at x = 1000 belongs to column 31 and the right zone lies further right still, so
    // the filter below 20 leaves the left zone alone.
    for (int col = 0; col < 60; ++col) {
        bool any = false;
        for (int y = 0; y < 960 && !any; ++y) any = zoned.get_pixel(col * 32, y).a != 0;
        if (any && col < 20) cols.push_back(col);
    }
    EXPECT_LE(cols.size(), 3u);
    // Columns were gathered in ascending order, so checking neighbours is enough to prove the
    // spacing for every pair.
    for (size_t i = 1; i < cols.size(); ++i) EXPECT_GE(cols[i] - cols[i - 1], 6);
}

TEST(FallbackDoodads, SurfaceOfTheClassicProfile) {
    FallbackDoodads::Context ctx;
    ctx.terrain_width = 10;
    ctx.map_height = 10;
    ctx.classic_type = 0;  // margin 32
    // Without a profile the surface is the bottom of the map: 10 cells of 32 pixels give 320.
    EXPECT_EQ(FallbackDoodads::surface_y_px_classic(ctx, 50), 320);  // no profile
    // Points stand 128 pixels apart after the margin, here at x = 32, 160 and 288. Left of the
    // first its height holds, so x = 10 reads 100; past the last, 400 is cut to the map's 320.
    ctx.pixel_height_map = {100, 200, 400};
    EXPECT_EQ(FallbackDoodads::surface_y_px_classic(ctx, 10), 100);
    EXPECT_EQ(FallbackDoodads::surface_y_px_classic(ctx, 400), 320);  // clamped to the map
    EXPECT_EQ(FallbackDoodads::surface_y_px_classic(ctx, 32 + 128), 200);  // on the middle point
    ctx.classic_type = 4;  // no margin
    EXPECT_EQ(FallbackDoodads::surface_y_px_classic(ctx, 0), 100);
}

}  // namespace
}  // namespace qel
