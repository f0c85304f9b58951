// The map registry: table, selection and seeds, assets, picture records and
// applying a record to a generator.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"
#include "world/MapGenerator.h"
#include "world/MapRegistry.h"
#include "world/WorldProbe.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// Checks map records from lookup to finished terrain, with a fresh MapRegistry in each test.
// get_map_sync_data reads a record by name, while select_map makes one current and settles its
// seed in current_map_data, leaving the table as it was. apply_to_generator then takes either that
// current record or one passed in, and the generator's terrain_image shows the result.
// content_root and debug_force_seed have to be set before the calls that read them.
TEST(MapRegistry, TableOrderAndClassicRecords) {
    MapRegistry reg;
    const std::vector<std::string> expected = {
        "Grassy Hills", "Redur'o Dudizera", "Sky Castles",     "Zovud Odova",     "Verad Izize",
        "Graveyard",    "Goblin Caves",     "Rod'Or Areririd", "Arcane Crystals", "Ashen Shrines"};
    EXPECT_EQ(reg.get_classic_map_names(), expected);

    const auto crystals = reg.get_map_sync_data("Arcane Crystals");
    EXPECT_EQ(crystals["width"], 120);
    EXPECT_EQ(crystals["height"], 15);
    EXPECT_EQ(crystals["classic_type"], 8);
    EXPECT_EQ(crystals["use_classic"], true);
    EXPECT_FALSE(crystals.contains("height_map"));
    EXPECT_EQ(reg.get_map_sync_data("Grassy Hills")["width"], 60);

    const auto sandbox = reg.get_map_sync_data("Sandbox");
    EXPECT_EQ(sandbox["height_map"].size(), 24u);
    EXPECT_EQ(sandbox["bottom_left_curve"], 0.5);
    EXPECT_FALSE(sandbox.contains("use_classic"));
    EXPECT_EQ(reg.get_map_sync_data("Flat Test")["height_map"], std::vector<int>(60, 10));
    EXPECT_TRUE(reg.is_texture_map("Tutorial2"));
    EXPECT_FALSE(reg.is_texture_map("Sandbox"));
    EXPECT_EQ(reg.get_target_size("Tutorial1"), (std::vector<int>{1920, 960}));
    EXPECT_EQ(reg.get_texture_path("Nowhere"), "");
}

TEST(MapRegistry, SelectionAndSeeds) {
    MapRegistry reg;
    // A second name for a listed map: current_map_name ends up with the listed name, not the one
    // passed in.
    reg.select_map("Dodozazoz");
    EXPECT_EQ(reg.current_map_name, "Ashen Shrines");

    // Zero counts as a forced seed and replaces the table's 12345; -1 further down switches
    // forcing off.
    reg.debug_force_seed = 0;
    reg.select_map("Graveyard");
    EXPECT_EQ(reg.current_map_data["seed"], 0);
    EXPECT_EQ(reg.get_map_sync_data("Graveyard")["seed"], 12345);  // the table keeps its seed

    reg.debug_force_seed = -1;
    bool changed = false;
    // One selection may still leave 12345 in place, so up to four are tried and the first
    // different seed ends the loop.
    for (int i = 0; i < 4 && !changed; ++i) {
        reg.select_map("Graveyard");
        changed = reg.current_map_data["seed"] != 12345;
    }
    EXPECT_TRUE(changed);

    {
        LogCapture log;
        reg.select_map("Sandbox");
        EXPECT_EQ(reg.current_map_data["seed"], 0);
        EXPECT_TRUE(log.contains("Selected map: Sandbox (procedural, seed 0)"));
    }
    {
        LogCapture log;
        // An unknown name still becomes the current one, but with empty data, so the Sandbox
        // record selected before cannot leak into the apply call below.
        reg.select_map("Atlantis");
        EXPECT_EQ(reg.current_map_name, "Atlantis");
        EXPECT_TRUE(reg.current_map_data.empty());
        EXPECT_TRUE(log.contains("Unknown map: Atlantis"));
        MapGenerator gen;
        EXPECT_FALSE(reg.apply_to_generator(gen));
        EXPECT_TRUE(log.contains("No map data to apply"));
        EXPECT_TRUE(gen.terrain_image.empty());
    }
}

TEST(MapRegistry, AssetsLayOverTheDefault) {
    MapRegistry reg;
    // With no assets of its own, a map gets just the default entry; the maps below add their keys
    // to it.
    EXPECT_EQ(reg.get_map_assets("Flat Test"), nlohmann::json({{"scene_path", ""}}));
    const auto sky = reg.get_map_assets("Sky Castles");
    EXPECT_EQ(sky["grass"], "");
    EXPECT_EQ(sky["dirt"], "Map Assets/Maps/Levels/Sky_Castles/grass_dirt/dirt.png");
    const auto ashen = reg.get_map_assets("Ashen Shrines");
    EXPECT_EQ(ashen["scene_path"], "scenes/maps/dodozazoz");
    EXPECT_EQ(ashen["doodad_path"], "Map Assets/Maps/Levels/Ashen_Shrines/Doodads/");
    EXPECT_EQ(ashen["slope"], "Map Assets/Maps/Levels/Ashen_Shrines/grass_dirt/grass dirt.png");
}

TEST(MapRegistry, RecordFromPictureSamplesTileCentres) {
    const fs::path root = fs::path(QEL_TEST_OUTPUT_DIR) / "registry_content";
    fs::create_directories(root / "Map Assets/Tutorial Maps");
    Image pic(1000, 500);
    // Land from row 100 except in the last column, where it starts at 400.
    for (int y = 100; y < 500; ++y) {
        for (int x = 0; x < 1000; ++x) {
            // The single odd column at x = 999 makes the last tile's height differ from the
            // others, which shows which pixel it samples.
            if (x < 999 || y >= 400) pic.set_pixel(x, y, Color8{10, 10, 10, 255});
        }
    }
    ASSERT_TRUE(ImageIO::save_png((root / "Map Assets/Tutorial Maps/Tutorial1.png").string(), pic));

    MapRegistry reg;
    reg.content_root = root;
    const auto rec = reg.analyze_texture("Map Assets/Tutorial Maps/Tutorial1.png");
    // The sizes fit 32-pixel tiles with part tiles rounded up: 1000 / 32 = 31.25 gives 32 and 500
    // / 32 = 15.6 gives 16.
    EXPECT_EQ(rec["width"], 32);
    EXPECT_EQ(rec["height"], 16);
    ASSERT_EQ(rec["height_map"].size(), 32u);
    // Tile row 2 has its centre at 2 * 32 + 16 = 80, above the land at 100; row 3 has it at 112,
    // inside. In column 31 the centre would be 1008, past the picture, so 999 is used, and row 12
    // at 12 * 32 + 16 = 400 is the first to meet land.
    EXPECT_EQ(rec["height_map"][0], 3);
    EXPECT_EQ(rec["height_map"][31], 12);  // column 31 samples pixel column 999

    reg.start_up();
    EXPECT_EQ(reg.get_map_sync_data("Tutorial1")["width"], 32);
    // Capturing starts after start_up, so the line about Tutorial2 has to come from the lookup
    // itself. No such picture is written here, and the lookup answers with an empty record.
    LogCapture log;
    EXPECT_TRUE(reg.get_map_sync_data("Tutorial2").empty());
    EXPECT_TRUE(log.contains("Failed to load texture: Map Assets/Tutorial Maps/Tutorial2.png"));
}

TEST(MapRegistry, ApplyToGeneratorBuildsTheRecord) {
    MapRegistry reg;
    // No art can load from this root, so the picture depends on type and seed alone and can be
    // compared with world_arena_hash.
    reg.content_root = "/nonexistent-qel-content";
    reg.debug_force_seed = 7;
    // The forced 7 enters the record here, at selection, and reaches gen.map_seed through the
    // apply call.
    reg.select_map("Goblin Caves");
    MapGenerator gen;
    gen.content_root = reg.content_root;
    ASSERT_TRUE(reg.apply_to_generator(gen));
    EXPECT_EQ(gen.classic_terrain_type, 9);
    EXPECT_EQ(gen.map_seed, 7);
    EXPECT_EQ(world_picture_hash(gen.terrain_image), world_arena_hash(9, 7));

    // A forced seed on the generator wins over the record's.
    MapGenerator forced;
    forced.content_root = reg.content_root;
    forced.force_seed = true;
    forced.map_seed = 3;
    ASSERT_TRUE(reg.apply_to_generator(forced));
    EXPECT_EQ(forced.map_seed, 3);

    // The classic path's own defaults (type 0) differ from a record read
    // for import (type 5); each keeps its own.
    MapGenerator plain;
    plain.content_root = reg.content_root;
    // A record passed in replaces the selected one entirely: the missing classic_type becomes 0,
    // not the 9 of Goblin Caves.
    ASSERT_TRUE(reg.apply_to_generator(plain, {{"use_classic", true}, {"seed", 5}}));
    EXPECT_EQ(plain.classic_terrain_type, 0);
    EXPECT_EQ(world_picture_hash(plain.terrain_image), world_arena_hash(0, 5));

    // A seed beyond the whole-number range reads as missing: the default seed.
    MapGenerator huge;
    huge.content_root = reg.content_root;
    ASSERT_TRUE(reg.apply_to_generator(huge, {{"use_classic", true}, {"seed", 1e300}}));
    EXPECT_EQ(huge.map_seed, 12345);

    // A height-list record and a refused one.
    MapGenerator flat;
    ASSERT_TRUE(reg.apply_to_generator(flat, reg.get_map_sync_data("Flat Test")));
    EXPECT_EQ(flat.terrain_width, 60);
    EXPECT_EQ(flat.find_surface_y(3), 10);
    const Image before = flat.terrain_image;
    // A refusal must leave the generator as it was, so the picture built from the good record has
    // to survive.
    EXPECT_FALSE(reg.apply_to_generator(flat, {{"height_map", {1, 2}}, {"width", 100000}}));
    EXPECT_EQ(flat.terrain_image, before);
}

}  // namespace
}  // namespace qel
