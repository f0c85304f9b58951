/*
 * Round-trips a sample replay through ReplayFile in a scratch folder and checks what survives,
 * what is dropped and what counts as unreadable. sample_data supplies one small payload for save
 * to write, and write_bytes puts raw or damaged bytes on disk for read and read_meta to turn down.
 * Failure is expected as an empty value: an empty path, JSON, image or string. The remaining tests
 * cover the fifty-file limit, picture decoding and the normalising of spell paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/image/PngCodec.h"
#include "platform/image/WebpCodec.h"
#include "platform/io/RecordContainer.h"
#include "replay/ReplayFile.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

// Process id and test name together keep tests running side by side out of each other's folder.
// The destructor deletes the whole folder, so paths into it are dead once the test returns.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("qel_replay_test_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run with the same process id may have left files, which would upset the count
        // in the pruning test.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// The loadout mixes one acceptable spell path with an absolute one and one that climbs with "..",
// and the settings carry a password, so that save has something to filter.
nlohmann::json sample_data() {
    return {{"snapshot", {{"map", "Flat"}, {"terrain", nlohmann::json::binary({1, 2, 3})}}},
            {"frames", nlohmann::json::array({{{"u", {{1.0, 2.0, 100, true, false}}}}})},
            {"events", nlohmann::json::array({{0, "turn", 0}})},
            {"input",
             {{"v", 1},
              {"log", nlohmann::json::array()},
              {"loadout", {"Spells/Book of Flame/Spells/fireball.json", "/etc/passwd", "Spells/../../x.json"}},
              {"settings", {{"players", 2}, {"password", "secret"}}}}}};
}

void write_bytes(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

}  // namespace

TEST(ReplayFile, WritesAndReadsBackWithoutThePasswordOrForeignSpellPaths) {
    TempDir dir;
    const fs::path p = ReplayFile::save({{"map", "Flat"}}, sample_data(), dir.path, "test");
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.extension(), ".qelreplay");
    const nlohmann::json r = ReplayFile::read(p);
    ASSERT_TRUE(r.contains("meta"));
    // The meta passed in held only a map, so this version comes from save.
    EXPECT_EQ(r["meta"]["version"], 1);
    EXPECT_EQ(ReplayFile::read_meta(p), r["meta"]);
    // Compared as the plain byte vector: the binary value's own type would
    // make == ambiguous against std::vector.
    const std::vector<uint8_t>& terrain = r["data"]["snapshot"]["terrain"].get_binary();
    EXPECT_EQ(terrain, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(r["data"]["input"]["loadout"], nlohmann::json::array({"Spells/Book of Flame/Spells/fireball.json"}));
    EXPECT_FALSE(r["data"]["input"]["settings"].contains("password"));
    // A second save of the same second gets its own name.
    const fs::path q = ReplayFile::save({}, sample_data(), dir.path, "test");
    EXPECT_NE(p, q);
}

TEST(ReplayFile, BadFilesReadAsEmpty) {
    TempDir dir;
    const fs::path good = ReplayFile::save({}, sample_data(), dir.path, "good");
    std::ifstream in(good, std::ios::binary);
    // The extra parentheses around the first iterator stop the line from being parsed as a
    // function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The meta record alone (what lists show) still reads from a file whose
    // data record is missing or no object.
    const struct {
        const char* name;
        std::string bytes;
        // Whether read_meta still returns a non-empty object; read must come back empty for every
        // row.
        bool meta_read;
    } cases[] = {
        {"truncated", bytes.substr(0, bytes.size() / 2), false},
        {"garbage", std::string(300, '\x5a'), false},
        {"empty", "", false},
        {"other version", RecordContainer::pack({{{"version", 2}}, nlohmann::json::object()}), false},
        {"no version", RecordContainer::pack({nlohmann::json::object(), nlohmann::json::object()}), false},
        {"one record", RecordContainer::pack({{{"version", 1}}}), true},
        {"records not objects", RecordContainer::pack({1, 2}), false},
        {"second not an object", RecordContainer::pack({{{"version", 1}}, 2}), true},
    };
    for (const auto& c : cases) {
        const fs::path p = dir.path / (std::string(c.name) + ".qelreplay");
        write_bytes(p, c.bytes);
        EXPECT_TRUE(ReplayFile::read(p).empty()) << c.name;
        EXPECT_EQ(!ReplayFile::read_meta(p).empty(), c.meta_read) << c.name;
    }
    EXPECT_TRUE(ReplayFile::read(dir.path / "missing.qelreplay").empty());
    EXPECT_TRUE(ReplayFile::read_meta(dir.path / "missing.qelreplay").empty());
    // Over the cap: a sparse file is enough.
    const fs::path big = dir.path / "big.qelreplay";
    write_bytes(big, bytes);
    // Grows the copy of a good replay to one byte past the limit, the smallest size above it.
    fs::resize_file(big, ReplayFile::MAX_FILE_BYTES + 1);
    EXPECT_TRUE(ReplayFile::read(big).empty());
}

TEST(ReplayFile, KeepsTheNewestFifty) {
    TempDir dir;
    for (int i = 0; i < 53; ++i) {
        const fs::path p = dir.path / ("replay_" + std::to_string(100 + i) + ".qelreplay");
        write_bytes(p, "x");
        // Times are set by hand because files written in one loop could share a timestamp. File
        // 100 is 100 hours old and file 152 is 48, so the three over the limit, 100 to 102, are
        // the ones to go.
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(100 - i));
    }
    write_bytes(dir.path / "notes.txt", "kept");
    ReplayFile::prune(dir.path);
    size_t left = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) left += e.path().extension() == ".qelreplay";
    EXPECT_EQ(left, 50u);
    EXPECT_FALSE(fs::exists(dir.path / "replay_100.qelreplay"));
    EXPECT_TRUE(fs::exists(dir.path / "replay_152.qelreplay"));
    EXPECT_TRUE(fs::exists(dir.path / "notes.txt"));
}

TEST(ReplayFile, PicturesByTheRiffRule) {
    Image img(4, 3, Color8{10, 20, 30, 255});
    const std::vector<uint8_t> png = PngCodec::encode(img);
    const std::vector<uint8_t> webp = WebpCodec::encode_lossless(img);
    // A WebP header takes 12 bytes: RIFF, a 4-byte size, then WEBP. A cut at 11 leaves that mark
    // incomplete, so the row must end in an empty image.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool decodes;
    } cases[] = {
        {"png", png, true},
        {"webp", webp, true},
        {"RIFF under 12 bytes is tried as PNG", {'R', 'I', 'F', 'F', 1, 2, 3}, false},
        {"webp cut to 11 bytes", std::vector<uint8_t>(webp.begin(), webp.begin() + 11), false},
        {"garbage", std::vector<uint8_t>(64, 7), false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases) {
        const Image out = ReplayFile::load_image(c.bytes);
        EXPECT_EQ(!out.empty(), c.decodes) << c.name;
        if (c.decodes) {
            EXPECT_EQ(out.width(), 4) << c.name;
        }
    }
}

TEST(ReplayFile, SpellPathsStayUnderTheSpellFolder) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Spells/Book of Flame/Spells/fireball.json", "Spells/Book of Flame/Spells/fireball.json"},
        {"Spells/Book of Flame/Spells/fireball", "Spells/Book of Flame/Spells/fireball.json"},
        {"Spells//Book of Flame/./Spells/fireball.json", "Spells/Book of Flame/Spells/fireball.json"},
        {"Spells/../secret.json", ""},
        {"/Spells/x.json", ""},
        {"Other/x.json", ""},
        {"C:/Spells/x.json", ""},
        {"", ""},
    };
    // Accepted paths come back normalised: a missing .json is added, doubled slashes and "." steps
    // are folded. The others give an empty string, be it for "..", a leading slash, a drive letter
    // or a first folder other than Spells.
    for (const auto& c : cases) EXPECT_EQ(ReplayFile::clean_spell_path(c.in), c.out) << c.in;
}

}  // namespace qel
