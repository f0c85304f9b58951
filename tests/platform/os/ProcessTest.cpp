#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/os/Process.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Runs a program with its standard output on a pipe and returns what it
// wrote, with its exit code.
struct Captured {
    std::string out;
    int code = -1;
};

Captured run_captured(const std::string& exe, const std::vector<std::string>& args, SpawnOptions options = {}) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    options.stdout_fd = fds[1];
    int pid = Process::spawn(exe, args, options);
    ::close(fds[1]);
    Captured run;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof(buf))) > 0) run.out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    if (pid > 0) run.code = Process::wait_exit(pid);
    return run;
}

std::vector<std::string> split_nul(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\0', start);
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST(Process, ExitCodesOfChildren) {
    int ok = Process::spawn("/bin/true", {});
    ASSERT_GT(ok, 0);
    EXPECT_EQ(Process::wait_exit(ok), 0);
    EXPECT_FALSE(Process::is_alive(ok));
    EXPECT_EQ(Process::exit_code(ok), 0);

    int three = Process::spawn("/bin/sh", {"-c", "exit 3"});
    ASSERT_GT(three, 0);
    EXPECT_EQ(Process::wait_exit(three), 3);
    // Read again after reaping: the code is kept.
    EXPECT_EQ(Process::exit_code(three), 3);
    EXPECT_EQ(Process::wait_exit(three), 3);
}

TEST(Process, IsAliveReapsAFinishedChild) {
    int pid = Process::spawn("/bin/true", {});
    ASSERT_GT(pid, 0);
    // Poll only through is_alive: it must reap the zombie, or this never ends.
    while (Process::is_alive(pid)) ::usleep(1000);
    EXPECT_EQ(Process::exit_code(pid), 0);
    // Already reaped: no zombie is left for anybody to wait for.
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(Process, ArgumentsArriveIntact) {
    // printf repeats its format for every argument, so each comes back
    // NUL-terminated exactly as it was passed.
    const std::vector<std::string> args = {
        "plain", "two words", "it's", "\"quoted\"", "$HOME", "`id`", "a;b|c&d", "*", "back\\slash",
        "", "line\nbreak", "--flag", "ünïcödé",
    };
    std::vector<std::string> argv = {"%s\\0"};
    argv.insert(argv.end(), args.begin(), args.end());
    Captured run = run_captured("printf", argv);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(split_nul(run.out), args);
}

TEST(Process, AChildInheritsNoDescriptorButItsStandardOnes) {
    // Descriptors without close-on-exec, as a server's listening socket may be.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    Captured run = run_captured("/bin/sh", {"-c", "cd /proc/$$/fd && echo *"});
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(run.code, 0);
    // 3 is the folder the shell reads while it lists it.
    EXPECT_EQ(run.out, "0 1 2 3\n");
}

TEST(Process, OptionsForOutputFolderAndEnvironment) {
    fs::path dir = fs::path(QEL_TEST_OUTPUT_DIR) / "os" / "spawn_options";
    fs::remove_all(dir);
    fs::create_directories(dir);

    SpawnOptions in_dir;
    in_dir.working_dir = dir.string();
    EXPECT_EQ(run_captured("/bin/pwd", {}, in_dir).out, fs::canonical(dir).string() + "\n");

    SpawnOptions with_env;
    with_env.env = {{"QEL_SPAWN_TEST", "a b=c"}, {"HOME", "/nowhere"}};
    EXPECT_EQ(run_captured("/bin/sh", {"-c", "printf '%s|%s' \"$QEL_SPAWN_TEST\" \"$HOME\""}, with_env).out,
              "a b=c|/nowhere");

    // Both streams into a log file, appended across runs.
    SpawnOptions to_file;
    to_file.stdout_path = (dir / "child.log").string();
    for (const char* word : {"one", "two"}) {
        int pid = Process::spawn("/bin/sh", {"-c", "echo out-$0; echo err-$0 >&2", word}, to_file);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(Process::wait_exit(pid), 0);
    }
    std::ifstream log(dir / "child.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "out-one\nerr-one\nout-two\nerr-two\n");

    // Standard input is empty, never our terminal.
    EXPECT_EQ(run_captured("/bin/cat", {}).out, "");
}

TEST(Process, ChildStartsWithDefaultSignals) {
    // We ignore SIGPIPE as a server does; the child must not inherit that.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    Captured run = run_captured("/bin/sh", {"-c", "grep '^SigIgn' /proc/self/status"});
    sigaction(SIGPIPE, &old, nullptr);
    ASSERT_EQ(run.code, 0);
    // SigIgn is a hex mask; SIGPIPE (13) is bit 12.
    unsigned long mask = std::stoul(run.out.substr(run.out.find(':') + 1), nullptr, 16);
    EXPECT_EQ(mask & (1ul << (SIGPIPE - 1)), 0ul);
}

TEST(Process, KillEndsAChild) {
    int pid = Process::spawn("/bin/sleep", {"30"});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(Process::is_alive(pid));
    EXPECT_EQ(Process::exit_code(pid), -1);
    EXPECT_TRUE(Process::kill_process(pid));
    EXPECT_EQ(Process::wait_exit(pid), 128 + SIGTERM);
    EXPECT_FALSE(Process::is_alive(pid));
    // Ending it again is harmless and signals nobody.
    EXPECT_TRUE(Process::kill_process(pid));
}

TEST(Process, KillFallsBackToSigkill) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    SpawnOptions options;
    options.stdout_fd = fds[1];
    int pid = Process::spawn("/bin/sh", {"-c", "trap '' TERM; echo ready; exec sleep 30"}, options);
    ::close(fds[1]);
    ASSERT_GT(pid, 0);
    char buf[6] = {};
    ASSERT_EQ(::read(fds[0], buf, 6), 6);  // the trap is in place
    ::close(fds[0]);
    EXPECT_TRUE(Process::kill_process(pid, milliseconds(50)));
    EXPECT_FALSE(Process::is_alive(pid));
    EXPECT_EQ(Process::exit_code(pid), 128 + SIGKILL);
}

TEST(Process, RefusalsLogOneLine) {
    struct Case { const char* what; std::string exe; std::vector<std::string> args; SpawnOptions options; };
    SpawnOptions bad_env;
    bad_env.env = {{"A=B", "x"}};
    SpawnOptions bad_dir;
    bad_dir.working_dir = "/no/such/folder/anywhere";
    const Case cases[] = {
        {"missing program", "/no/such/program", {}, {}},
        {"missing program in PATH", "qel-no-such-program", {}, {}},
        {"empty name", "", {}, {}},
        {"zero byte in an argument", "/bin/true", {std::string("a\0b", 3)}, {}},
        {"bad environment name", "/bin/true", {}, bad_env},
        {"missing working folder", "/bin/true", {}, bad_dir},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(Process::spawn(c.exe, c.args, c.options), -1) << c.what;
        EXPECT_EQ(log.errors_and_warnings(), 1u) << c.what;
    }
}

TEST(Process, NeverSignalsGroupsOrItself) {
    // kill(0) would end our whole process group, kill(-1) everything we own.
    for (int pid : {0, -1, -12345, static_cast<int>(::getpid())}) {
        LogCapture log;
        EXPECT_FALSE(Process::kill_process(pid)) << pid;
        EXPECT_EQ(log.errors_and_warnings(), 1u) << pid;
    }
    EXPECT_FALSE(Process::is_alive(0));
    EXPECT_FALSE(Process::is_alive(-1));
    EXPECT_EQ(Process::exit_code(-1), -1);
    EXPECT_TRUE(Process::is_alive(static_cast<int>(::getpid())));
    EXPECT_EQ(Process::exit_code(static_cast<int>(::getpid())), -1);  // not a child
}

TEST(Process, OwnExecutableAndCommandLine) {
    std::string self = Process::own_executable_path();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::path(self).is_absolute());
    EXPECT_EQ(fs::path(self).filename(), "platform_os_tests");
    std::vector<std::string> line = Process::own_command_line();
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(fs::path(line[0]).filename(), "platform_os_tests");

    // spawn_self runs this very test program.
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    SpawnOptions options;
    options.stdout_fd = fds[1];
    int pid = Process::spawn_self({"--gtest_list_tests", "--gtest_filter=Process.OwnExecutable*"}, options);
    ::close(fds[1]);
    ASSERT_GT(pid, 0);
    std::string out;
    char buf[1024];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof(buf))) > 0) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    EXPECT_EQ(Process::wait_exit(pid), 0);
    EXPECT_NE(out.find("OwnExecutableAndCommandLine"), std::string::npos) << out;
}

TEST(Process, WaitWithTimeout) {
    int pid = Process::spawn("/bin/sleep", {"30"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Process::wait_exit(pid, milliseconds(1)), -1);  // still running
    EXPECT_TRUE(Process::is_alive(pid));
    Process::kill_process(pid, milliseconds(5000));
    EXPECT_EQ(Process::wait_exit(pid, milliseconds(1)), 128 + SIGTERM);
}

}  // namespace
}  // namespace qel
