#pragma once
// The lobby server program run beside a scripted client, so a test reaches
// the screens that need a lobby (accounts, hosted games, the waiting room)
// through the shipped programs alone: on a port the system picks, with a
// data folder of the test's own, ended with the test.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/os/Process.h"

namespace qel::test {

class LocalLobby {
public:
    // Start-up takes well under this; it only bounds a lobby that never comes up.
    static constexpr std::chrono::seconds START_LIMIT{60};

    // `folder`: the lobby's data and output go there (emptied first).
    explicit LocalLobby(const std::filesystem::path& folder) : _dir(folder) {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        SpawnOptions how;
        how.stdout_path = (_dir / "lobby.txt").string();
        how.stderr_too = true;
        _pid = Process::spawn(QEL_LOBBY_EXE, {"--port", "0", "--data", (_dir / "data").string()}, how);
        EXPECT_GT(_pid, 0);
        if (_pid <= 0) return;
        // The start-up line names the port; polled until it is written.
        const auto until = std::chrono::steady_clock::now() + START_LIMIT;
        const std::regex started("lobby server on port ([0-9]+)");
        while (_port == 0 && Process::is_alive(_pid) && std::chrono::steady_clock::now() < until) {
            std::smatch m;
            const std::string text = output();
            if (std::regex_search(text, m, started)) _port = std::stoi(m[1]);
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_GT(_port, 0) << output();
    }

    ~LocalLobby() {
        if (_pid > 0 && Process::is_alive(_pid)) Process::kill_process(_pid, std::chrono::milliseconds(10000));
    }

    LocalLobby(const LocalLobby&) = delete;
    LocalLobby& operator=(const LocalLobby&) = delete;

    bool up() const { return _port > 0; }
    // The address a client's settings name.
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(_port) + "/"; }
    std::string output() const {
        std::ifstream in(_dir / "lobby.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path _dir;
    int _pid = 0;
    int _port = 0;
};

}  // namespace qel::test
