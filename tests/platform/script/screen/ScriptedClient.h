#pragma once
// The shipped client run by a test as players start it, driven by a
// `--script` file in a hidden window, in a folder and user data folder of
// the test's own under the build's test output. The lobby it would reach is
// nowhere, so the menu stays offline and never leaves the machine.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/Process.h"

namespace qel::test {

struct ClientRun {
    int code = -1;
    std::string output;
};

class ScriptedClient {
public:
    // Far beyond what a run takes; a client that hangs fails instead of holding the suite.
    static constexpr std::chrono::milliseconds LIMIT{600000};

    // `folder`: under the test output folder; emptied first.
    explicit ScriptedClient(const std::filesystem::path& folder)
        : dir(std::filesystem::path(QEL_TEST_OUTPUT_DIR) / folder) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "user");
        std::ofstream(dir / "user" / "settings.cfg") << "[lobby]\nurl=\"ws://127.0.0.1:1/\"\nfallback_url=\"\"\n";
    }

    ClientRun run(const std::string& script, const std::vector<std::string>& options = {"--menu", "--hidden"},
                  const std::map<std::string, std::string>& env = {}) const {
        std::ofstream(dir / "script.json") << script;
        std::vector<std::string> args = options;
        args.push_back("--script");
        args.push_back((dir / "script.json").string());
        SpawnOptions how;
        how.stdout_path = (dir / "output.txt").string();
        how.stderr_too = true;
        how.env = {{"QEL_USER_DIR", (dir / "user").string()}};
        for (const auto& [k, v] : env) how.env.emplace_back(k, v);
        ClientRun r;
        const int pid = Process::spawn(QEL_CLIENT, args, how);
        if (pid <= 0) return r;
        r.code = Process::wait_exit(pid, LIMIT);
        if (r.code < 0) Process::kill_process(pid, std::chrono::milliseconds(1000));
        std::ifstream in(dir / "output.txt");
        std::stringstream text;
        text << in.rdbuf();
        r.output = text.str();
        return r;
    }

    std::filesystem::path dir;
};

}  // namespace qel::test
