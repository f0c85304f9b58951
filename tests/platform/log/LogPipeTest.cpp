// Log lines as an operator meets them: the lobby server started with its
// standard output on a pipe (as under `> file`, `| tee` or a service
// manager), its start-up line read while it still runs.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/Process.h"

namespace qel {
namespace {

using Clock = std::chrono::steady_clock;

// The first line of `fd` that starts with `prefix`, or what was read when the
// stream ended or `limit` passed without one.
std::string line_starting(int fd, const std::string& prefix, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    std::string buffer;
    for (;;) {
        for (size_t end; (end = buffer.find('\n')) != std::string::npos; buffer.erase(0, end + 1)) {
            if (buffer.compare(0, prefix.size(), prefix) == 0) return buffer.substr(0, end);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return buffer;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return buffer;
        char chunk[512];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) return buffer;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

TEST(LogOnAPipe, LobbyStartLineArrivesWhileTheServerRuns) {
    const auto data = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "log_pipe" / std::to_string(::getpid());
    std::filesystem::remove_all(data);
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    SpawnOptions options;
    options.stdout_fd = fds[1];
    options.stderr_too = false;
    const int pid = Process::spawn(QEL_LOBBY_EXE, {"--port", "0", "--data", data.string()}, options);
    ::close(fds[1]);
    ASSERT_GT(pid, 0);

    // A block-buffered stdout would hold the line until the server ends; the
    // limit only bounds a failing run (sanitizer builds start slowly).
    const std::string line = line_starting(fds[0], "Wendrels lobby server on port ", std::chrono::seconds(30));
    const bool running = Process::is_alive(pid);
    Process::kill_process(pid, std::chrono::seconds(5));
    Process::wait_exit(pid, std::chrono::seconds(5));
    ::close(fds[0]);

    EXPECT_TRUE(running) << "the server ended before its start-up line was read";
    EXPECT_EQ(line.rfind("Wendrels lobby server on port ", 0), 0u) << "read instead: '" << line << "'";
    EXPECT_NE(line.find("accounts, data in "), std::string::npos) << line;
}

}  // namespace
}  // namespace qel
