#pragma once
// Runs one of the shipped programs to its end, as a person's shell would,
// with its standard output and error kept in a file of the test's own
// folder: its exit code and what it printed. A program that outlives the
// limit is ended and counts as -1, so a hang fails a test instead of holding
// the suite.

#include <gtest/gtest.h>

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
    int code = -1;
    std::string output;
};

inline ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                              const std::filesystem::path& output_file,
                              std::vector<std::pair<std::string, std::string>> env, std::chrono::milliseconds limit) {
    SpawnOptions how;
    how.stdout_path = output_file.string();
    how.stderr_too = true;
    how.env = std::move(env);
    ProgramRun r;
    const int pid = Process::spawn(program, args, how);
    EXPECT_GT(pid, 0);
    if (pid <= 0) return r;
    r.code = Process::wait_exit(pid, limit);
    if (r.code < 0) Process::kill_process(pid, std::chrono::milliseconds(1000));
    std::ifstream in(output_file);
    std::stringstream text;
    text << in.rdbuf();
    r.output = text.str();
    return r;
}

}  // namespace qel::test
