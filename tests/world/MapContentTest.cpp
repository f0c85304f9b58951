// Map assets through the content lookup: an override pack shadows the content
// root file by file, a file the pack lacks falls back to the root, and paths
// that would leave the folders read as missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "world/MapContent.h"
#include "world/MapGenerator.h"
#include "world/MapRegistry.h"
#include "world/OriginalArt.h"
#include "world/WorldProbe.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the test output, removed and made again per test.
fs::path scratch(const std::string& name) {
    const fs::path dir = fs::path(QEL_TEST_OUTPUT_DIR) / "map_content" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::set<uint32_t> opaque_colours(const Image& img) {
    std::set<uint32_t> out;
    const uint8_t* p = img.data();
    for (size_t i = 0; i < size_t(img.width()) * size_t(img.height()); ++i, p += 4) {
        if (p[3] != 0) out.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    return out;
}

TEST(MapContent, PackShadowsFileByFileAndListingsMerge) {
    const fs::path dir = scratch("lookup");
    const fs::path root = dir / "root", pack = dir / "pack";
    write(root / "a/x.txt", "root x");
    write(root / "a/y.txt", "root y");
    write(root / "a/sub/k.txt", "k");
    write(pack / "a/x.txt", "pack x");
    write(pack / "a/Z.TXT", "pack z");
    write(pack / "a/w.png", "w");
    write(pack / "b/only.txt", "only");
    const MapContent content(root, pack);

    EXPECT_EQ(content.read("a/x.txt", 100), "pack x");    // shadowed
    EXPECT_EQ(content.read("a/y.txt", 100), "root y");    // not in the pack: the root's
    EXPECT_EQ(content.read("b/only.txt", 100), "only");   // only in the pack
    EXPECT_FALSE(content.read("a/none.txt", 100));
    EXPECT_FALSE(content.read("a/x.txt", 3));              // over the bound
    EXPECT_EQ(content.resolve("a/y.txt"), root / "a/y.txt");
    EXPECT_TRUE(content.resolve("a/sub").empty());         // a folder is no file

    // Each name once, sorted ignoring case; the extension compared ignoring case.
    EXPECT_EQ(content.files("a"), (std::vector<std::string>{"w.png", "x.txt", "y.txt", "Z.TXT"}));
    EXPECT_EQ(content.files("a/", ".txt"), (std::vector<std::string>{"x.txt", "y.txt", "Z.TXT"}));
    EXPECT_EQ(content.dirs(""), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(content.dirs("a"), (std::vector<std::string>{"sub"}));
    EXPECT_TRUE(content.files("nowhere").empty());

    // Written files go to the pack's copy of a folder when it has one.
    EXPECT_EQ(content.writable_folder("a"), pack / "a");
    EXPECT_EQ(content.writable_folder("a/sub"), root / "a/sub");
    EXPECT_TRUE(content.writable_folder("c").empty());

    // Without a pack, or with an empty one, the root alone.
    for (const MapContent& plain : {MapContent(root), MapContent(root, dir / "empty_pack")}) {
        EXPECT_EQ(plain.read("a/x.txt", 100), "root x");
        EXPECT_EQ(plain.files("a"), (std::vector<std::string>{"x.txt", "y.txt"}));
        EXPECT_EQ(plain.writable_folder("a"), root / "a");
    }
    EXPECT_NE(content.key(), MapContent(root).key());
}

TEST(MapContent, PathsThatLeaveTheFoldersReadAsMissing) {
    const fs::path dir = scratch("unsafe");
    const fs::path root = dir / "root", pack = dir / "pack";
    write(root / "a/x.txt", "root x");
    write(pack / "a/x.txt", "pack x");
    write(dir / "secret.txt", "secret");
    const MapContent content(root, pack);

    const std::string unsafe[] = {
        "../secret.txt",
        "a/../../secret.txt",
        "a/../a/x.txt",  // any ".." step, even one that stays inside
        (dir / "secret.txt").string(),
        (root / "a/x.txt").string(),
        "a\\x.txt",
        std::string("a/x.txt\0", 8),
    };
    for (const std::string& path : unsafe) {
        LogCapture log;
        EXPECT_TRUE(content.resolve(path).empty()) << path;
        EXPECT_FALSE(content.read(path, 100)) << path;
        EXPECT_FALSE(content.exists(path)) << path;
        EXPECT_TRUE(content.load_picture(path).empty()) << path;
        EXPECT_TRUE(log.contains("refused path")) << path;
    }
    EXPECT_TRUE(content.files("..").empty());
    EXPECT_TRUE(content.dirs(dir.string()).empty());
    EXPECT_TRUE(content.writable_folder("../root").empty());

    // A picture path from a record or a peer cannot reach a picture beside
    // the content, by a ".." step or by an absolute path.
    ASSERT_TRUE(ImageIO::save_png((dir / "outside.png").string(), Image(64, 64, Color8{1, 1, 1, 255})));
    MapGenerator gen;
    MapRegistry reg;
    gen.set_content(content);
    reg.set_content(content);
    for (const std::string& path : {std::string("../outside.png"), (dir / "outside.png").string()}) {
        LogCapture log;
        EXPECT_FALSE(gen.load_texture_map(path)) << path;
        EXPECT_TRUE(gen.terrain_image.empty()) << path;
        EXPECT_TRUE(reg.analyze_texture(path).empty()) << path;
        EXPECT_TRUE(log.contains("refused path")) << path;
    }
}

TEST(MapContent, UnsetRootsFollowTheEnginesContent) {
    const fs::path dir = scratch("engine");
    const fs::path root = dir / "root", pack = dir / "pack";
    Image shipped(2, 2, Color8{1, 2, 3, 255}), modded(40, 1, Color8{9, 9, 9, 255});
    fs::create_directories(root / "Map Assets");
    fs::create_directories(pack / "Map Assets");
    ASSERT_TRUE(ImageIO::save_png((root / "Map Assets/p.png").string(), shipped));
    ASSERT_TRUE(ImageIO::save_png((root / "Map Assets/q.png").string(), shipped));
    ASSERT_TRUE(ImageIO::save_png((pack / "Map Assets/p.png").string(), modded));

    UserPaths::set_content_root(root);
    UserPaths::set_override_pack(pack);
    MapGenerator gen;
    MapRegistry reg;
    const Image p = gen.load_packaged_picture("Map Assets/p.png");
    const Image q = gen.load_packaged_picture("Map Assets/q.png");
    const auto rec = reg.analyze_texture("Map Assets/p.png");
    UserPaths::set_content_root({});
    UserPaths::set_override_pack({});

    EXPECT_EQ(p, modded);
    EXPECT_EQ(q, shipped);
    EXPECT_EQ(rec["width"], 2);  // 40 pixels: the pack's picture
    // A root set by hand takes no pack unless one is given with it.
    gen.content_root = root;
    EXPECT_EQ(gen.load_packaged_picture("Map Assets/p.png"), shipped);
}

// The generator's own route with the shipped doodads and palettes, once
// plain and once under a tiny pack.
MapGenerator& build(MapGenerator& gen, const fs::path& pack) {
    gen.content_root = QEL_CONTENT_DIR;
    gen.override_pack = pack;
    gen.allow_art_files = false;
    gen.classic_terrain_type = 0;
    gen.map_seed = 5;
    gen.force_seed = true;
    gen.generate_map();
    return gen;
}

TEST(MapContent, GeneratorReadsDoodadsAndPalettesThroughThePack) {
    const fs::path dir = scratch("generator");
    const std::string doodads = MapGenerator::DEFAULT_DOODAD_PATH;
    const MapContent shipped{fs::path(QEL_CONTENT_DIR)};

    MapGenerator plain;
    build(plain, {});
    ASSERT_GT(opaque_colours(plain.terrain_image).size(), 2u);
    // A pack that holds none of the map's files changes nothing.
    fs::create_directories(dir / "empty/Map Assets");
    MapGenerator unshadowed;
    build(unshadowed, dir / "empty");
    EXPECT_EQ(world_picture_hash(unshadowed.terrain_image), world_picture_hash(plain.terrain_image));

    // One numbered doodad and the palette dump shadowed.
    const fs::path pack = dir / "pack";
    Image marker(5, 4, Color8{255, 0, 255, 255});
    fs::create_directories(pack / doodads);
    ASSERT_TRUE(ImageIO::save_png((pack / doodads / "24.png").string(), marker));
    write(pack / MapGenerator::PALETTE_DUMP_PATH, "PALETTE Grassy_Hills\nFF0000\n00FF00\nEND\n");
    MapGenerator modded;
    build(modded, pack);

    ASSERT_TRUE(modded.doodads().count("24"));
    EXPECT_EQ(modded.doodads().at("24"), marker);
    EXPECT_EQ(modded.doodads().at("25"), shipped.load_picture(doodads + "25.png"));  // falls back
    EXPECT_EQ(modded.doodads().size(), plain.doodads().size());
    EXPECT_EQ(modded.doodad_numbers(), plain.doodad_numbers());
    for (uint32_t c : opaque_colours(modded.terrain_image)) {
        EXPECT_TRUE(c == 0xFF0000 || c == 0x00FF00) << std::hex << c;
    }
}

TEST(MapContent, ArtFilesComeFromThePackAlone) {
    const fs::path dir = scratch("art");
    const fs::path pack = dir / "pack";
    for (const char* file : {OriginalArt::MAIN_PATH, OriginalArt::ASHEN_ART_PATH, OriginalArt::ASHEN_CLOUDS_PATH}) {
        fs::create_directories((pack / file).parent_path());
        fs::copy_file(fs::path(QEL_CONTENT_DIR) / file, pack / file);
    }
    const MapContent only_pack(dir / "no_root", pack);
    ASSERT_TRUE(OriginalArt::available(only_pack));
    EXPECT_FALSE(OriginalArt::available(MapContent(dir / "no_root")));

    // Ashen Shrines needs all three files: the same arena as from the root.
    MapGenerator from_root, from_pack;
    for (MapGenerator* gen : {&from_root, &from_pack}) {
        gen->classic_terrain_type = 10;
        gen->map_seed = 3;
        gen->force_seed = true;
    }
    from_root.content_root = QEL_CONTENT_DIR;
    from_pack.set_content(only_pack);
    from_root.generate_map();
    from_pack.generate_map();
    ASSERT_GT(from_pack.original_doodads_placed, 0);
    EXPECT_EQ(world_picture_hash(from_pack.terrain_image), world_picture_hash(from_root.terrain_image));

    // A broken copy in the pack shadows the good one: refused with a line.
    write(dir / "bad/Map Assets/Original/map_resources.bin", "not art");
    LogCapture log;
    EXPECT_FALSE(OriginalArt::resources(MapContent(QEL_CONTENT_DIR, dir / "bad")));
    EXPECT_GT(log.errors_and_warnings(), 0u);
}

}  // namespace
}  // namespace qel
