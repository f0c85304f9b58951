/*
 * Checks writes that are confined to one folder and name their target by a relative path. A good
 * path creates the missing folders and replaces an older file, while a path that could lead
 * outside is refused by its form alone. Symbolic links already on disk are the second way out, so
 * they are planted at each position along the path. Failures are returned as false with a text in
 * the error argument.
 */
#include "platform/io/ContainedFile.h"

#include <gtest/gtest.h>

#include "platform/io/TempFolder.h"

namespace qel {

using test::read_text;
using test::TempFolder;
using test::write_text;

namespace {

// Views the characters without copying them, so the string has to outlive the span; the tests pass
// literals.
std::span<const uint8_t> bytes_of(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

}  // namespace

TEST(ContainedFile, WritesInsideTheFolderMakingMissingFoldersAndReplacingTheOldFile) {
    TempFolder dir;
    std::string error;
    ASSERT_TRUE(ContainedFile::write(dir.path(), "shots/menu/first.png", bytes_of("one"), error)) << error;
    EXPECT_EQ(read_text(dir / "shots/menu/first.png"), "one");
    ASSERT_TRUE(ContainedFile::write(dir.path(), "shots/menu/first.png", bytes_of("two"), error)) << error;
    EXPECT_EQ(read_text(dir / "shots/menu/first.png"), "two");
    // The temporary is the target's name plus ".tmp", which the link test below relies on.
    EXPECT_FALSE(std::filesystem::exists(dir / "shots/menu/first.png.tmp"));
}

TEST(ContainedFile, RefusesPathsThatLeaveTheFolder) {
    for (const char* path : {"", "/etc/x.png", "../x.png", "a/../../x.png", "a//x.png", "./x.png", "a/", "a/."}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(ContainedFile::valid_relative(path));
        // Each path gets a new folder, and the root handed to write is a subfolder, so a single
        // ".." would still land inside the temporary folder.
        TempFolder dir;
        std::string error;
        EXPECT_FALSE(ContainedFile::write(dir / "inner", path, bytes_of("x"), error));
        EXPECT_FALSE(error.empty());
    }
}

// A link anywhere on the way, or at the end, is never written through, and
// what it points at stays as it was.
TEST(ContainedFile, NeverWritesThroughASymbolicLink) {
    TempFolder dir;
    const auto outside = dir / "outside";
    std::filesystem::create_directories(outside);
    write_text(outside / "victim.png", "keep");
    const auto inside = dir / "inside";
    std::filesystem::create_directories(inside / "real");
    // One link stands in the middle of a path and the next one at its end. The third case below
    // has no link, but its target is a folder.
    std::filesystem::create_directory_symlink(outside, inside / "linked");
    std::filesystem::create_symlink(outside / "victim.png", inside / "real" / "shot.png");
    struct Case {
        const char* path;
        const char* says;
    };
    for (const Case& c : {Case{"linked/victim.png", "symbolic link"}, Case{"real/shot.png", "symbolic link"},
                          Case{"real", "not a regular file"}}) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(ContainedFile::write(inside, c.path, bytes_of("evil"), error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(read_text(outside / "victim.png"), "keep");
    }
    // The refused link is left in place, neither replaced by a file nor deleted.
    EXPECT_TRUE(std::filesystem::is_symlink(inside / "real" / "shot.png"));
    // A link planted on the temporary's name is cleared, not followed.
    std::filesystem::create_symlink(outside / "victim.png", inside / "real" / "other.png.tmp");
    std::string error;
    // The write succeeds in spite of the link, and the victim's content shows that nothing went
    // through it.
    ASSERT_TRUE(ContainedFile::write(inside, "real/other.png", bytes_of("fine"), error)) << error;
    EXPECT_EQ(read_text(inside / "real" / "other.png"), "fine");
    EXPECT_EQ(read_text(outside / "victim.png"), "keep");
}

}  // namespace qel
