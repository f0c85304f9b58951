// The lobby server program and the qel beside it, both as the release build
// makes them (no build stamp): a custom server game is started on a real
// match process of that qel, which the lobby lets in; two players play it to
// its end and its result is reported; stopping the lobby ends its processes.

#include <unistd.h>

#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "match/Game.h"
#include "net/MultiplayerManager.h"
#include "online/LobbyClient.h"
#include "online/MatchHostPlayers.h"
#include "online/WaitingRoom.h"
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

// A player of the lobby at url, its computer player at its seat.
std::unique_ptr<MatchHostPlayer> release_player(const std::string& url, const fs::path& folder,
                                                const std::string& name) {
    auto client = std::make_unique<LobbyClient>();
    LobbyEndpoint endpoint;
    endpoint.url = url;
    endpoint.fallback_url = "";
    client->set_endpoint(endpoint);
    client->set_session_store(SessionStore(folder / SessionStore::FILE_NAME, "device-" + name));
    client->register_account(name, "secret1", false);
    if (!eventually(
            [&] {
                client->poll();
                return client->is_logged_in();
            },
            // A new account's password hash is slow by design; a loaded machine takes longer.
            120s))
        return nullptr;
    return std::make_unique<MatchHostPlayer>(std::move(client));
}

// The log of the match process that printed its result, or "".
std::string result_log(const fs::path& matches) {
    std::error_code ec;
    for (fs::directory_iterator it(matches, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".log") {
            std::string text = read_text(it->path());
            if (text.find("MATCH RESULT ") != std::string::npos) return text;
        }
    return "";
}

// Ends the lobby process however the test ends.
struct Running {
    int pid = 0;
    ~Running() {
        if (pid > 0 && Process::is_alive(pid)) Process::kill_process(pid, std::chrono::milliseconds(30000));
    }
};

TEST(ReleaseBuildServerGame, AServerGameIsPlayedToItsEndOnTheQelBesideTheLobby) {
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
            // The match-process line follows the port's.
            return (port > 0 && started.find("Ranked matches:") != std::string::npos) || !Process::is_alive(lobby);
        },
        30s);
    ASSERT_GT(port, 0) << started;
    EXPECT_NE(started.find("Ranked matches: run here"), std::string::npos) << started;
    const std::string url = "ws://127.0.0.1:" + std::to_string(port) + "/";

    // Players of the build the lobby names for its match processes.
    Peer probe;
    ASSERT_TRUE(probe.connect(url));
    const std::string build = probe.welcome.value("build", "");
    EXPECT_EQ(probe.welcome.value("custom_server", false), true);
    ASSERT_FALSE(build.empty());
    MatchHostPlayer::prepare_process(build);
    auto annie = release_player(url, root / "annie", "Annie");
    auto bobby = release_player(url, root / "bobby", "Bobby");
    ASSERT_TRUE(annie && bobby);
    std::string refused;
    annie->lobby->message.connect([&refused](const std::string& type, const json&) {
        if (type == "custom_server_fail") refused = type;
    });
    // Bobby's computer player gives up on his second turn.
    bobby->resign_on_turn = 2;
    annie->lobby->send({{"t", "host_server_game"}, {"title", "Release"}, {"players", 2}, {"turn_time", 10}});
    // The match process logs in and opens its room: the lobby took its build.
    const auto run = [&](const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        return eventually(
            [&] {
                annie->frame();
                bobby->frame();
                return done() || !refused.empty();
            },
            timeout);
    };
    ASSERT_TRUE(run([&] { return annie->relay_room > 0; }, 120s)) << read_text(out);
    ASSERT_TRUE(refused.empty()) << read_text(out);
    EXPECT_TRUE(match_process_runs(data));
    bobby->join(annie->relay_room);
    ASSERT_TRUE(run(
        [&] {
            return annie->net->connected_players.size() == 2 && bobby->net->connected_players.size() == 2 &&
                   !annie->net->settings.empty() && !bobby->net->settings.empty();
        },
        30s));
    annie->room->set_ready(true);
    bobby->room->set_ready(true);
    ASSERT_TRUE(run(
        [&] {
            for (const auto& seat : annie->room->seats())
                if (!seat.ready) return false;
            return true;
        },
        30s));
    EXPECT_TRUE(annie->room->owner_request({{"op", "start"}}));
    ASSERT_TRUE(run([&] { return annie->game() && bobby->game(); }, 60s)) << "the owner's start began no match";
    ASSERT_TRUE(run([&] { return annie->game()->state().game_over && bobby->game()->state().game_over; }, 240s))
        << "the match did not end";
    EXPECT_EQ(annie->game()->state().game_winner, annie->game()->local_seat());
    EXPECT_EQ(annie->game()->play_log().turn_hashes(), bobby->game()->play_log().turn_hashes());
    EXPECT_FALSE(annie->game()->play_log().desynced() || bobby->game()->play_log().desynced());
    // The match process judged it and told the lobby.
    std::string log;
    EXPECT_TRUE(run(
        [&] {
            log = result_log(data / "matches");
            return !log.empty();
        },
        30s));
    EXPECT_NE(log.find("\"winner\":\"Annie\""), std::string::npos) << log;
    EXPECT_NE(log.find("MATCH accepted by the lobby"), std::string::npos) << log;

    // Stopped, the lobby takes its match processes with it.
    ASSERT_TRUE(Process::kill_process(lobby, std::chrono::milliseconds(30000)));
    EXPECT_EQ(Process::exit_code(lobby), 0) << read_text(out);
    EXPECT_FALSE(match_process_runs(data));
}

}  // namespace
}  // namespace qel::test
