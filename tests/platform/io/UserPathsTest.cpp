/*
 * Tests where user files and game content are looked up. The user folder comes from a setter or
 * the environment, relative paths are confined to a base folder, and an override pack is searched
 * ahead of the content root. These settings are static, so the fixture resets them after each
 * test.
 */
#include "platform/io/UserPaths.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/io/TempFolder.h"
#include "platform/log/Log.h"

namespace qel {

using test::TempFolder;
using test::write_text;

namespace {

// Restores the process-wide path settings and environment after each test.
class UserPathsTest : public ::testing::Test {
protected:
    // Without this reset an override pack or user folder from one test would change what the next
    // one resolves.
    void TearDown() override {
        UserPaths::set_user_dir({});
        UserPaths::set_content_root({});
        UserPaths::set_override_pack({});
        ::unsetenv("QEL_USER_DIR");
    }
};

}  // namespace

TEST_F(UserPathsTest, UserDirFollowsEnvironmentAndSetter) {
    ::unsetenv("QEL_USER_DIR");
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    // The data home gets the program's own subfolder appended.
    EXPECT_EQ(UserPaths::user_dir(), "/data/home/qel");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/vel", 1);
    // A relative XDG_DATA_HOME is skipped, and the lookup falls back to .local/share under HOME.
    EXPECT_EQ(UserPaths::user_dir(), "/home/vel/.local/share/qel");
    ::setenv("QEL_USER_DIR", "/tmp/qel-user", 1);
    // QEL_USER_DIR wins over both variables and is used as it stands, with no subfolder added.
    EXPECT_EQ(UserPaths::user_dir(), "/tmp/qel-user");
    UserPaths::set_user_dir("/elsewhere");
    // The setter wins even though QEL_USER_DIR is still set.
    EXPECT_EQ(UserPaths::user_dir(), "/elsewhere");
    EXPECT_EQ(UserPaths::user_path("logs/live.log"), "/elsewhere/logs/live.log");
    LogCapture capture;
    // user_path answers a refused path with an empty one, whereas inside returns an empty
    // optional.
    EXPECT_EQ(UserPaths::user_path("../etc/passwd"), "");
}

TEST_F(UserPathsTest, InsideRefusesEveryWayOut) {
    const std::filesystem::path base = "/base";
    // Doubled slashes and single dots are folded away, and two dots are harmless inside a longer
    // name. An empty path means the base itself.
    const std::pair<const char*, const char*> good[] = {
        {"a.json", "/base/a.json"},
        {"Spells/Book of Arcane/x.json", "/base/Spells/Book of Arcane/x.json"},
        {"a//b/./c", "/base/a/b/c"},
        {"dots..in..name", "/base/dots..in..name"},
        {"map_2026-12-31 02:51.png", "/base/map_2026-12-31 02:51.png"},
        {"", "/base"},
    };
    for (const auto& [rel, want] : good) EXPECT_EQ(UserPaths::inside(base, rel).value(), want) << rel;

    // A ".." component is refused even where the result would stay within the base, as with
    // "a/..". Backslashes count as separators here too, so "..\\x" is no ordinary file name.
    const char* bad[] = {"..", "../x", "a/../../x", "a/..", "/etc/passwd", "a\\..\\b", "..\\x"};
    for (const char* rel : bad) {
        LogCapture capture;
        EXPECT_FALSE(UserPaths::inside(base, rel).has_value()) << rel;
        EXPECT_EQ(capture.errors_and_warnings(), 1u) << rel;
    }
    LogCapture capture;
    // The explicit length of 8 keeps the embedded zero byte and what follows it; built from a
    // plain C string the view would end after "a", which is a valid name.
    EXPECT_FALSE(UserPaths::inside(base, std::string_view("a\0/../..", 8)).has_value());
}

TEST_F(UserPathsTest, OverridePackShadowsContentAndListingsMerge) {
    TempFolder dir;
    auto root = dir / "content";
    auto pack = dir / "pack";
    write_text(root / "Spells/b.json", "root b");
    write_text(root / "Spells/A.json", "root A");
    write_text(root / "Spells/c.json", "root c");
    write_text(pack / "Spells/b.json", "pack b");
    write_text(pack / "Spells/a2.json", "pack a2");
    write_text(pack / "Extra/only.json", "pack only");
    std::filesystem::create_directories(root / "Spells/Sub");
    UserPaths::set_content_root(root);

    EXPECT_EQ(UserPaths::resolve("Spells/b.json"), root / "Spells/b.json");
    // The order ignores case: by byte value "Sub" would come before "b.json".
    EXPECT_EQ(UserPaths::list("Spells"), (std::vector<std::string>{"A.json", "b.json", "c.json", "Sub"}));

    UserPaths::set_override_pack(pack);
    EXPECT_EQ(UserPaths::resolve("Spells/b.json"), pack / "Spells/b.json");
    // The pack shadows single files, not whole folders: it has a Spells folder but no c.json, so
    // the content root still answers.
    EXPECT_EQ(UserPaths::resolve("Spells/c.json"), root / "Spells/c.json");
    EXPECT_EQ(UserPaths::resolve("Extra/only.json"), pack / "Extra/only.json");
    // A file found in neither place gives an empty path.
    EXPECT_EQ(UserPaths::resolve("Spells/none.json"), "");
    // b.json exists in both places but is listed once, and the merged names are sorted together.
    EXPECT_EQ(UserPaths::list("Spells"),
              (std::vector<std::string>{"A.json", "a2.json", "b.json", "c.json", "Sub"}));
    EXPECT_EQ(UserPaths::list("Spells", Files::Kind::FILES),
              (std::vector<std::string>{"A.json", "a2.json", "b.json", "c.json"}));
    EXPECT_EQ(UserPaths::list("Spells", Files::Kind::FOLDERS), (std::vector<std::string>{"Sub"}));
    EXPECT_EQ(UserPaths::list("Extra"), (std::vector<std::string>{"only.json"}));
    EXPECT_TRUE(UserPaths::list("Nowhere").empty());

    // A path that escapes is refused in both places, even when the file exists.
    write_text(dir / "secret.txt", "x");
    LogCapture capture;
    // From either root this path leads to the secret.txt just written, so an empty answer shows a
    // refusal and not a missing file.
    EXPECT_EQ(UserPaths::resolve("../secret.txt"), "");
    EXPECT_TRUE(UserPaths::list("../").empty());
}

}  // namespace qel
