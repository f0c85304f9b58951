// The staff switch in the settings file and the rune pictures' caches.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "forms/Runes.h"
#include "forms/StaffMode.h"
#include "platform/image/ImageIO.h"
#include "platform/io/ConfigFile.h"
#include "platform/os/Env.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// Checks the staff switch against real settings files and the rune pictures against a content
// folder built on disk. Each test works in a folder of its own, emptied first, so files left by an
// earlier run cannot decide the result. The switch tests write a file, call StaffMode and read the
// bytes or keys back. The rune tests put pictures down, make the folder the content source and
// then ask Runes, whose caches are shared by the whole process and so are reset around each test.
fs::path scratch(const std::string& name) {
    fs::path dir = fs::path(QEL_TEST_OUTPUT_DIR) / "forms" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Reads raw bytes, so zero bytes and line ends come back as written. A missing file gives an empty
// string.
std::string text_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StaffMode, AFreshInstallWantsTheFormsAndTogglingKeepsEveryOtherKey) {
    const fs::path file = scratch("toggle") / "settings.cfg";
    EXPECT_TRUE(StaffMode::wanted(file));
    ConfigFile other;
    other.set_int("ui", "text_size", 16);
    other.set_text("account", "name", "ash");
    // This key shares its section with the switch, so the test also catches a save that replaces
    // the whole section.
    other.set_bool("staff", "seen_hint", true);
    ASSERT_TRUE(other.save(file));
    const std::string before = text_of(file);
    // Off comes before on because a missing key already reads as on; only the off state proves
    // that the value was stored.
    ASSERT_TRUE(StaffMode::set_wanted(file, false));
    EXPECT_FALSE(StaffMode::wanted(file));
    ASSERT_TRUE(StaffMode::set_wanted(file, true));
    EXPECT_TRUE(StaffMode::wanted(file));
    ConfigFile after;
    ASSERT_TRUE(after.load(file));
    EXPECT_EQ(after.get_int("ui", "text_size"), 16);
    EXPECT_EQ(after.get_text("account", "name"), "ash");
    EXPECT_TRUE(after.get_bool("staff", "seen_hint"));
    EXPECT_TRUE(after.get_bool("staff", "arcane_mode"));
    EXPECT_NE(text_of(file), before);
}

TEST(StaffMode, AnUnusableFileIsNeitherOverwrittenNorReportedSaved) {
    const fs::path dir = scratch("unusable");
    const fs::path file = dir / "settings.cfg";
    // The length is given because the text holds a zero byte: without it the string would end
    // after 18 bytes and lose the damage.
    const std::string damaged("[ui]\ntext_size=16\n\0\x01", 20);
    std::ofstream(file, std::ios::binary) << damaged;
    EXPECT_FALSE(StaffMode::set_wanted(file, false));
    EXPECT_FALSE(fs::exists(file)) << "nothing written in its place";
    fs::path bad = file;
    // Appends to the file name, giving settings.cfg.bad; the / operator would name a file inside
    // it instead.
    bad += ".bad";
    EXPECT_EQ(text_of(bad), damaged) << "the settings file keeps the original aside";
    // The refused save moved the damaged file aside, so it is written again for the read.
    std::ofstream(file, std::ios::binary) << damaged;
    EXPECT_TRUE(StaffMode::wanted(file)) << "a failing read counts as on";
}

TEST(StaffMode, OffersTheSwitchOnlyToStaffOutsideTheDevelopmentSwitch) {
    struct Lobby : StaffLobby {
        std::optional<bool> answer;
        // Three answers are possible: staff, not staff, and not known yet. An empty answer must
        // hide the switch just as false does.
        std::optional<bool> is_staff() const override { return answer; }
    };
    Lobby staff, player, unsure;
    staff.answer = true;
    player.answer = false;
    // The expectations below hold only while the development switch is off, so a machine that has
    // it set skips them.
    if (Env::DEVELOPER && Env::dev_get("QEL_STAFF") == "1") GTEST_SKIP() << "the development switch is on";
    EXPECT_TRUE(StaffMode::offered(&staff));
    EXPECT_FALSE(StaffMode::offered(&player));
    EXPECT_FALSE(StaffMode::offered(&unsure));
    EXPECT_FALSE(StaffMode::offered(nullptr));
}

Image block_picture(int w, int h, Color8 fill) { return Image(w, h, fill); }

// Holds the rune folder of one test. The caches outlive a test, so they are dropped at both ends:
// at the start against pictures of an earlier test, at the end against leaving these to the next.
struct RuneFolder {
    // One folder a test: the cases run side by side.
    fs::path dir = scratch(std::string("runes_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::shared_ptr<const ContentDir> old;
    RuneFolder() {
        fs::create_directories(dir / Runes::FOLDER);
        Runes::reset();
    }
    // A failed assertion leaves only this helper; the calling test carries on without the picture.
    void put(int k, const Image& picture) {
        ASSERT_TRUE(ImageIO::save_png((dir / Runes::FOLDER / (std::to_string(k) + ".png")).string(), picture));
    }
    void use() { SpellLoader::set_content(std::make_shared<FolderContentDir>(dir.string())); }
    ~RuneFolder() { Runes::reset(); }
};

TEST(Runes, IndicesKeepTheirLowThreeBitsAndBothCachesHoldOnePicture) {
    RuneFolder f;
    for (int k = 0; k < 8; ++k) f.put(k, block_picture(24, 24, Color8{uint8_t(10 * k), 20, 30, 255}));
    f.use();
    EXPECT_EQ(Runes::index(-1), 7);
    // 9 is binary 1001 and its low three bits give 1; -1 has all bits set and gives 7.
    EXPECT_EQ(Runes::index(9), 1);
    ASSERT_NE(Runes::quarter(1), nullptr);
    // Comparing pointers, not pixels, shows that both indices share one cached picture.
    EXPECT_EQ(Runes::quarter(9).get(), Runes::quarter(1).get());
    EXPECT_EQ(Runes::full(-1).get(), Runes::full(7).get());
    EXPECT_EQ(Runes::quarter(2)->width(), 6);
    // Loaded once: a picture changed on disk stays as first read.
    f.put(1, block_picture(8, 8, Color8{0, 0, 0, 255}));
    // Only the quarter copy of picture 1 was requested before the overwrite, so 24 also shows that
    // making it keeps the full picture.
    EXPECT_EQ(Runes::full(1)->width(), 24);
}

TEST(Runes, AMissingOrBrokenPictureIsCachedAsNone) {
    RuneFolder f;
    std::ofstream(f.dir / Runes::FOLDER / "3.png") << "not a picture";
    // One pixel over the limit in width alone is enough for a refusal.
    f.put(4, block_picture(Runes::MAX_SIDE + 1, 4, Color8{1, 2, 3, 255}));
    f.use();
    EXPECT_EQ(Runes::full(0), nullptr);
    EXPECT_EQ(Runes::quarter(0), nullptr);
    EXPECT_EQ(Runes::full(3), nullptr);
    EXPECT_EQ(Runes::full(4), nullptr) << "oversized";
    f.put(0, block_picture(24, 24, Color8{1, 2, 3, 255}));
    EXPECT_EQ(Runes::full(0), nullptr) << "a missing picture is cached too";
}

TEST(Runes, TheQuarterCopyAveragesTheOpaquePixelsAndTakesTheirCoverage) {
    struct Case {
        const char* what;
        // How many of the sixteen pixels are opaque, counted row by row. The result's alpha is
        // this share of 255, rounded: 8 give 127.5, so 128, and 1 gives 15.9, so 16.
        int opaque;
        uint8_t alpha_opaque, alpha_rest;
        Color8 want;
    };
    // The opaque pixels alternate red 100 and 101: the mean rounds to nearest.
    const Case cases[] = {
        {"all sixteen", 16, 255, 0, Color8{101, 50, 0, 255}},
        {"eight give half", 8, 255, 0, Color8{101, 50, 0, 128}},
        {"alpha 128 counts", 8, 128, 0, Color8{101, 50, 0, 128}},
        {"alpha 127 does not", 0, 255, 127, Color8{0, 0, 0, 0}},
        {"one pixel", 1, 255, 0, Color8{100, 50, 0, 16}},
    };
    for (const Case& k : cases) {
        Image src(5, 6);  // the partial last column and rows are dropped
        for (int i = 0; i < 16; ++i) {
            const int x = i % 4, y = i / 4;
            const bool on = i < k.opaque;
            // The remaining pixels are bright, so counting even one of them would shift the mean
            // colour.
            src.set_pixel(
                x, y, on ? Color8{uint8_t(100 + (i % 2)), 50, 0, k.alpha_opaque} : Color8{250, 250, 250, k.alpha_rest});
        }
        const Image q = Runes::quarter_of(src);
        ASSERT_EQ(q.width(), 1) << k.what;
        ASSERT_EQ(q.height(), 1) << k.what;
        const Color8 got = q.get_pixel(0, 0);
        EXPECT_EQ(got.r, k.want.r) << k.what;
        EXPECT_EQ(got.g, k.want.g) << k.what;
        EXPECT_EQ(got.a, k.want.a) << k.what;
    }
}

}  // namespace
}  // namespace qel
