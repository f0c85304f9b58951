#pragma once
// Lobby clients against a real lobby server on a free loopback port. The
// clients' back-off runs on a clock the test steps, so nothing waits for it.

#include <memory>
#include <string>

#include "online/LobbyClient.h"
#include "server/LobbyHarness.h"

namespace qel::test {

struct SteppedClock {
    LobbyClient::Clock::time_point t = LobbyClient::Clock::now();
    void step(std::chrono::milliseconds by) { t += by; }
};

class OnlineTest : public LobbyTest {
protected:
    SteppedClock clock;

    // A client of the running lobby with its own user folder and machine id.
    std::unique_ptr<LobbyClient> client(const std::string& folder, const std::string& device = "device-a");
    // Polls the clients (and steps the clock a second each round, so a
    // reconnection falls due) until the condition holds.
    bool pump(std::initializer_list<LobbyClient*> clients, const std::function<bool()>& done,
              std::chrono::milliseconds timeout = 5s);
    // A new account logged in on a fresh client.
    std::unique_ptr<LobbyClient> logged_in(const std::string& name, bool remember = false);
    std::filesystem::path folder_of(const std::string& folder) const {
        return lobby.data_dir().parent_path() / (lobby.data_dir().filename().string() + "-" + folder);
    }
    std::string pinned_cert;
};

}  // namespace qel::test
