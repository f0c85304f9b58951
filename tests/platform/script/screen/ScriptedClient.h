#pragma once
// The shipped client run by a test as players start it, driven by a
// `--script` file in a hidden window, in a folder and user data folder of
// the test's own under the build's test output. Unless a test names one,
// the lobby it would reach is nowhere, so the menu stays offline and never
// leaves the machine.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/ProgramRun.h"

namespace qel::test {

using ClientRun = ProgramRun;

class ScriptedClient {
public:
    // Far beyond what a run takes; a client that hangs fails instead of holding the suite.
    static constexpr std::chrono::milliseconds LIMIT{600000};
    static constexpr const char* NO_LOBBY = "ws://127.0.0.1:1/";

    // `folder`: under the test output folder; emptied first.
    explicit ScriptedClient(const std::filesystem::path& folder, const std::string& lobby_url = NO_LOBBY)
        : dir(std::filesystem::path(QEL_TEST_OUTPUT_DIR) / folder) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "user");
        std::ofstream(dir / "user" / "settings.cfg") << "[lobby]\nurl=\"" << lobby_url << "\"\nfallback_url=\"\"\n";
    }

    ClientRun run(const std::string& script, const std::vector<std::string>& options = {"--menu", "--hidden"},
                  const std::vector<std::pair<std::string, std::string>>& env = {}) const {
        std::ofstream(dir / "script.json") << script;
        std::vector<std::string> args = options;
        args.push_back("--script");
        args.push_back((dir / "script.json").string());
        std::vector<std::pair<std::string, std::string>> all = {{"QEL_USER_DIR", (dir / "user").string()}};
        all.insert(all.end(), env.begin(), env.end());
        return run_program(QEL_CLIENT, args, dir / "output.txt", std::move(all), LIMIT);
    }

    std::filesystem::path dir;
};

}  // namespace qel::test
