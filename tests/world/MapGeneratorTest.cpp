// The map generator node: pinned arenas of every classic type, the map data
// record in and out, and refusal of bad records and pictures from peers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "determinism/PinnedLines.h"
#include "platform/image/PngCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"
#include "world/ClassicTerrainGen.h"
#include "world/MapRegistry.h"
#include "world/MapGenerator.h"
#include "world/WorldProbe.h"

namespace qel {
namespace {

// No packaged files: the bare generator route, independent of content.
constexpr const char* NO_CONTENT = "/nonexistent-qel-content";

// The root has to be set before the first build, so the constructor does it and a test cannot
// forget it.
struct BareGenerator : MapGenerator {
    BareGenerator() { content_root = NO_CONTENT; }
};

// Pinned hashes of the land of every classic type built by the generator's
// own route. A change here changes the arenas every peer builds: look at the
// pictures (tools/map_png) before re-pinning.
TEST(MapGenerator, ClassicArenasArePinned) {
    struct Case {
        int type;
        int64_t seed;
        int64_t hash;
    };
    // Two seeds for each of the ten types. The hashes are signed 64-bit values, so a minus sign is
    // an ordinary part of them.
    const Case cases[] = {
        {0, 12345, 9159616650347373582},   {0, 7, 8714284591222711282},
        {1, 12345, -3420032817136869488},  {1, 7, -6079241871683979090},
        {2, 12345, -6157174980358366575},  {2, 7, 4885362522981783159},
        {3, 12345, -3577927442635441087},   {3, 7, -15403134007609823},
        {4, 12345, 4660316343185599832},   {4, 7, 2059102012894145545},
        {5, 12345, 5866061377178351591},   {5, 7, -8774053069475216565},
        {6, 12345, -2371521235387257962},    {6, 7, 5326163517679791097},
        {7, 12345, -5028352063396036302},   {7, 7, -2182290203407156078},
        {8, 12345, 5464876946485376272},  {8, 7, -3073379874286743196},
        {9, 12345, -3371582719595049961},  {9, 7, -4105614393848514297},
    };
    test::PinnedLines pinned;
    for (const Case& c : cases) {
        // The label carries type and seed, so a mismatch can be traced to its arena.
        pinned.check("type " + std::to_string(c.type) + " seed " + std::to_string(c.seed),
                     world_arena_hash(c.type, c.seed), c.hash);
    }
}

TEST(MapGenerator, ArenaSizesFollowTheType) {
    for (int type : {0, 4, 8, 9}) {
        BareGenerator gen;
        gen.classic_terrain_type = type;
        // Keeps the generator's own map_seed for the build, so repeated runs see the same arena.
        gen.force_seed = true;
        gen.generate_map();
        // A tile is 32 px wide, so the wide type 8 has 3840 / 32 = 120 columns and the others 60,
        // with one height_map entry per column.
        const int w = type == 8 ? 3840 : 1920, h = type == 8 ? 480 : 960;
        EXPECT_EQ(gen.terrain_image.width(), w) << type;
        EXPECT_EQ(gen.terrain_image.height(), h) << type;
        EXPECT_EQ(gen.map_width, w / 32);
        EXPECT_EQ(gen.terrain_offset_x, 0);
        EXPECT_EQ(static_cast<int>(gen.height_map.size()), w / 32);
    }
}

TEST(MapGenerator, RecordRoundTripThroughJsonText) {
    BareGenerator gen;
    gen.map_width = 24;
    gen.map_height = 10;
    gen.terrain_offset_x = 0;
    gen.top_left_curve = 0.3;
    gen.bottom_left_curve = 0.5;
    gen.use_classic_generation = false;
    // One height for each of the 24 columns. The curve values are set beforehand because they have
    // to travel in the record too.
    gen.generate_from_height_map({3, 3, 2, 2, 3, 4, 5, 4, 3, 2, 3, 4, 5, 5, 4, 3, 2, 2, 3, 4, 3, 2, 2, 3});
    const int64_t built = world_picture_hash(gen.terrain_image);

    const MapDataRecord out = gen.export_map_data();
    const std::string text = out.to_json().dump();
    // Numbers on the wire may come back as reals.
    nlohmann::json wire = nlohmann::json::parse(text);
    // This loop reaches the top-level numbers, version and seed among them. The heights sit one
    // level deeper and need the loop after it. A double holds whole numbers exactly up to 2^53, so
    // values of this size lose nothing.
    for (auto& [key, value] : wire.items()) {
        if (value.is_number_integer()) value = static_cast<double>(value.get<int64_t>());
    }
    for (auto& v : wire["height_map"]) v = static_cast<double>(v.get<double>());

    const auto back = MapDataRecord::from_json(wire);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->to_json(), out.to_json());

    BareGenerator other;
    ASSERT_TRUE(other.import_map_data(wire));
    // Importing also rebuilds the picture. Equal hashes mean that the record carried what this
    // build depends on, not merely that its fields were read back.
    EXPECT_EQ(world_picture_hash(other.terrain_image), built);
    EXPECT_EQ(other.map_width, 24);
    EXPECT_EQ(other.top_left_curve, 0.3);
}

TEST(MapGenerator, RecordDefaultsAndVersion) {
    const auto r = MapDataRecord::from_json({{"version", 1}, {"height_map", {1, 2}}});
    ASSERT_TRUE(r);
    // The record gives just a version and heights. The width falls back to 60 and is not taken
    // from the length of the two-entry list.
    EXPECT_EQ(r->classic_type, 5);
    EXPECT_EQ(r->width, 60);
    EXPECT_EQ(r->terrain_width, 60);  // the width read
    EXPECT_EQ(r->seed, 12345);
    EXPECT_FALSE(r->use_classic);

    const auto narrow = MapDataRecord::from_json({{"version", 1}, {"width", 20}, {"height_map", {1}}});
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->terrain_width, 20);

    LogCapture log;
    // A record without a version is refused, just like one with an unknown version.
    EXPECT_FALSE(MapDataRecord::from_json({{"height_map", {1, 2}}}));
    EXPECT_FALSE(MapDataRecord::from_json({{"version", 2}, {"height_map", {1, 2}}}));
    EXPECT_TRUE(log.contains("Unsupported map data version"));
}

// A refused record leaves the generator's settings and its picture as they were.
TEST(MapGenerator, BadRecordsAreRefusedWhole) {
    BareGenerator gen;
    gen.generate_from_height_map(std::vector<int32_t>(60, 10));
    // Picture, width and seed are noted here and compared again after each refusal.
    const int64_t before = world_picture_hash(gen.terrain_image);
    const int width_before = gen.map_width;
    const int64_t seed_before = gen.map_seed;

    // Swaps one field of an otherwise well-formed record, so a refusal can be put down to that
    // field.
    auto with = [](const char* key, nlohmann::json value) {
        nlohmann::json r = {{"version", 1}, {"width", 30}, {"height", 20}, {"seed", 99},
                            {"height_map", std::vector<int>(30, 5)}};
        r[key] = std::move(value);
        return r;
    };
    // Covers a record that is no object, a wrong version, sizes just past their limits, wrong
    // value types, an empty list and a number far too large for a height. The limits are read from
    // MapDataRecord, so these cases move with them.
    const nlohmann::json bad[] = {
        nlohmann::json::array({1, 2}),
        with("version", 0),
        with("width", MapDataRecord::MAX_WIDTH_TILES + 1),
        with("height", 0),
        with("height", MapDataRecord::MAX_HEIGHT_TILES + 1),
        with("terrain_width", 1 << 20),
        with("height_map", std::vector<int>(MapDataRecord::MAX_WIDTH_TILES + 1, 5)),
        with("height_map", nlohmann::json::array({1, "x", 3})),
        with("height_map", nlohmann::json::array({1, 1e300})),
        with("height_map", nlohmann::json::array()),
        with("height_map", "not a list"),
        with("curve_intensity", 1e9),
        with("look", std::string(MapDataRecord::MAX_TEXT + 1, 'a')),
    };
    for (const auto& record : bad) {
        LogCapture log;
        // The text is cut to 120 characters because some of these records hold very long lists or
        // strings.
        EXPECT_FALSE(gen.import_map_data(record)) << record.dump().substr(0, 120);
        EXPECT_GE(log.errors_and_warnings(), 1u);
        // Checking must be finished before the first setting is written. The record with the
        // overlong look still has a usable width of 30 and seed 99, and neither may be left
        // behind.
        EXPECT_EQ(gen.map_width, width_before);
        EXPECT_EQ(gen.map_seed, seed_before);
        EXPECT_EQ(world_picture_hash(gen.terrain_image), before);
    }
}

TEST(MapGenerator, PicturesInAndOut) {
    BareGenerator gen;
    gen.force_seed = true;
    gen.generate_map();
    const std::vector<uint8_t> png = gen.get_terrain_png_bytes();
    ASSERT_FALSE(png.empty());

    BareGenerator other;
    ASSERT_TRUE(other.load_terrain_from_png_bytes(png));
    // PNG is lossless, so the pictures can be compared pixel for pixel. The heights are not part
    // of the bytes and have to be read back from the land, one for each of 1920 / 32 = 60 columns.
    EXPECT_EQ(other.terrain_image, gen.terrain_image);
    EXPECT_EQ(other.height_map.size(), 60u);

    // Map size rounds up; a column without land gives map_height.
    Image odd(1000, 70);
    // Rows from 40 down are painted, opaque in the left half and with alpha 127 in the right. That
    // alpha is too low to count as land, so the right half reads as empty.
    for (int x = 0; x < 1000; ++x) {
        for (int y = 40; y < 70; ++y) odd.set_pixel(x, y, Color8{1, 2, 3, x < 500 ? uint8_t(255) : uint8_t(127)});
    }
    ASSERT_TRUE(other.load_terrain_from_png_bytes(PngCodec::encode(odd)));
    // 1000 / 32 = 31.25 becomes 32 columns and 70 / 32 = 2.19 becomes 3 rows. The surface at pixel
    // row 40 lies in tile row 40 / 32 = 1.
    EXPECT_EQ(other.map_width, 32);
    EXPECT_EQ(other.map_height, 3);
    EXPECT_EQ(other.height_map.front(), 1);
    EXPECT_EQ(other.height_map.back(), 3);
    // A column outside the map gives the bottom row, map_height - 1 = 2, whereas an empty column
    // inside it holds 3.
    EXPECT_EQ(other.find_surface_y(-1), 2);
    // A generator that has built nothing returns an empty list of bytes.
    EXPECT_EQ(MapGenerator().get_terrain_png_bytes().size(), 0u);
}

TEST(MapGenerator, BadPicturesKeepTheCurrentMap) {
    BareGenerator gen;
    gen.force_seed = true;
    gen.generate_map();
    const Image before = gen.terrain_image;
    const int w = gen.map_width;

    // These 8 bytes end where the WEBP tag should begin. The next list has both tags but no usable
    // picture data after them.
    std::vector<uint8_t> riff_short = {'R', 'I', 'F', 'F', 1, 2, 3, 4};
    std::vector<uint8_t> riff_junk = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'E', 'B', 'P', 0, 0};
    std::vector<uint8_t> truncated = PngCodec::encode(Image(64, 64, Color8{9, 9, 9, 255}));
    truncated.resize(truncated.size() / 2);
    // A header that claims an arena far past the bound: refused before decoding.
    std::vector<uint8_t> huge = PngCodec::encode(Image(4, 4, Color8{9, 9, 9, 255}));
    const uint32_t big = MapDataRecord::MAX_WIDTH_PX + 1;
    const uint8_t be[4] = {uint8_t(big >> 24), uint8_t(big >> 16), uint8_t(big >> 8), uint8_t(big)};
    // A PNG's width stands at byte 16, after the 8-byte signature and the length and type of its
    // first chunk, 4 bytes each. It is stored high byte first, as be lays it out.
    std::memcpy(huge.data() + 16, be, 4);

    for (const auto& bytes : {riff_short, riff_junk, truncated, huge, std::vector<uint8_t>{}}) {
        LogCapture log;
        EXPECT_FALSE(gen.load_terrain_from_png_bytes(bytes));
        EXPECT_TRUE(log.contains("Failed to load terrain from picture bytes"));
        EXPECT_EQ(gen.terrain_image, before);
        EXPECT_EQ(gen.map_width, w);
    }
}

TEST(MapGenerator, SurfaceRowsOutsideTheTerrainColumns) {
    BareGenerator gen;
    gen.map_width = 10;
    gen.map_height = 12;
    gen.generate_from_height_map({4, 5, 6});
    // The offset is set after the build, just before the lookups. The three heights then cover
    // columns 2 to 4: column 4 reads entry 4 - 2 = 2, which is 6. Columns on either side give 12 -
    // 1 = 11.
    gen.terrain_offset_x = 2;
    EXPECT_EQ(gen.find_surface_y(1), 11);
    EXPECT_EQ(gen.find_surface_y(2), 4);
    EXPECT_EQ(gen.find_surface_y(4), 6);
    EXPECT_EQ(gen.find_surface_y(5), 11);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// The destructible terrain shares the generator's picture: a dig through the
// generator shows in the picture it hands out, and a new build replaces the
// terrain child.
TEST(MapGenerator, TerrainSharesThePictureAndDigsInPlace) {
    MapGenerator gen;
    gen.content_root = "/nonexistent-qel-content";
    gen.force_seed = true;
    gen.generate_map();
    ASSERT_TRUE(gen.has_pixel_terrain());
    EXPECT_EQ(gen.find_child("PixelTerrain"), gen.pixel_terrain);
    // Compares addresses, not pixels: both must hold the same picture object, or a dig in the
    // terrain would not reach the generator.
    EXPECT_EQ(gen.pixel_terrain->terrain_image.get(), gen._terrain_picture.get());
    const int x = 960;
    // The centre lies 40 px below the surface, so a circle of radius 20 is dug underground. The
    // assert makes sure there is land to remove, otherwise the checks after the dig would prove
    // nothing.
    const int y = gen.pixel_terrain->find_surface_y_px(x) + 40;
    ASSERT_TRUE(gen.pixel_terrain->is_solid(x, y));
    gen.destroy_terrain_circle(x, y, 20);
    EXPECT_FALSE(gen.pixel_terrain->is_solid(x, y));
    EXPECT_EQ(gen.terrain_image.get_pixel(x, y).a, 0);
    MapGenerator copy;
    // The bytes are made from the picture as it is now, so a second generator loading them gets
    // the hole as well.
    ASSERT_TRUE(copy.load_terrain_from_png_bytes(gen.get_terrain_png_bytes()));
    EXPECT_EQ(copy.terrain_image.get_pixel(x, y).a, 0);

    gen.generate_map();
    // One child means the old terrain was taken out and not left beside the new one. The forced
    // seed builds the same land again, so the dug point is solid once more.
    EXPECT_EQ(gen.child_count(), 1u);
    EXPECT_TRUE(gen.pixel_terrain->is_solid(x, y));
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

TEST(MapGenerator, EnteringTheTreeBuildsUnlessTheMatchWill) {
    // The registry is one shared instance, so leftovers from another test could decide whether a
    // build happens. It is cleared before the cases, and the settings entry is removed again at
    // the end.
    MapRegistry& reg = MapRegistry::instance();
    reg.remove_meta(MapRegistry::GAME_SETTINGS);
    reg.current_map_data = nlohmann::json::object();
    auto make = [] {
        auto gen = std::make_unique<MapGenerator>();
        gen->content_root = "/nonexistent-qel-content";
        gen->force_seed = true;
        gen->map_seed = 5;
        return gen;
    };
    {
        SceneTree tree;
        MapGenerator* gen = tree.root()->add(make());
        // The build runs while the node is being added, so make() has to set the root and seed
        // first. The tree takes over the node, and the returned pointer is good for as long as the
        // tree lives.
        ASSERT_NE(gen, nullptr);
        EXPECT_TRUE(gen->has_pixel_terrain());
        EXPECT_EQ(gen->map_seed, 5);
    }
    {
        SceneTree tree;
        auto g = make();
        // Both the callback and the log capture must be in place before the add, since the
        // decision and its message happen there.
        g->waiting_for_host = [] { return true; };
        LogCapture log;
        MapGenerator* gen = tree.root()->add(std::move(g));
        EXPECT_FALSE(gen->has_pixel_terrain());
        EXPECT_TRUE(log.contains("Multiplayer client: waiting for map sync before generating"));
    }
    // The presence of the entry is what counts: an empty object is enough to hold back the build.
    reg.set_meta(MapRegistry::GAME_SETTINGS, nlohmann::json::object());
    {
        SceneTree tree;
        MapGenerator* gen = tree.root()->add(make());
        EXPECT_FALSE(gen->has_pixel_terrain());
    }
    reg.remove_meta(MapRegistry::GAME_SETTINGS);
}

}  // namespace
}  // namespace qel
