// The lobby server program and the qel beside it, both as the release build
// makes them (no build stamp): a custom server game is started on a real
// match process of that qel, which the lobby lets in, and stopping the lobby
// ends it.

#include <unistd.h>

#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "platform/os/Process.h"
#include "server/LobbyHarness.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// A program placed in an install folder: a hard link where the file system
// allows one, else a copy.
bool place(const fs::path& program, const fs::path& into) {
    std::error_code ec;
    fs::create_hard_link(program, into, ec);
    if (ec) fs::copy_file(program, into, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

// Whether a match process of this lobby (started with its data folder's
// settings) still runs.
bool match_process_runs(const fs::path& data) {
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        std::string cmdline = read_text(it->path() / "cmdline");
        if (cmdline.find("--match-host") != std::string::npos && cmdline.find(data.string()) != std::string::npos)
            return true;
    }
    return false;
}

std::string type_of(const json& msg) { return msg.is_object() ? msg.value("t", "") : "nothing"; }

// Ends the lobby process however the test ends.
struct Running {
    int pid = 0;
    ~Running() {
        if (pid > 0 && Process::is_alive(pid)) Process::kill_process(pid, std::chrono::milliseconds(30000));
    }
};

TEST(ReleaseBuildServerGame, TheLobbyLetsInTheQelBesideIt) {
    fs::path root = fresh_dir("release-install");
    fs::path bin = root / "bin";
    fs::path data = root / "data";
    fs::create_directories(bin);
    ASSERT_TRUE(place(QEL_BINARY, bin / "qel"));
    ASSERT_TRUE(place(QEL_LOBBY_BINARY, bin / "qel-lobby"));
    fs::path out = root / "lobby.log";
    SpawnOptions spawn;
    spawn.stdout_path = out.string();
    const int lobby = Process::spawn((bin / "qel-lobby").string(),
                                     {"--port", "0", "--data", data.string(), "--max-matches", "2"}, spawn);
    ASSERT_GT(lobby, 0);
    Running running{lobby};
    int port = 0;
    std::string started;
    eventually(
        [&] {
            started = read_text(out);
            std::smatch m;
            if (std::regex_search(started, m, std::regex("lobby server on port ([0-9]+)"))) port = std::stoi(m[1]);
            return port > 0 || !Process::is_alive(lobby);
        },
        30s);
    ASSERT_GT(port, 0) << started;
    EXPECT_NE(started.find("Ranked matches: run here"), std::string::npos) << started;
    const std::string url = "ws://127.0.0.1:" + std::to_string(port) + "/";

    // A client of the build the lobby names for its match processes.
    Peer probe;
    ASSERT_TRUE(probe.connect(url));
    const std::string build = probe.welcome.value("build", "");
    EXPECT_EQ(probe.welcome.value("custom_server", false), true);
    ASSERT_FALSE(build.empty());
    Peer owner;
    owner.build = build;
    ASSERT_TRUE(owner.connect(url));
    ASSERT_EQ(owner.register_user("Owner").value("t", ""), "auth_ok");
    owner.send({{"t", "host_server_game"}, {"settings", {{"players", 2}}}, {"title", "Release"}});
    json starting = owner.wait_for("custom_starting|custom_server_fail", 10s);
    ASSERT_EQ(type_of(starting), "custom_starting");
    // The match process logs in and opens its room: the lobby took its build.
    json ready = owner.wait_for("custom_ready|custom_server_fail", 120s);
    EXPECT_EQ(type_of(ready), "custom_ready") << read_text(out);
    EXPECT_TRUE(match_process_runs(data));

    // Stopped, the lobby takes its match processes with it.
    ASSERT_TRUE(Process::kill_process(lobby, std::chrono::milliseconds(30000)));
    EXPECT_EQ(Process::exit_code(lobby), 0) << read_text(out);
    EXPECT_FALSE(match_process_runs(data));
}

}  // namespace
}  // namespace qel::test
