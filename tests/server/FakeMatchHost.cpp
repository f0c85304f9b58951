// Stands in for the game's match host in the lobby server's tests: it notes
// how it was started (its arguments and the key in its environment) in a
// file of the folder named by FAKE_MATCH_HOST_OUT, then waits until the test
// leaves a "<pid>.quit" file beside it, it is ended or the test is gone. The test itself then
// plays the match process over a lobby connection.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

int main(int argc, char** argv) {
    const char* out = std::getenv("FAKE_MATCH_HOST_OUT");
    if (!out) return 2;
    const char* key = std::getenv("QEL_MATCH_KEY");
    nlohmann::json seen = {{"args", nlohmann::json::array()}, {"key", key ? key : ""}};
    for (int i = 1; i < argc; ++i) seen["args"].push_back(argv[i]);
    std::filesystem::path dir(out);
    std::string pid = std::to_string(::getpid());
    {
        std::ofstream file(dir / (pid + ".tmp"));
        file << seen.dump();
    }
    std::filesystem::rename(dir / (pid + ".tmp"), dir / (pid + ".json"));
    // Ends with the test that started it, as a real one ends with its lobby.
    pid_t parent = ::getppid();
    if (parent == 1) return 0;  // the test ended before this began
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < until && ::getppid() == parent) {
        if (std::filesystem::exists(dir / (pid + ".quit"))) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}
