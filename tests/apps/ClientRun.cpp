/*
 * Runs the client as a child process and collects its exit code, output and peak memory. Starting
 * and finishing are separate steps, so a test can keep one client running while it runs another.
 * Each started client must be finished once: the wait reaps the child, and only then is its output
 * file read, when it is complete.
 */
#include "apps/ClientRun.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

namespace qel::test {

namespace fs = std::filesystem;

std::string ClientRun::line_starting(const std::string& prefix) const {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) return line;
    return "";
}

fs::path test_folder(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::path(QEL_TEST_OUTPUT_DIR) / "apps" /
                   (std::string(info ? info->name() : "suite") + "-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

StartedClient start_client(const std::vector<std::string>& args, const fs::path& dir) {
    // The serial keeps apart the outputs of clients that share a folder.
    static int serial = 0;
    StartedClient started;
    started.out_path = dir / ("client-" + std::to_string(++serial) + ".out");
    std::vector<std::string> argv_text = {QEL_BINARY};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into argv_text, which must not change from here until execv.
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string home = "HOME=" + dir.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(started.out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the exit handlers and stdio buffers copied from the test process, which
        // would otherwise run or be written twice.
        if (fd < 0) ::_exit(127);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) ::dup2(null, 0);
        ::putenv(home.data());
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    started.pid = pid;
    return started;
}

ClientRun finish(const StartedClient& started) {
    ClientRun run;
    // A failed fork leaves -1, which wait4 would take to mean any child.
    if (started.pid <= 0) return run;
    int status = 0;
    struct rusage usage {};
    if (::wait4(started.pid, &status, 0, &usage) == started.pid) {
        // A signal's number is added to 128, so signal 9 gives 137.
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.peak_kib = usage.ru_maxrss;
    }
    std::ifstream in(started.out_path, std::ios::binary);
    run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

ClientRun run_client(const std::vector<std::string>& args, const fs::path& dir) {
    return finish(start_client(args, dir));
}

}  // namespace qel::test
