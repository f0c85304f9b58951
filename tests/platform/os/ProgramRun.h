#pragma once
// Runs one of the shipped programs to its end, as a person's shell would,
// with its standard output and error kept in a file of the test's own
// folder: its exit code, what it printed and the most memory it held. A
// program that outlives the limit is ended and counts as -1, so a hang fails
// a test instead of holding the suite.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/Process.h"

namespace qel::test {

struct ProgramRun {
    int code = -1;  // the exit code, 128 + the signal that ended it, or -1
    std::string output;
    long peak_kib = 0;

    // The first line that starts with `prefix`, or "".
    std::string line_starting(const std::string& prefix) const {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(prefix, 0) == 0) return line;
        return "";
    }
    bool says(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// A program started and not yet waited for, so a test can run a second one
// beside it (a host and its joiner).
struct StartedProgram {
    int pid = -1;
    std::filesystem::path output_file;
};

inline StartedProgram start_program(const std::string& program, const std::vector<std::string>& args,
                                    const std::filesystem::path& output_file,
                                    std::vector<std::pair<std::string, std::string>> env) {
    SpawnOptions how;
    how.stdout_path = output_file.string();
    how.stderr_too = true;
    how.env = std::move(env);
    std::filesystem::remove(output_file);  // the file is appended to
    StartedProgram started{Process::spawn(program, args, how), output_file};
    EXPECT_GT(started.pid, 0) << program;
    return started;
}

inline ProgramRun finish_program(const StartedProgram& started, std::chrono::milliseconds limit) {
    ProgramRun r;
    if (started.pid <= 0) return r;
    r.code = Process::wait_exit(started.pid, limit);
    if (r.code < 0) Process::kill_process(started.pid, std::chrono::milliseconds(1000));
    r.peak_kib = Process::peak_memory_kib(started.pid);
    std::ifstream in(started.output_file);
    std::stringstream text;
    text << in.rdbuf();
    r.output = text.str();
    return r;
}

inline ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                              const std::filesystem::path& output_file,
                              std::vector<std::pair<std::string, std::string>> env, std::chrono::milliseconds limit) {
    return finish_program(start_program(program, args, output_file, std::move(env)), limit);
}

// A fresh, empty folder of the running test under the build's test output.
inline std::filesystem::path own_test_folder(const std::string& area, const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir =
        std::filesystem::path(QEL_TEST_OUTPUT_DIR) / area /
        (std::string(info ? info->name() : "suite") + "-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace qel::test
