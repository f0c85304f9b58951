#include "platform/io/Files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/io/TempFolder.h"
#include "platform/log/Log.h"

namespace qel {

TEST(Files, ListingIsSortedIgnoringCaseWithStableTies) {
    std::vector<std::string> names = {"b", "B", "a", "_x", "Zed", "alpha", "Alpha", "10", "9"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return Files::less_ignoring_case(a, b); });
    EXPECT_EQ(names, (std::vector<std::string>{"10", "9", "_x", "a", "Alpha", "alpha", "B", "b", "Zed"}));
}

TEST(Files, ReadIsBoundedAndLogsFailures) {
    test::TempFolder dir;
    test::write_text(dir / "ten.txt", "0123456789");
    EXPECT_EQ(Files::read(dir / "ten.txt", 10).value(), "0123456789");
    EXPECT_EQ(Files::read(dir / "ten.txt").value(), "0123456789");
    test::write_text(dir / "empty.txt", "");
    EXPECT_EQ(Files::read(dir / "empty.txt").value(), "");

    LogCapture capture;
    EXPECT_FALSE(Files::read(dir / "ten.txt", 9).has_value());
    EXPECT_FALSE(Files::read(dir / "missing.txt").has_value());
    EXPECT_FALSE(Files::read(dir.path()).has_value());  // a folder
    // A named pipe on the path is refused at once instead of waiting for a writer.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(Files::read(dir / "pipe").has_value());
    EXPECT_EQ(capture.errors_and_warnings(), 4u);
}

TEST(Files, ReadOfAFileWithoutAKnownSizeStillStopsAtTheBound) {
    // /proc files report size 0 but hold data: the read must not trust stat.
    auto v = Files::read("/proc/self/status", 1 << 20);
    ASSERT_TRUE(v.has_value());
    EXPECT_NE(v->find("Name:"), std::string::npos);
    LogCapture capture;
    EXPECT_FALSE(Files::read("/proc/self/status", 8).has_value());
    EXPECT_EQ(capture.errors_and_warnings(), 1u);
}

}  // namespace qel
