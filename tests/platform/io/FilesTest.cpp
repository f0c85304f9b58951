/*
 * Checks the order and content of folder listings and the limits on reading a file. Listings sort
 * without regard to case and report folders and modification times. Reads return the content or no
 * value, with one log line for each refusal, and the size bound holds even where the file system
 * reports no useful size.
 */
#include "platform/io/Files.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/io/TempFolder.h"
#include "platform/log/Log.h"

namespace qel {

TEST(Files, ListingIsSortedIgnoringCaseWithStableTies) {
    std::vector<std::string> names = {"b", "B", "a", "_x", "Zed", "alpha", "Alpha", "10", "9"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return Files::less_ignoring_case(a, b); });
    // Names equal but for case fall back to byte order, so "Alpha" precedes "alpha". Digits
    // compare as characters, which puts "10" before "9". The underscore sorts before the letters
    // because it lies below the lower-case ones in ASCII.
    EXPECT_EQ(names, (std::vector<std::string>{"10", "9", "_x", "a", "Alpha", "alpha", "B", "b", "Zed"}));
}

TEST(Files, TimedListingKeepsTheListingOrderAndTellsFoldersAndTimes) {
    test::TempFolder dir;
    test::write_text(dir / "b.json", "{}");
    test::write_text(dir / "A.json", "{}");
    // A folder with a file-like name shows that the kind is not taken from the extension.
    std::filesystem::create_directories(dir / "c.json");
    const auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    // Set two hours back so the two files differ clearly, whatever the clock's resolution.
    std::filesystem::last_write_time(dir / "b.json", when);

    const auto all = Files::list_with_times(dir.path());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "A.json");
    EXPECT_EQ(all[1].name, "b.json");
    EXPECT_EQ(all[2].name, "c.json");
    EXPECT_FALSE(all[0].folder);
    EXPECT_TRUE(all[2].folder);
    EXPECT_LT(all[1].modified_ns, all[0].modified_ns);
    EXPECT_EQ(all[1].modified_ns,
              std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count());

    const auto files = Files::list_with_times(dir.path(), Files::Kind::FILES);
    ASSERT_EQ(files.size(), 2u);
    LogCapture capture;
    // A missing folder gives the same empty list as an empty one; only the log line tells them
    // apart.
    EXPECT_TRUE(Files::list_with_times(dir / "missing").empty());
    EXPECT_EQ(capture.errors_and_warnings(), 1u);
}

TEST(Files, ReadIsBoundedAndLogsFailures) {
    test::TempFolder dir;
    test::write_text(dir / "ten.txt", "0123456789");
    // The bound is inclusive: 10 bytes pass with a limit of 10 and are refused with 9 below, not
    // cut short.
    EXPECT_EQ(Files::read(dir / "ten.txt", 10).value(), "0123456789");
    EXPECT_EQ(Files::read(dir / "ten.txt").value(), "0123456789");
    test::write_text(dir / "empty.txt", "");
    // An empty file yields an empty string, which is distinct from the missing value of a failed
    // read.
    EXPECT_EQ(Files::read(dir / "empty.txt").value(), "");

    LogCapture capture;
    EXPECT_FALSE(Files::read(dir / "ten.txt", 9).has_value());
    EXPECT_FALSE(Files::read(dir / "missing.txt").has_value());
    EXPECT_FALSE(Files::read(dir.path()).has_value());  // a folder
    // A named pipe on the path is refused at once instead of waiting for a writer.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(Files::read(dir / "pipe").has_value());
    // One line each for the file over the bound, the missing file, the folder and the pipe.
    EXPECT_EQ(capture.errors_and_warnings(), 4u);
}

TEST(Files, ReadOfAFileWithoutAKnownSizeStillStopsAtTheBound) {
    // /proc files report size 0 but hold data: the read must not trust stat.
    auto v = Files::read("/proc/self/status", 1 << 20);
    ASSERT_TRUE(v.has_value());
    EXPECT_NE(v->find("Name:"), std::string::npos);
    LogCapture capture;
    // The reported size of 0 would pass a check made beforehand, so the bound of 8 must be
    // enforced on the bytes actually read.
    EXPECT_FALSE(Files::read("/proc/self/status", 8).has_value());
    EXPECT_EQ(capture.errors_and_warnings(), 1u);
}

}  // namespace qel
