/*
 * Checks that a target file ends up with either its old content or all of the new, and that no
 * temporary stays behind when a write fails. Failures are provoked at different steps: opening the
 * temporary, writing it, renaming it over the target, and staging the second file of a set. The
 * log is captured around them to show that a failure is reported exactly once. Some tests change
 * process-wide state, such as the umask and the file-size limit, and put it back before they check
 * results.
 */
#include "platform/io/AtomicFile.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/io/TempFolder.h"
#include "platform/log/Log.h"

namespace qel {

using test::read_text;
using test::TempFolder;
using test::write_text;

TEST(AtomicFile, ReplacesContentAndLeavesNoTemporary) {
    TempFolder dir;
    auto file = dir / "settings.cfg";
    // Longer than the replacement, so overwriting in place without truncating would leave a
    // visible tail.
    write_text(file, "old content that is longer than the new one\n");
    ASSERT_TRUE(AtomicFile::write(file, std::string_view("new\n")));
    EXPECT_EQ(read_text(file), "new\n");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::temp_path(file)));

    // Binary bytes with zeros survive unchanged.
    const uint8_t bytes[] = {0, 1, 0, 255, 10, 13};
    ASSERT_TRUE(AtomicFile::write(file, std::span<const uint8_t>(bytes)));
    // The explicit length keeps the zero bytes; without it the string would end at the first one
    // and be empty.
    EXPECT_EQ(read_text(file), std::string("\0\1\0\xff\n\r", 6));

    // Empty content is a valid write that leaves a file of zero bytes, not a refusal.
    ASSERT_TRUE(AtomicFile::write(file, std::string_view()));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST(AtomicFile, PrivateModeIsExactWhateverTheUmask) {
    TempFolder dir;
    auto file = dir / "key.pem";
    // A umask of 0 removes no permission bits, so the 0600 seen below must come from the mode
    // passed in. The mask is restored before the first ASSERT, which may leave the test early.
    mode_t old_mask = ::umask(0);
    bool ok = AtomicFile::write(file, std::string_view("secret"), AtomicFile::PRIVATE_MODE);
    ::umask(old_mask);
    ASSERT_TRUE(ok);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicFile, FailedWriteKeepsOldFileAndRemovesTemporary) {
    TempFolder dir;
    auto file = dir / "accounts.json";
    write_text(file, "precious");

    // The file-size limit makes write(2) itself fail part-way (EFBIG), as a
    // full disk would; it holds for root too.
    struct rlimit old_limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // SIGXFSZ ends the process by default; with it ignored, the write returns an error that the
    // code can handle.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered, so it can be raised again without privileges. At most 16 of
    // the 4096 bytes fit, which leaves a partial temporary to clean up.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok;
    {
        LogCapture capture;
        ok = AtomicFile::write(file, std::string(4096, 'x'));
        EXPECT_EQ(capture.errors_and_warnings(), 1u);
    }
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(read_text(file), "precious");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::temp_path(file)));
}

// In both cases nothing can be staged. The old file stays as it was, and a missing parent folder
// is an error rather than something to create.
TEST(AtomicFile, UncreatableTemporaryOrMissingFolderFailsCleanly) {
    TempFolder dir;
    auto file = dir / "settings.cfg";
    write_text(file, "precious");
    // A folder squatting on the temporary name: the temporary cannot be opened.
    std::filesystem::create_directories(AtomicFile::temp_path(file));
    {
        LogCapture capture;
        EXPECT_FALSE(AtomicFile::write(file, std::string_view("new")));
        EXPECT_EQ(capture.errors_and_warnings(), 1u);
    }
    EXPECT_EQ(read_text(file), "precious");

    LogCapture capture;
    EXPECT_FALSE(AtomicFile::write(dir / "no-such-folder" / "x.json", std::string_view("{}")));
    EXPECT_EQ(capture.errors_and_warnings(), 1u);
}

// A file cannot be renamed over a folder, so this fails at the last step, when the temporary is
// already complete and has to be removed.
TEST(AtomicFile, RenameOverFolderFailsAndRemovesTemporary) {
    TempFolder dir;
    auto target = dir / "replays";
    std::filesystem::create_directories(target / "inner");
    LogCapture capture;
    EXPECT_FALSE(AtomicFile::write(target, std::string_view("data")));
    EXPECT_EQ(capture.errors_and_warnings(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(target / "inner"));
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::temp_path(target)));
}

// Opening the temporary through the link would put the secret into elsewhere.txt, and renaming the
// link itself would turn key.pem into a link. The checks below rule out both.
TEST(AtomicFile, LinkOnTheTemporaryNameIsNotFollowed) {
    TempFolder dir;
    auto file = dir / "key.pem";
    auto victim = dir / "elsewhere.txt";
    write_text(victim, "untouched");
    std::filesystem::create_symlink(victim, AtomicFile::temp_path(file));
    ASSERT_TRUE(AtomicFile::write(file, std::string_view("secret"), AtomicFile::PRIVATE_MODE));
    EXPECT_EQ(read_text(file), "secret");
    EXPECT_EQ(read_text(victim), "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink(file));
}

TEST(AtomicFile, SetIsWrittenWholeOrNotAtAll) {
    TempFolder dir;
    auto key = dir / "key.pem";
    auto cert = dir / "cert.pem";
    write_text(key, "old key");
    write_text(cert, "old cert");

    const AtomicFile::Entry good[] = {{key, "new key", AtomicFile::PRIVATE_MODE}, {cert, "new cert", 0644}};
    ASSERT_TRUE(AtomicFile::write_all(good));
    EXPECT_EQ(read_text(key), "new key");
    EXPECT_EQ(read_text(cert), "new cert");

    // The second file cannot be staged: the first must not be replaced alone.
    std::filesystem::create_directories(AtomicFile::temp_path(cert));
    // The key comes first and could be staged on its own. It must still keep "new key" and lose
    // its temporary, since a new key beside an old certificate would not match.
    const AtomicFile::Entry blocked[] = {{key, "newer key"}, {cert, "newer cert"}};
    {
        LogCapture capture;
        EXPECT_FALSE(AtomicFile::write_all(blocked));
        EXPECT_EQ(capture.errors_and_warnings(), 1u);
    }
    EXPECT_EQ(read_text(key), "new key");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::temp_path(key)));

    // Both entries would share one temporary name, so the whole set is refused and not even the
    // first is written.
    const AtomicFile::Entry twice[] = {{key, "a"}, {key, "b"}};
    LogCapture capture;
    EXPECT_FALSE(AtomicFile::write_all(twice));
    EXPECT_EQ(capture.errors_and_warnings(), 1u);
    EXPECT_EQ(read_text(key), "new key");
}

}  // namespace qel
