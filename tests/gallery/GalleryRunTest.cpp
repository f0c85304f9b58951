// The gallery run on a few spells of each book, in a hidden window through
// the shipped assembly: each spell resolves, draws where it acts and sounds
// where its record or the classic bank names a sound; the sheets and the
// summary line are written. Spells chosen are those that work today; the
// full run's failures are the list of what is still to be built.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gl/WindowFixture.h"
#include "platform/image/ImageIO.h"
#include "platform/os/ProgramRun.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// Far beyond what a run takes; a gallery that hangs fails instead of holding the suite.
constexpr std::chrono::milliseconds GALLERY_LIMIT{900000};

class GalleryRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(QEL_TEST_OUTPUT_DIR) / "gallery-run" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir / "user");
    }

    test::ProgramRun run(const std::vector<std::string>& args) {
        return test::run_program(QEL_GALLERY, args, dir / "output.txt", {{"QEL_USER_DIR", (dir / "user").string()}},
                                 GALLERY_LIMIT);
    }

    fs::path dir;
};

// Spells of every book that resolve, draw and sound in the shipped client today.
const char* const WORKING_SPELLS = "0,1,12,24,33,37,48,53,63,74,84,95,96,100,108,169,192";

TEST_F(GalleryRunTest, EveryChosenSpellResolvesDrawsAndSounds) {
    if (!test::shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: window tests skip";
    const test::ProgramRun r = run({(dir / "out").string(), "--spells", WORKING_SPELLS});
    ASSERT_EQ(r.code, 0) << r.output;

    std::ifstream lines(dir / "out" / "gallery.jsonl");
    std::map<std::string, int> per_book;
    std::string text;
    int count = 0;
    while (std::getline(lines, text)) {
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(line.is_object()) << text;
        const std::string who =
            line.value("book", "") + " " + std::to_string(line.value("id", -1)) + " " + line.value("name", "");
        SCOPED_TRACE(who);
        ++count;
        ++per_book[line.value("book", "")];
        EXPECT_TRUE(line.value("resolved", false)) << line.value("how", "") << " " << line.value("detail", "");
        EXPECT_TRUE(line["drawn"].value("drew", false)) << line["drawn"].dump();
        if (!line.value("named_sounds", nlohmann::json::array()).empty()) {
            EXPECT_TRUE(line.value("sounded", false)) << line["named_sounds"].dump();
        }
        EXPECT_TRUE(line["nulls"].is_array());
    }
    EXPECT_GT(count, 0);
    // One sheet per book cast, as wide as five moments of the window.
    for (const auto& [book, n] : per_book) {
        SCOPED_TRACE(book);
        std::string lower = book;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool found = false;
        for (const auto& f : fs::directory_iterator(dir / "out")) {
            const std::string name = f.path().filename().string();
            if (f.path().extension() != ".png" || name.find("-" + lower + ".png") == std::string::npos) continue;
            const Image sheet = ImageIO::load(f.path().string());
            found = found || (!sheet.empty() && sheet.width() > 5 * 160);
        }
        EXPECT_TRUE(found);
    }
    const std::string summary = "spells: " + std::to_string(count) + " cast, " + std::to_string(count) + " resolved, " +
                                std::to_string(count) + " drew, ";
    EXPECT_NE(r.output.find(summary), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(", hooks left neutral: "), std::string::npos) << r.output;
}

// Refused before anything runs: the output folder through a link, an unknown spell.
TEST_F(GalleryRunTest, ARefusedFolderOrSpellStopsTheRunBeforeItCasts) {
    fs::create_directories(dir / "real");
    fs::create_symlink(dir / "real", dir / "link");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{(dir / "link").string(), "--spells", "0"}, "symbolic link"},
        {{(dir / "link" / "out").string(), "--spells", "0"}, "symbolic link"},
        {{(dir / "out").string(), "--spells", "999"}, "no castable spell has the id 999"},
        {{(dir / "out").string(), "--per-book", "zero"}, "--per-book takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const test::ProgramRun r = run(c.args);
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    EXPECT_TRUE(fs::is_empty(dir / "real")) << "nothing was written behind the link";
}

}  // namespace
}  // namespace qel
