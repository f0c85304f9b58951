// A map's prepared arena as a record of generator fields at its scene path.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MatchRig.h"
#include "core/FolderContentDir.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "match/ArenaScene.h"

namespace qel {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Checks how a map's arena record is loaded, refused and put to use. Each test writes a small
// content tree to disk, then either asks ArenaScene for paths in it or starts whole matches on it
// through the content set in SpellLoader. The match runs twice, with the record and without it,
// and the two land hashes are compared.
struct SceneFolder {
    // One folder per test: the cases run side by side.
    fs::path root;
    explicit SceneFolder(const std::string& name) : root(fs::path(QEL_TEST_OUTPUT_DIR) / "match" / name) {
        // Leftovers of an earlier run go first, so a stale file cannot change the result.
        fs::remove_all(root);
        fs::create_directories(root / "scenes" / "maps");
        write("scenes/maps/grassy_hills.json", R"({"width": 40, "terrain_width": 40, "height": 20, "seed": 77})");
        write("scenes/maps/list.json", "[1, 2]");
        write("scenes/maps/broken.json", "{\"width\": ");
        // A complete, valid object of MAX_BYTES + 11 characters, so only its size can get it
        // refused.
        write("scenes/maps/huge.json", "{\"pad\": \"" + std::string(ArenaScene::MAX_BYTES, 'x') + "\"}");
        // Exists and parses, so the refusal of scenes/../outside comes from the path and not from
        // an absent file.
        write("outside.json", R"({"width": 1})");
    }
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before a test reads it.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

TEST(ArenaScene, ARecordIsReadOnlyFromASafeContentPath) {
    SceneFolder f("arena_scene_paths");
    FolderContentDir content(f.root);
    struct Case {
        const char* path;
        bool found;
    };
    const Case cases[] = {
        {"scenes/maps/grassy_hills", true},  // ".json" added
        {"scenes/maps/grassy_hills.json", true},
        {"", false},
        {"scenes/maps/missing", false},
        {"scenes/maps/list", false},  // no object
        {"scenes/maps/broken", false},
        {"scenes/maps/huge", false},   // over the bound
        {"scenes/../outside", false},  // no parent steps
        {"/scenes/maps/grassy_hills", false},
        {"scenes\\maps\\grassy_hills", false},
    };
    for (const Case& k : cases) EXPECT_EQ(ArenaScene::load(&content, k.path).has_value(), k.found) << k.path;
    EXPECT_FALSE(ArenaScene::load(nullptr, "scenes/maps/grassy_hills"));
    // The second argument wins: width goes from 60 to 40, while use_classic, which it lacks,
    // stays.
    const json rec = ArenaScene::merged(json{{"width", 60}, {"use_classic", true}}, json{{"width", 40}});
    EXPECT_EQ(rec, (json{{"width", 40}, {"use_classic", true}}));
}

// The land hash of a match on "Grassy Hills" and whether its prepared arena was used.
std::pair<int64_t, bool> grassy_hills_land(const fs::path& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(content_root));
    test::MatchRig rig(json{{"players", 2}, {"turn_time", 0}}, nullptr);
    rig.reg.current_map_name = "Grassy Hills";
    if (const MapRegistry::MapEntry* entry = rig.reg.find("Grassy Hills")) rig.reg.current_map_data = entry->data;
    const bool started = rig.start(400);
    SpellLoader::set_content(nullptr);
    if (!started || !rig.game->pixel_terrain()) return {0, false};
    return {rig.game->land_hash(), rig.game->using_per_map_scene()};
}

TEST(ArenaScene, AMatchOnAMapWithAPreparedArenaBuildsItsLandFromTheRecord) {
    SceneFolder f("arena_scene_match");
    const auto [with_scene, used] = grassy_hills_land(f.root);
    EXPECT_TRUE(used);
    fs::remove(f.root / "scenes/maps/grassy_hills.json");
    const auto [plain, used_none] = grassy_hills_land(f.root);
    EXPECT_FALSE(used_none) << "without a record the generator runs silently";
    // A match that did not come up returns hash 0, which would pass the comparison below without
    // proving anything.
    ASSERT_NE(plain, 0);
    EXPECT_NE(with_scene, plain) << "the record's seed built other land";
}

}  // namespace
}  // namespace qel
