#pragma once
// The client program run to its end on a test's own folder: what it printed
// (both streams), its exit code and the most memory it held.

#include <filesystem>
#include <string>
#include <vector>

namespace qel::test {

struct ClientRun {
    int code = -1;  // the exit code, or 128 + the signal that ended it
    std::string out;
    long peak_kib = 0;

    // The line that starts with `prefix`, or "".
    std::string line_starting(const std::string& prefix) const;
    bool says(const std::string& text) const { return out.find(text) != std::string::npos; }
};

// QEL_BINARY started with `args`, its home and output in `dir`.
struct StartedClient {
    int pid = -1;
    std::filesystem::path out_path;
};
StartedClient start_client(const std::vector<std::string>& args, const std::filesystem::path& dir);
// Waits for it to end.
ClientRun finish(const StartedClient& started);
// Both: runs it to its end.
ClientRun run_client(const std::vector<std::string>& args, const std::filesystem::path& dir);

// A fresh, empty folder of this test.
std::filesystem::path test_folder(const std::string& name);

}  // namespace qel::test
