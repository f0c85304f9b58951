// The art-file builder: integer helpers, surface paint, the smoke look,
// pinned arenas of every type with the shipped art, and the prebuild.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/PixelTerrain.h"
#include "determinism/PinnedLines.h"
#include "platform/log/Log.h"
#include "world/ClassicTerrainGen.h"
#include "world/MapGenerator.h"
#include "world/MapPrebuild.h"
#include "world/MapRegistry.h"
#include "world/OriginalCanvas.h"
#include "world/OriginalMap.h"
#include "world/OriginalMath.h"
#include "world/OriginalRaster.h"
#include "world/OriginalSpecials.h"
#include "world/SmokePalette.h"
#include "world/WorldProbe.h"

namespace qel {
namespace {

constexpr uint8_t LAND = OriginalArt::LAND;

TEST(OriginalMath, AnglesAndFixedPointTrig) {
    struct Case {
        int64_t x, y;
        int32_t angle;
    };
    const Case cases[] = {{5, 5, 1024},  {-5, 0, 4096},   {0, -1, -2048}, {0, 0, 0},    {0, 3, 2048},
                          {7, 0, 0},     {-5, -5, -3072}, {-5, 5, 3072},  {5, -5, -1024}};
    for (const Case& c : cases) EXPECT_EQ(OriginalMath::angle(c.x, c.y), c.angle) << c.x << "," << c.y;
    EXPECT_EQ(OriginalMath::angle_table()[2048], 1024);
    EXPECT_EQ(OriginalMath::sine(2048), 65536);
    EXPECT_EQ(OriginalMath::cosine(4096), -65536);
    EXPECT_EQ(OriginalMath::sine(-2048), -65536);
}

TEST(OriginalCanvas, DiscsAndCopiesLeaveTheLastRowAndColumn) {
    IndexPicture pic(10, 8);
    OriginalCanvas::fill_disc(pic, -1, 0, 0, LAND, true);
    EXPECT_EQ(pic, IndexPicture(10, 8));
    OriginalCanvas::fill_disc(pic, 9, 3, 3, LAND, true);
    EXPECT_EQ(pic.at(9, 2), 0);     // above the centre: stops one column short
    EXPECT_EQ(pic.at(8, 2), LAND);
    EXPECT_EQ(pic.at(9, 3), LAND);  // centre row reaches the last column
    EXPECT_EQ(pic.at(9, 6), LAND);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(pic.at(x, 7), 0);  // the last row is never filled

    // overwrite off only writes air and land.
    IndexPicture keep(5, 5);
    keep.at(2, 2) = 9;
    OriginalCanvas::fill_disc(keep, 2, 2, 1, 7, false);
    EXPECT_EQ(keep.at(2, 2), 9);
    EXPECT_EQ(keep.at(1, 2), 7);

    IndexPicture src(4, 3), dst(4, 3);
    std::fill(src.px.begin(), src.px.end(), 5);
    OriginalCanvas::blit_all(src, dst);
    EXPECT_EQ(dst.at(2, 1), 5);
    EXPECT_EQ(dst.at(3, 1), 0);
    EXPECT_EQ(dst.at(0, 2), 0);
}

TEST(OriginalCanvas, QuantiserPrefersDarkTiesToHigherIndexAndFloodsByWeight) {
    std::vector<uint32_t> pal(8, 0);
    pal[1] = 0x202020;  // bucket (1,1,1)
    pal[2] = 0x202020;  // same colour, same score: the higher index wins
    pal[3] = 0xE00000;  // bucket (7,0,0)
    const auto q = OriginalCanvas::build_quantiser(pal);
    EXPECT_EQ(q[size_t(OriginalCanvas::bucket(0x202020))], 2);
    EXPECT_EQ(q[size_t(OriginalCanvas::bucket(0xE00000))], 3);
    // (5,0,0): two red steps from (7,0,0) cost 4; from (1,1,1) four red, one
    // green and one blue step cost 13.
    EXPECT_EQ(q[size_t(OriginalCanvas::bucket(0xA00000))], 3);
    // (1,1,3): two blue steps (cost 2) from (1,1,1).
    EXPECT_EQ(q[size_t(OriginalCanvas::bucket(0x202060))], 2);
    // (3,1,1): red 2 steps cost 4 from (1,1,1) against 4 red + 1 green + 1 blue from (7,0,0).
    EXPECT_EQ(q[size_t(OriginalCanvas::bucket(0x602020))], 2);
}

OriginalArt::Resources texture_only(int type, std::vector<uint8_t> tex_idx) {
    OriginalArt::Resources res;
    res.set.textures.resize(size_t(type) + 1);
    Pic tex;
    tex.width = tex.drawn_w = 128;
    tex.height = tex.drawn_h = int32_t(tex_idx.size() / 128);
    tex.idx = std::move(tex_idx);
    tex.palette.assign(256, 0x808080);
    res.set.textures[size_t(type)] = tex;
    return res;
}

TEST(OriginalMap, SurfaceFillShiftsEvery128ColumnsAndBandsKeepFirstWrites) {
    // Fill pattern: entry = row + 1 (rows 0..127), top band 200, side stripe
    // (row 140) 210, underside 220.
    std::vector<uint8_t> tex(128 * 150, 0);
    for (int r = 0; r < 128; ++r) std::fill_n(tex.begin() + r * 128, 128, uint8_t(r + 1));
    for (int r = 128; r < 141; ++r) std::fill_n(tex.begin() + r * 128, 128, uint8_t(200));
    std::fill_n(tex.begin() + 140 * 128, 128, uint8_t(210));
    for (int r = 141; r < 150; ++r) std::fill_n(tex.begin() + r * 128, 128, uint8_t(220));
    const auto res = texture_only(6, tex);
    IndexPicture S(300, 4), P(300, 4);
    std::fill(S.px.begin(), S.px.end(), LAND);
    P = S;
    OriginalMap::paint_surface(res, 6, S, P);  // type 6: fill only
    EXPECT_EQ(P.at(5, 2), 3);      // row 2 of the pattern
    EXPECT_EQ(P.at(130, 2), 4);    // one row further down past 128 columns
    EXPECT_EQ(P.at(260, 0), 3);    // two rows past 256

    // A one-pixel strip gets the top band (first) and the underside band.
    const auto res3 = texture_only(3, tex);
    IndexPicture S2(8, 20), P2(8, 20);
    for (int x = 0; x < 8; ++x) S2.at(x, 10) = P2.at(x, 10) = LAND;
    OriginalMap::paint_surface(res3, 3, S2, P2);
    EXPECT_EQ(P2.at(3, 2), 0);
    EXPECT_EQ(P2.at(3, 3), 200);   // the top band starts at y - 5 - lift (lift 2)
    EXPECT_EQ(P2.at(3, 10), 200);  // ... covers the strip itself
    EXPECT_EQ(P2.at(3, 11), 200);  // ... and rows the underside band reaches later
    EXPECT_EQ(P2.at(3, 15), 210);  // its last row
    EXPECT_EQ(P2.at(3, 16), 220);  // the underside band only where nothing was
    EXPECT_EQ(P2.at(3, 17), 220);
    EXPECT_EQ(P2.at(3, 18), 0);
}

TEST(SmokePalette, ColourRule) {
    struct Case {
        uint32_t in, out;
    };
    const Case cases[] = {
        {0x030303, 0x030303}, {0x000000, 0x000000}, {0x040404, 0x111018}, {0x808080, 0x4E4C5E},
        {0xFFFFFF, 0xCECAD6}, {0xFF0000, 0x8B471D}, {0x0000FF, 0x1D1B25}, {0x00FF00, 0x646172},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SmokePalette::colour(c.in), c.out) << std::hex << c.in;
    }
    std::vector<uint32_t> pal(256, 0xFF0000);
    const auto smoke = SmokePalette::of(pal);
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(smoke[i], (i >= 251 && i <= 254) ? 0xFF0000u : 0x8B471Du) << i;
}

TEST(OriginalSpecials, PlankIsTintedAndRimmed) {
    OriginalArt::Resources res;
    res.set.bank16.resize(6);
    Pic p;
    p.width = p.height = 16;
    p.drawn_w = 2;
    p.drawn_h = 1;
    p.palette = {0, 0x0000C8, 0xFF00FF};
    p.idx = {1, 2};
    res.set.bank16[5] = p;
    const auto px = OriginalSpecials::plank(res);
    ASSERT_EQ(px.size(), 400u);
    const uint32_t g = 200;
    EXPECT_EQ(px[2 * 20 + 2], ((g * 0x92 >> 8) << 16) | ((g * 0x3F >> 8) << 8) | ((g * 0x16 >> 8) | 1));
    EXPECT_EQ(px[2 * 20 + 4], 1u);  // first rim round
    EXPECT_EQ(px[2 * 20 + 5], 1u);  // second rim round
    EXPECT_EQ(px[2 * 20 + 6], 0u);
    EXPECT_EQ(px[1 * 20 + 1], 1u);  // two steps away
    EXPECT_EQ(px[0], 0u);           // four steps away
    EXPECT_TRUE(OriginalSpecials::plank(OriginalArt::Resources{}).empty());
}

// With the shipped art: every classic type through the art-file route, and
// types 0..9 through the generator's own route (textures and palettes of
// the same art). Re-pin only after looking at the pictures (tools/map_png).
class ShippedArt : public ::testing::Test {
protected:
    // Through the registry, as a match builds it: the map's textures and
    // doodad folder come from its asset entry.
    static int64_t arena(int type, int64_t seed, bool art) {
        MapRegistry& reg = MapRegistry::instance();
        reg.content_root = QEL_CONTENT_DIR;
        nlohmann::json record;
        for (const auto& e : reg.maps()) {
            if (e.classic_type == (type == 6 ? 2 : type)) {
                reg.current_map_name = e.name;
                record = e.data;
            }
        }
        record["seed"] = seed;
        record["classic_type"] = type;
        MapGenerator gen;
        gen.content_root = QEL_CONTENT_DIR;
        gen.allow_art_files = art;
        EXPECT_TRUE(reg.apply_to_generator(gen, record));
        return world_picture_hash(gen.terrain_image);
    }
};

TEST_F(ShippedArt, ArtFileArenasArePinned) {
    ASSERT_TRUE(OriginalArt::available(MapContent(QEL_CONTENT_DIR)));
    struct Case {
        int type;
        int64_t seed, hash;
    };
    const Case cases[] = {
        {0, 12345, 6348860079706741148}, {0, 7, 7913773020806185227}, {1, 12345, -5006906122049230469}, {1, 7, 4107194856963452384}, {2, 12345, 2344065300468869158},  {2, 7, -8238842696043015896},
        {3, 12345, -4321113467022912458}, {3, 7, -5143310525464753807}, {4, 12345, 5082823643218076067}, {4, 7, -2030187664745393024}, {5, 12345, 994897095172265921},  {5, 7, -4224132709412092957},
        {6, 12345, 2344065300468869158}, {6, 7, -8238842696043015896}, {7, 12345, -3817524802371031153}, {7, 7, 1447277274576796478}, {8, 12345, -1594818280524833541},  {8, 7, 3216248363323530832},
        {9, 12345, -2168199140712898797}, {9, 7, -2891122925073359529}, {10, 12345, 7402694083931131435}, {10, 7, 6093731305955992305},
    };
    test::PinnedLines pinned;
    for (const Case& c : cases) {
        pinned.check("type " + std::to_string(c.type) + " seed " + std::to_string(c.seed),
                     world_original_hash(QEL_CONTENT_DIR, c.type, c.seed), c.hash);
    }
    // The generator node gives the same picture as the builder.
    EXPECT_EQ(arena(4, 7, true), world_original_hash(QEL_CONTENT_DIR, 4, 7));
}

TEST_F(ShippedArt, GeneratorRouteArenasArePinned) {
    struct Case {
        int type;
        int64_t seed, hash;
    };
    const Case cases[] = {
        {0, 12345, 754442950073208404}, {0, 7, 2287265946843807650}, {1, 12345, 5568235293084944760}, {1, 7, 8516178462232373922}, {2, 12345, -2499341817686739478}, {2, 7, 8821363334115006718}, {3, 12345, -5842533313746426331},
        {3, 7, 5115958065852203662},     {4, 12345, -2106360349514267030}, {4, 7, -2050493004918176106}, {5, 12345, -4826356234198824750}, {5, 7, 4248889500181343989}, {6, 12345, -894350446926175271}, {6, 7, -6442560986996651496},
        {7, 12345, 6086411330536329745}, {7, 7, -4675187325244270463}, {8, 12345, -4794173789338782735}, {8, 7, -4912530856474691779}, {9, 12345, -135201957425887349}, {9, 7, -4070380225808827232},
    };
    test::PinnedLines pinned;
    for (const Case& c : cases) {
        pinned.check("type " + std::to_string(c.type) + " seed " + std::to_string(c.seed), arena(c.type, c.seed, false),
                     c.hash);
    }
}

TEST_F(ShippedArt, SizeOverrideAndLookChangeTheArena) {
    ClassicTerrainGen::set_size_override(1280, 480);
    const auto small = OriginalMap::build(MapContent(QEL_CONTENT_DIR), 8, 3);
    ClassicTerrainGen::set_size_override(0, 0);
    EXPECT_EQ(small.w, 1280);
    EXPECT_EQ(small.h, 480);
    const auto normal = OriginalMap::build(MapContent(QEL_CONTENT_DIR), 8, 3);
    EXPECT_EQ(normal.w, 3840);
    // No LAND index survives the surface stage.
    EXPECT_EQ(std::count(normal.s4.px.begin(), normal.s4.px.end(), LAND), 0);

    MapGenerator plain, smoke;
    for (MapGenerator* g : {&plain, &smoke}) {
        g->content_root = QEL_CONTENT_DIR;
        g->classic_terrain_type = 5;
        g->map_seed = 11;
        g->force_seed = true;
    }
    smoke.map_look = "smoke";
    plain.generate_map();
    smoke.generate_map();
    ASSERT_EQ(plain.terrain_image.width(), smoke.terrain_image.width());
    EXPECT_NE(plain.terrain_image, smoke.terrain_image);
    // Same land, other colours.
    size_t differ = 0;
    for (size_t i = 3; i < plain.terrain_image.byte_size(); i += 4) {
        differ += plain.terrain_image.data()[i] != smoke.terrain_image.data()[i];
    }
    EXPECT_EQ(differ, 0u);
}

TEST_F(ShippedArt, PrebuildGivesTheForegroundBytes) {
    MapPrebuild::start(MapContent(QEL_CONTENT_DIR), 0, 21);
    MapPrebuild::start(MapContent(QEL_CONTENT_DIR), 0, 21);  // the same key: no second build
    EXPECT_FALSE(MapPrebuild::take(0, 22));       // another seed: nothing, and the picture stays
    EXPECT_FALSE(MapPrebuild::take(0, 21, "smoke"));

    MapGenerator gen;
    gen.content_root = QEL_CONTENT_DIR;
    gen.map_seed = 21;
    gen.force_seed = true;
    {
        LogCapture log;
        gen.generate_map();
        EXPECT_TRUE(log.contains("built in the waiting room"));
    }
    EXPECT_FALSE(MapPrebuild::take(0, 21));  // handed over once

    MapGenerator fore;
    fore.content_root = QEL_CONTENT_DIR;
    fore.map_seed = 21;
    fore.force_seed = true;
    {
        LogCapture log;
        fore.generate_map();
        EXPECT_FALSE(log.contains("built in the waiting room"));
    }
    // The prebuild ran the terrain's hollow pass on its worker; the
    // foreground picture got it from the terrain set-up.
    ASSERT_TRUE(gen.has_pixel_terrain() && fore.has_pixel_terrain());
    EXPECT_EQ(gen.terrain_image, fore.terrain_image);
    EXPECT_EQ(gen.pixel_terrain->terrain_image.get(), gen._terrain_picture.get());

    // A replaced build keeps only the second picture.
    MapPrebuild::start(MapContent(QEL_CONTENT_DIR), 9, 1);
    MapPrebuild::start(MapContent(QEL_CONTENT_DIR), 9, 2);
    EXPECT_FALSE(MapPrebuild::take(9, 1));
    const auto second = MapPrebuild::take(9, 2);
    ASSERT_TRUE(second);
    MapGenerator caves;
    caves.content_root = QEL_CONTENT_DIR;
    caves.classic_terrain_type = 9;
    caves.map_seed = 2;
    caves.force_seed = true;
    caves.generate_map();
    EXPECT_EQ(second->image, caves.terrain_image);

    // The key carries the size override.
    ClassicTerrainGen::set_size_override(1280, 480);
    MapPrebuild::start(MapContent(QEL_CONTENT_DIR), 3, 5);
    ClassicTerrainGen::set_size_override(0, 0);
    EXPECT_FALSE(MapPrebuild::take(3, 5));
    ClassicTerrainGen::set_size_override(1280, 480);
    const auto small = MapPrebuild::take(3, 5);
    ClassicTerrainGen::set_size_override(0, 0);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->image.width(), 1280);
    EXPECT_FALSE(MapPrebuild::take(4, 4));  // nothing started
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

TEST(OriginalRaster, DiscSpansAndBakedDiscs) {
    EXPECT_EQ(OriginalRaster::disc_spans(-3), OriginalRaster::disc_spans(3));
    EXPECT_EQ(OriginalRaster::disc_spans(0), (std::vector<std::array<int, 3>>{{0, 0, 0}}));
    const auto r1 = OriginalRaster::disc_spans(1);
    ASSERT_EQ(r1.size(), 3u);
    EXPECT_EQ(r1[0], (std::array<int, 3>{-1, -1, 1}));

    OriginalRaster::Disc solid;
    solid.radius = 2;
    solid.r = 1.0f;
    solid.g = 0.5f;
    solid.b = 0.0f;
    const Image one = OriginalRaster::bake_discs({solid}, 9, 9, 4, 4);
    EXPECT_EQ(one.get_pixel(4, 4), (Color8{255, 128, 0, 255}));
    EXPECT_EQ(one.get_pixel(0, 0).a, 0);

    OriginalRaster::Disc half = solid;
    half.alpha = 128;
    OriginalRaster::Disc other = half;
    other.cx = 1;
    const Image two = OriginalRaster::bake_discs({half, other}, 9, 9, 4, 4);
    EXPECT_EQ(two.get_pixel(4, 4), (Color8{255, 128, 0, 191}));  // covered twice: alpha 0.75
    EXPECT_EQ(two.get_pixel(7, 4).a, 128);                        // only the second disc
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// Without pieces or texture the towers stand bare: walls 1..4 at their
// edges, land between, 0 and 3 of the full height, the pairs beside them
// adding up to it; and the missing pieces log once.
TEST(OriginalSpecials, SkyCastleTowersWithoutArt) {
    const OriginalArt::Resources none;
    LogCapture log;
    const auto r = OriginalSpecials::sky_castles(none, 99, {1920, 960});
    EXPECT_EQ(log.count(LogLevel::WARN), 2u);  // the pieces and the texture
    ASSERT_EQ(r.w, 1920);
    auto height_at = [&](int x) {
        int y = 0;
        while (y < r.h && r.s4.at(x, y) == 0) ++y;
        return r.h - y;
    };
    // Neighbours stand closer than a tower's width, so only the outer left
    // walls (towers 1 and 4) keep index 1: land is written over walls.
    std::vector<std::pair<int, int>> walls;  // column, height
    int tallest = 0;
    for (int x = 0; x < r.w; ++x) {
        tallest = std::max(tallest, height_at(x));
        if (r.s4.at(x, r.h - 2) == 1) walls.emplace_back(x, height_at(x));
    }
    const int top = std::max(960 - 384, 257);
    EXPECT_EQ(tallest, top);
    ASSERT_EQ(walls.size(), 2u);
    for (const auto& [x, th] : walls) {
        EXPECT_EQ(r.s4.at(x + 1, r.h - 2), 2);
        EXPECT_EQ(r.s4.at(x + 2, r.h - 2), OriginalArt::LAND);
    }
    ClassicRNG R(99, -1);
    for (int bound : {1920 / 2 - 510, 85, 85, 1920 / 2 - 510, 85, 85}) R.next_bounded_fast(bound);  // columns
    const int th1 = 128 + R.next_bounded_fast(top - 256);
    const int th4 = 128 + R.next_bounded_fast(top - 256);
    EXPECT_EQ(walls[0].second, th1);
    EXPECT_EQ(walls[1].second, th4);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// Every art type at the tutorial size and at a size far below the standard
// one (bounds of draws go to 0 or below): the build ends with a picture of
// that size and no unpainted land.
TEST(OriginalMap, EveryTypeBuildsAtOtherSizes) {
    const auto res = OriginalArt::resources(MapContent(QEL_CONTENT_DIR));
    ASSERT_TRUE(res);
    const auto clouds = OriginalArt::dodozazoz_clouds(MapContent(QEL_CONTENT_DIR));
    const std::pair<int32_t, int32_t> sizes[] = {{1280, 480}, {300, 160}};
    LogCapture quiet;
    for (const auto& size : sizes) {
        for (int t = 0; t <= 9; ++t) {
            const auto r = OriginalMap::build(*res, *clouds, t, 4242, size);
            EXPECT_EQ(r.w, size.first) << t;
            EXPECT_EQ(r.h, size.second) << t;
            EXPECT_EQ(std::count(r.s4.px.begin(), r.s4.px.end(), OriginalArt::LAND), 0) << t;
        }
    }
}

}  // namespace
}  // namespace qel
