/*
 * Drives a match host in one loop: each pass polls the lobby, advances the client by the capped
 * wall time since the last pass, then steps the host, whose exit code ends the run.
 */
#include "MatchHostRun.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "MatchHostClient.h"
#include "online/LobbyClient.h"
#include "online/MatchHost.h"
#include "online/MatchHostLobbyClient.h"

namespace qel {

namespace {

// The longest wall step one frame takes; a stall never turns into a burst.
constexpr double MAX_FRAME_SECONDS = 0.25;

}  // namespace

// Arguments after "--" do not count; without a separator the whole list is searched.
bool MatchHostRun::wanted(const std::vector<std::string>& args) {
    auto sep = std::find(args.begin(), args.end(), "--");
    return std::find(args.begin(), sep, "--match-host") != sep;
}

int MatchHostRun::run(const std::vector<std::string>& args) {
    using Clock = std::chrono::steady_clock;
    LobbyClient& lobby = LobbyClient::instance();
    MatchHostLobbyClient lobby_seam(lobby);
    MatchHostClient client(lobby);
    MatchHost::Seams seams;
    seams.lobby = &lobby_seam;
    seams.game = &client;
    MatchHost host(args, std::move(seams));
    Clock::time_point last = Clock::now();
    for (;;) {
        const Clock::time_point began = Clock::now();
        const double delta = std::min(MAX_FRAME_SECONDS, std::chrono::duration<double>(began - last).count());
        last = began;
        lobby.poll();
        client.frame(delta);
        if (std::optional<int> code = host.frame()) {
            // Gives lobby work left by the last host step one more poll before the connection
            // closes.
            lobby.poll();
            lobby.disconnect();
            return *code;
        }
        const int fps = client.frame_rate_limit();
        // A limit of 50 makes a pass last at least 20 ms; with a limit of 0 it lasts at least 1
        // ms, so the loop still yields.
        const auto frame = fps > 0 ? std::chrono::duration<double>(1.0 / fps) : std::chrono::duration<double>(0.001);
        const auto spent = Clock::now() - began;
        if (spent < frame) std::this_thread::sleep_for(frame - spent);
    }
}

}  // namespace qel
