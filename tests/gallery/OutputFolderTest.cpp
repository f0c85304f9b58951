// The gallery writes only inside its output folder: made when missing,
// refused through a symbolic link, and never written through one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "OutputFolder.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// Opens output folders and writes files through them, then looks at the disk to see what was
// really touched. Each test has its own tree, with a folder named elsewhere beside the output as
// the place links point to. A refusal has to show twice: in the returned value and in the
// untouched target.
class OutputFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(QEL_TEST_OUTPUT_DIR) / "gallery-folder" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Leftover links from an earlier run would make create_symlink throw, so the tree is
        // cleared first; remove_all deletes a link and not what it points to.
        fs::remove_all(dir);
        fs::create_directories(dir / "elsewhere");
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

TEST_F(OutputFolderTest, MakesTheMissingFolderAndWritesInsideIt) {
    std::string error;
    // Both a and b are missing, so open() has to make the whole chain.
    const auto out = OutputFolder::open(dir / "a" / "b", error);
    ASSERT_TRUE(out) << error;
    ASSERT_TRUE(out->write("gallery.jsonl", std::string_view("{}\n"), error)) << error;
    EXPECT_EQ(read(dir / "a" / "b" / "gallery.jsonl"), "{}\n");
    // Written again, the file is replaced, not appended to.
    ASSERT_TRUE(out->write("gallery.jsonl", std::string_view("[]\n"), error)) << error;
    EXPECT_EQ(read(dir / "a" / "b" / "gallery.jsonl"), "[]\n");
}

TEST_F(OutputFolderTest, APathThroughASymbolicLinkIsRefused) {
    fs::create_symlink(dir / "elsewhere", dir / "link");
    struct Case {
        const char* what;
        fs::path path;
    };
    const Case cases[] = {
        {"the folder itself is a link", dir / "link"},
        {"a part of the way is a link", dir / "link" / "inner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(OutputFolder::open(c.path, error));
        EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere")) << "nothing was made behind the link";
}

TEST_F(OutputFolderTest, AFileThatIsNotAFolderIsRefused) {
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // open() meets it.
    std::ofstream(dir / "plain") << "x";
    std::string error;
    EXPECT_FALSE(OutputFolder::open(dir / "plain", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(OutputFolderTest, NothingIsWrittenThroughALinkOrOutsideTheFolder) {
    std::string error;
    const auto out = OutputFolder::open(dir / "out", error);
    ASSERT_TRUE(out) << error;
    std::ofstream(dir / "elsewhere" / "victim") << "kept";
    // The name sheet.png is plain, so only the link can be the reason for the refusal.
    fs::create_symlink(dir / "elsewhere" / "victim", dir / "out" / "sheet.png");
    EXPECT_FALSE(out->write("sheet.png", std::string_view("over"), error));
    EXPECT_EQ(read(dir / "elsewhere" / "victim"), "kept");
    for (const char* name : {"../escape", "a/b", "", ".hidden", "..", "back\\slash", "line\nbreak"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(OutputFolder::plain_name(name));
        EXPECT_FALSE(out->write(name, std::string_view("x"), error));
    }
    // From dir/out the name ../escape would land here, so this looks where such a file would
    // appear.
    EXPECT_FALSE(fs::exists(dir / "escape"));
    EXPECT_TRUE(OutputFolder::plain_name("book-03-storm.png"));
}

}  // namespace
}  // namespace qel
