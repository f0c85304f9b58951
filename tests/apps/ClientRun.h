#pragma once
// The client program run on a test's own folder, which is also its home, so
// whatever it saves stays there.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/ProgramRun.h"

namespace qel::test {

using ClientRun = ProgramRun;

// Far beyond what a run takes; a client that hangs fails instead of holding the suite.
inline constexpr std::chrono::milliseconds CLIENT_LIMIT{600000};

inline StartedProgram start_client(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    static int serial = 0;
    return start_program(QEL_BINARY, args, dir / ("client-" + std::to_string(++serial) + ".out"),
                         {{"HOME", dir.string()}});
}

inline ClientRun finish(const StartedProgram& started) { return finish_program(started, CLIENT_LIMIT); }

inline ClientRun run_client(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    return finish(start_client(args, dir));
}

inline std::filesystem::path test_folder(const std::string& name) { return own_test_folder("apps", name); }

}  // namespace qel::test
