/*
 * Checks file-name cleaning, folder listing, preloading and a one-time copy of user data against
 * real files in fresh folders. The listing and preloading tests share a fixture that points the
 * global content root at its own folder and resets it afterwards. The migration test takes
 * explicit paths and leaves that root alone.
 */
#include <gtest/gtest.h>

#include "online/Preloader.h"
#include "online/ResDir.h"
#include "platform/io/UserPaths.h"
#include "server/LobbyHarness.h"

namespace qel {

TEST(ResDir, FoldsExportSuffixesSkipsSideFilesAndSortsIgnoringCase) {
    const std::vector<std::string> names = {"b.png.import", "B.png", "a.json", "a.json.remap", "c.png.uid",
                                            "C.PNG",        "z.txt", "d.Json", ".import"};
    // b.png.import becomes b.png, and a.json.remap folds into the a.json already there. The .uid
    // file and the bare .import, which has no name left, drop out. B.png and b.png differ in case,
    // so both stay.
    EXPECT_EQ(ResDir::clean(names, ""),
              (std::vector<std::string>{"a.json", "B.png", "b.png", "C.PNG", "d.Json", "z.txt"}));
    EXPECT_EQ(ResDir::clean(names, "png"), (std::vector<std::string>{"B.png", "b.png", "C.PNG"}));
    // The filter works with or without its leading dot and ignores case on both sides, so .JSON
    // still finds d.Json.
    EXPECT_EQ(ResDir::clean(names, ".JSON"), (std::vector<std::string>{"a.json", "d.Json"}));
    EXPECT_TRUE(ResDir::clean(names, "ogg").empty());
}

class ContentFolder : public ::testing::Test {
protected:
    std::filesystem::path root = test::fresh_dir("content");
    void SetUp() override {
        test::write_text(root / "UI/one.txt", "one");
        test::write_text(root / "UI/two.txt", "two");
        test::write_text(root / "UI/two.txt.import", "");
        test::write_text(root / "UI/Sub/x.txt", "x");
        test::write_text(root / "UI/alpha/y.txt", "y");
        UserPaths::set_content_root(root);
    }
    // The content root outlives the test, so it is cleared here; otherwise later tests would read
    // this folder.
    void TearDown() override { UserPaths::set_content_root({}); }
};

TEST_F(ContentFolder, ListsPackagedFilesAndFolders) {
    EXPECT_EQ(ResDir::files("UI"), (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_EQ(ResDir::dirs("UI"), (std::vector<std::string>{"alpha", "Sub"}));
    EXPECT_TRUE(ResDir::files("Nowhere").empty());
    // A path that climbs out of the content root gives an empty list, the same as a missing
    // folder.
    EXPECT_TRUE(ResDir::files("../etc").empty());
}

TEST_F(ContentFolder, FetchTakesPendingResourcesAndHoldsThem) {
    Preloader loader;
    loader.queue({"UI/one.txt", "UI/two.txt", "UI/missing.txt"});
    auto two = loader.fetch("UI/two.txt");
    ASSERT_TRUE(two);
    EXPECT_EQ(*two, "two");
    EXPECT_TRUE(loader.is_held("UI/two.txt"));
    EXPECT_FALSE(loader.is_pending("UI/two.txt"));
    // Compares the pointers, not the text: a held resource comes back as the same object.
    EXPECT_EQ(loader.fetch("UI/two.txt"), two);
    EXPECT_EQ(loader.fetch("UI/missing.txt"), nullptr);
    // Not queued: read directly, not held.
    auto x = loader.fetch("UI/Sub/x.txt");
    ASSERT_TRUE(x);
    EXPECT_EQ(*x, "x");
    EXPECT_FALSE(loader.is_held("UI/Sub/x.txt"));
    EXPECT_EQ(*loader.fetch("UI/one.txt"), "one");
    EXPECT_TRUE(loader.done());
    // The missing file counts as finished too: two files loaded and one failed make 3 of 3. The
    // unqueued x.txt adds nothing to either number.
    EXPECT_EQ(loader.progress(), (std::pair<size_t, size_t>{3, 3}));
    EXPECT_EQ(loader.fetch("../outside"), nullptr);
}

}  // namespace qel

#include "online/UserDataMigration.h"

namespace qel {

TEST(UserDataMigration, CopiesOnceWithoutOverwritingOrFollowingLinks) {
    auto base = test::fresh_dir("migrate");
    auto old_dir = base / UserDataMigration::OLD_FOLDER;
    auto user = base / "qel";
    test::write_text(old_dir / "settings.cfg", "[ui]\ntext_size=20\n");
    test::write_text(old_dir / "replays/a.qelreplay", "old");
    test::write_text(user / "replays/a.qelreplay", "new");
    test::write_text(base / "secret.txt", "outside");
    std::filesystem::create_symlink(base / "secret.txt", old_dir / "link.txt");
    EXPECT_EQ(UserDataMigration::default_old_dir(user), old_dir);
    // One file is copied, settings.cfg. The replay already exists in the new folder and the link
    // is skipped, so neither counts.
    EXPECT_EQ(UserDataMigration::run(user, old_dir), 1u);
    EXPECT_EQ(test::read_text(user / "settings.cfg"), "[ui]\ntext_size=20\n");
    EXPECT_EQ(test::read_text(user / "replays/a.qelreplay"), "new");
    EXPECT_FALSE(std::filesystem::exists(user / "link.txt"));
    EXPECT_TRUE(std::filesystem::exists(user / UserDataMigration::MARKER));
    test::write_text(old_dir / "later.txt", "x");
    // later.txt is new in the old folder, yet a second run copies nothing.
    EXPECT_EQ(UserDataMigration::run(user, old_dir), 0u);
    EXPECT_FALSE(std::filesystem::exists(user / "later.txt"));
    // An old folder that doesn't exist is no error; the count is just 0.
    EXPECT_EQ(UserDataMigration::run(base / "fresh", base / "none"), 0u);
}

}  // namespace qel
