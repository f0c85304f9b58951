/*
 * Tests the sink that copies log lines into a file and rotates it at a size limit. An installed
 * sink receives what is sent through Log, and its destructor detaches it. The rotation tests
 * install it to open the file, uninstall it and then call write directly, so that each byte in the
 * file is accounted for.
 */
#include "platform/log/LogFileSink.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace qel {

namespace {

// Removes leftovers but does not create the folder; tests that need it beforehand create it
// themselves.
std::filesystem::path fresh_folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "log" / info->name();
    std::filesystem::remove_all(dir);
    return dir;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(LogFileSink, RotatedNameKeepsTheExtension) {
    EXPECT_EQ(LogFileSink::rotated_path("logs/live.log"), "logs/live.prev.log");
    // Without an extension the mark goes at the end.
    EXPECT_EQ(LogFileSink::rotated_path("/u/server"), "/u/server.prev");
}

TEST(LogFileSink, AppendsLinesAcrossSessionsWithLevelMarks) {
    auto dir = fresh_folder();
    auto path = dir / "logs" / "live.log";  // the folder is created on install
    Log::set_console(false);
    {
        LogFileSink sink(path);
        ASSERT_TRUE(sink.install());
        Log::info("MATCH ", "turn ", 3);
        Log::warn("TUNING ", "unknown field");
    }
    // No sink is attached here, so this line must be absent from the file compared below.
    Log::info("after the sink is gone");
    {
        LogFileSink sink(path);
        ASSERT_TRUE(sink.install());
        Log::error("second session");
    }
    Log::set_console(true);
    // Info lines carry no mark, and the second session adds to the file instead of truncating it.
    EXPECT_EQ(read_text(path), "MATCH turn 3\nWARNING: TUNING unknown field\nERROR: second session\n");
}

TEST(LogFileSink, RotatesBeforePassingTheLimitAndKeepsOnePreviousFile) {
    auto dir = fresh_folder();
    auto path = dir / "live.log";
    LogFileSink sink(path, 100);
    ASSERT_TRUE(sink.install());
    // The file stays open for write after this; only the connection to Log is cut.
    sink.uninstall();  // feed lines directly, without the console
    const std::string line(39, 'a');  // 40 bytes with its newline
    sink.write(LogLevel::INFO, line);
    sink.write(LogLevel::INFO, line);
    EXPECT_EQ(std::filesystem::file_size(path), 80u);
    EXPECT_FALSE(std::filesystem::exists(LogFileSink::rotated_path(path)));

    sink.write(LogLevel::INFO, "b");  // 82 bytes: still fits
    sink.write(LogLevel::INFO, line);  // would make 122: rotate first
    EXPECT_EQ(read_text(LogFileSink::rotated_path(path)), line + "\n" + line + "\nb\n");
    EXPECT_EQ(read_text(path), line + "\n");

    sink.write(LogLevel::INFO, line);
    // The file holds 40 + 40 = 80 bytes, and 26 more would make 106, over the limit of 100. The
    // previous file that ended in "b" is overwritten, so at most one is kept.
    sink.write(LogLevel::INFO, std::string(25, 'c'));  // second rotation replaces the older previous file
    EXPECT_EQ(read_text(LogFileSink::rotated_path(path)), line + "\n" + line + "\n");
    EXPECT_EQ(read_text(path), std::string(25, 'c') + "\n");

    // A single line longer than the limit is still written whole.
    sink.write(LogLevel::INFO, std::string(300, 'e'));
    // 300 characters and a newline. The 26 bytes already there are rotated out first, so the long
    // line gets a file of its own.
    EXPECT_EQ(std::filesystem::file_size(path), 301u);
    EXPECT_EQ(read_text(LogFileSink::rotated_path(path)), std::string(25, 'c') + "\n");
}

TEST(LogFileSink, ExistingLargeFileRotatesOnFirstLine) {
    auto dir = fresh_folder();
    std::filesystem::create_directories(dir);
    auto path = dir / "live.log";
    // The temporary stream closes at the end of this statement, so all 201 bytes are on disk
    // before the sink opens the file.
    std::ofstream(path) << std::string(200, 'x') << '\n';
    LogFileSink sink(path, 100);
    ASSERT_TRUE(sink.install());
    sink.uninstall();
    // The sink has to count the bytes it finds on opening; starting from zero, it would append
    // these 12 bytes to a file already over the limit.
    sink.write(LogLevel::INFO, "new session");
    EXPECT_EQ(read_text(path), "new session\n");
    EXPECT_EQ(std::filesystem::file_size(LogFileSink::rotated_path(path)), 201u);
}

TEST(LogFileSink, UnopenableFileRefusesToInstall) {
    auto dir = fresh_folder();
    std::filesystem::create_directories(dir / "live.log");  // a folder where the file should be
    LogFileSink sink(dir / "live.log");
    EXPECT_FALSE(sink.install());
    EXPECT_FALSE(sink.installed());
    // Writing after a failed install must do nothing and must not crash.
    sink.write(LogLevel::INFO, "dropped quietly");
}

}  // namespace qel
