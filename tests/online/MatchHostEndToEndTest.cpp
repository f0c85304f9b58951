// A real lobby server starts the real match host (this build's qel) for a
// ranked pairing; two players whose seats computer players play join its
// relay room, play the match and the lobby settles the host's report.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "match/Game.h"
#include "online/LobbyClient.h"
#include "net/MultiplayerManager.h"
#include "online/MatchHostPlayers.h"
#include "online/WaitingRoom.h"
#include "online/OnlineRig.h"
#include "platform/os/Process.h"
#include "support/LoopbackPort.h"
#include "world/MapRegistry.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

class MatchHostEndToEnd : public OnlineTest {
protected:
    fs::path pack;

    void SetUp() override {
        MatchHostPlayer::prepare_process();
        pack = lobby.data_dir().parent_path() / (lobby.data_dir().filename().string() + "-game");
        fs::remove_all(pack);
        fs::create_directories(pack);
        // The pack's game is this build's qel, stamped as the pack's build.
        write_text(pack / "qel", "#!/bin/sh\nQEL_BUILD_ID=" + std::string(MatchHostPlayer::BUILD) + " exec '" +
                                     QEL_BINARY + "' \"$@\"\n");
        fs::permissions(pack / "qel", fs::perms::owner_all);
        write_text(pack / "build_id.json", json{{"id", MatchHostPlayer::BUILD}, {"version", "2.0"}}.dump());
        lobby.config.game_pack = (pack / "qel").string();
        lobby.config.max_matches = 2;
        lobby.config.min_match_seconds = 0;
    }

    std::unique_ptr<MatchHostPlayer> player(const std::string& name) {
        auto lobby_client = logged_in(name);
        if (!lobby_client) return nullptr;
        return std::make_unique<MatchHostPlayer>(std::move(lobby_client));
    }

    bool run(std::initializer_list<MatchHostPlayer*> players, const std::function<bool()>& done,
             std::chrono::milliseconds timeout) {
        return eventually(
            [&] {
                for (MatchHostPlayer* p : players) p->frame();
                return done();
            },
            timeout);
    }
};

// Whether a process of this build still runs with the match's settings file.
bool process_runs(const fs::path& settings) {
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string cmdline = read_text(it->path() / "cmdline");
        if (cmdline.find(settings.string()) != std::string::npos && cmdline.find("--match-host") != std::string::npos)
            return true;
    }
    return false;
}

// The log of the match's process, beside the settings file the server gave it.
std::string process_log(const fs::path& data_dir, int64_t mid) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(data_dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() == std::to_string(mid) + ".log") return read_text(it->path());
    return "";
}

TEST_F(MatchHostEndToEnd, AServerRunRankedMatchIsPlayedReportedAndSettled) {
    start();
    auto annie = player("Annie");
    auto bobby = player("Bobby");
    ASSERT_TRUE(annie && bobby);
    // Bobby's computer player gives up on his second turn: the match ends
    // after both have played, and Annie wins.
    bobby->resign_on_turn = 2;
    annie->lobby->queue_join(10);
    bobby->lobby->queue_join(10);
    ASSERT_TRUE(run(
        {annie.get(), bobby.get()}, [&] { return annie->relay_room > 0 && bobby->relay_room > 0; }, 60s))
        << "no relay room from the match process";
    EXPECT_EQ(annie->found.value("server", false), true);
    const int64_t mid = annie->found.value("id", int64_t(0));
    ASSERT_GT(mid, 0);
    ASSERT_TRUE(run(
        {annie.get(), bobby.get()}, [&] { return annie->game() && bobby->game(); }, 60s))
        << "the match never started";
    ASSERT_TRUE(run(
        {annie.get(), bobby.get()}, [&] { return annie->game()->game_over && bobby->game()->game_over; }, 240s))
        << "the match did not end";
    EXPECT_EQ(annie->game()->game_winner, annie->game()->local_player_id);
    EXPECT_EQ(annie->game()->turn_hashes, bobby->game()->turn_hashes);
    EXPECT_FALSE(annie->game()->desynced || bobby->game()->desynced);
    ASSERT_TRUE(run(
        {annie.get(), bobby.get()}, [&] { return annie->rating.is_object() && bobby->rating.is_object(); }, 30s))
        << "no settlement";
    EXPECT_EQ(annie->rating.value("rating", 0), 1516);
    EXPECT_EQ(annie->rating.value("delta", 0), 16);
    EXPECT_EQ(bobby->rating.value("rating", 0), 1484);
    EXPECT_EQ(lobby.account_file("annie")["rating"], 1516);
    // The host lingers, then quits with its report sent.
    std::string log;
    EXPECT_TRUE(eventually(
        [&] {
            annie->frame();
            bobby->frame();
            log = process_log(lobby.data_dir() / "matches", mid);
            return log.find("MATCH RESULT ") != std::string::npos;
        },
        30s))
        << log;
    EXPECT_NE(log.find("MATCH accepted by the lobby as match " + std::to_string(mid)), std::string::npos) << log;
    EXPECT_NE(log.find("MATCH hosting "), std::string::npos) << log;
    EXPECT_NE(log.find("through the lobby's relay: ok"), std::string::npos) << log;
    EXPECT_NE(log.find("MATCH game started: 2 players"), std::string::npos) << log;
    EXPECT_NE(log.find("Server mode: "), std::string::npos) << log;
    EXPECT_NE(log.find("\"winner\":\"Annie\""), std::string::npos) << log;
    // It lingers a little, then it is gone of itself, the lobby still up.
    const fs::path settings = lobby.data_dir() / "matches" / (std::to_string(mid) + ".json");
    const auto settled_at = std::chrono::steady_clock::now();
    EXPECT_TRUE(eventually(
        [&] {
            annie->frame();
            bobby->frame();
            return !process_runs(settings);
        },
        30s));
    const double gone_after = std::chrono::duration<double>(std::chrono::steady_clock::now() - settled_at).count();
    EXPECT_GT(gone_after, 2.0);
    EXPECT_LT(gone_after, 15.0);
    EXPECT_EQ(process_log(lobby.data_dir() / "matches", mid).find("the network went"), std::string::npos);
}

TEST_F(MatchHostEndToEnd, ACustomServerGameIsStartedByItsOwner) {
    start();
    auto annie = player("Annie");
    auto bobby = player("Bobby");
    ASSERT_TRUE(annie && bobby);
    bobby->resign_on_turn = 2;
    annie->lobby->send({{"t", "host_server_game"}, {"title", "Annie's hills"}, {"players", 2}, {"turn_time", 10}});
    ASSERT_TRUE(run(
        {annie.get(), bobby.get()}, [&] { return annie->relay_room > 0; }, 60s))
        << "no custom_ready";
    bobby->join(annie->relay_room);
    // Only the owner may start it, once everyone is ready.
    ASSERT_TRUE(run(
        {annie.get(), bobby.get()},
        [&] {
            return annie->net->connected_players.size() == 2 && bobby->net->connected_players.size() == 2 &&
                   !annie->net->settings.empty() && !bobby->net->settings.empty();
        },
        30s));
    EXPECT_TRUE(annie->room->is_owner());
    EXPECT_FALSE(bobby->room->is_owner());
    EXPECT_FALSE(bobby->room->owner_request({{"op", "start"}}));
    annie->room->set_ready(true);
    bobby->room->set_ready(true);
    ASSERT_TRUE(run(
        {annie.get(), bobby.get()},
        [&] {
            for (const auto& seat : annie->room->seats())
                if (!seat.ready) return false;
            return true;
        },
        30s));
    EXPECT_TRUE(annie->room->owner_request({{"op", "start"}}));
    ASSERT_TRUE(run(
        {annie.get(), bobby.get()}, [&] { return annie->game() && bobby->game(); }, 60s))
        << "the owner's start did not begin the match";
    ASSERT_TRUE(run(
        {annie.get(), bobby.get()}, [&] { return annie->game()->game_over && bobby->game()->game_over; }, 240s));
    EXPECT_EQ(annie->game()->game_winner, annie->game()->local_player_id);
    EXPECT_EQ(annie->game()->turn_hashes, bobby->game()->turn_hashes);
    std::string log;
    EXPECT_TRUE(eventually(
        [&] {
            annie->frame();
            bobby->frame();
            std::error_code ec;
            for (fs::directory_iterator it(lobby.data_dir() / "matches", ec), end; !ec && it != end; it.increment(ec))
                if (it->path().extension() == ".log" &&
                    read_text(it->path()).find("MATCH RESULT ") != std::string::npos)
                    log = read_text(it->path());
            return !log.empty();
        },
        30s));
    EXPECT_NE(log.find("MATCH accepted by the lobby as match 0"), std::string::npos) << log;
    EXPECT_NE(log.find("\"rated\":false"), std::string::npos) << log;
    // An unrated game changes no rating.
    EXPECT_FALSE(annie->rating.is_object());
}

TEST_F(MatchHostEndToEnd, PlayersLeavingMidTurnEndTheMatchWithoutAReport) {
    start();
    auto annie = player("Annie");
    auto bobby = player("Bobby");
    ASSERT_TRUE(annie && bobby);
    annie->lobby->queue_join(10);
    bobby->lobby->queue_join(10);
    ASSERT_TRUE(run(
        {annie.get(), bobby.get()}, [&] { return annie->game() && bobby->game(); }, 60s));
    const int64_t mid = annie->found.value("id", int64_t(0));
    // Into the first turn, then both go.
    ASSERT_TRUE(run(
        {annie.get(), bobby.get()}, [&] { return annie->game()->_sim_frame > 30; }, 60s));
    annie->leave();
    bobby->leave();
    ASSERT_TRUE(run(
        {annie.get(), bobby.get()}, [&] { return annie->voided.is_object() && bobby->voided.is_object(); }, 60s));
    EXPECT_EQ(annie->voided.value("text", ""), "The match server stopped. No rating change.");
    EXPECT_FALSE(annie->rating.is_object());
    const std::string log = process_log(lobby.data_dir() / "matches", mid);
    EXPECT_NE(log.find("playing out the ticks in hand before judging"), std::string::npos) << log;
    EXPECT_NE(log.find("(everyone left)"), std::string::npos) << log;
    EXPECT_EQ(log.find("MATCH RESULT"), std::string::npos) << log;
    EXPECT_EQ(log.find("the network went"), std::string::npos) << log;
    // The lobby hears the host's connection close while the process may
    // still be tearing down: it ends of itself, soon after.
    EXPECT_TRUE(eventually(
        [&] {
            annie->frame();
            bobby->frame();
            return !process_runs(lobby.data_dir() / "matches" / (std::to_string(mid) + ".json"));
        },
        30s));
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

// The match host program alone, started as the lobby server starts it.
class MatchHostProgram : public ::testing::Test {
protected:
    fs::path dir =
        fresh_dir(std::string("match-host-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path out = dir / "out.log";

    void SetUp() override { fs::create_directories(dir); }

    int spawn(const std::vector<std::string>& options) {
        std::vector<std::string> args = {"--headless", "--match-host", "--"};
        args.insert(args.end(), options.begin(), options.end());
        SpawnOptions spawn;
        spawn.stdout_path = out.string();
        spawn.env.push_back({"QEL_NO_WARM", "1"});
        return Process::spawn(QEL_BINARY, args, spawn);
    }
    std::string output() const { return read_text(out); }
};

// A loopback port nobody listens on.
int closed_port() { return free_loopback_port(SOCK_STREAM); }

TEST_F(MatchHostProgram, WithoutSettingsItFails) {
    int pid = spawn({"--settings", (dir / "missing.json").string()});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Process::wait_exit(pid, 30s), 1);
    EXPECT_NE(output().find("MATCH FAILED: no settings (--settings <file.json>)"), std::string::npos) << output();
}

TEST_F(MatchHostProgram, ASpareWhoseLobbyIsGoneQuitsAfterThreeFailedProbes) {
    int pid = spawn({"--lobby", "ws://127.0.0.1:" + std::to_string(closed_port()), "--settings",
                     (dir / "7.json").string(), "--spare", "1"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Process::wait_exit(pid, 60s), 0);
    const std::string log = output();
    EXPECT_NE(log.find("MATCH spare: warm in "), std::string::npos) << log;
    EXPECT_NE(log.find("MATCH spare: the lobby is gone; quitting"), std::string::npos) << log;
    EXPECT_EQ(log.find("given a game"), std::string::npos) << log;
}

TEST_F(MatchHostProgram, SettingsWithoutAMapPlayARandomClassicMap) {
    write_text(dir / "1.json", json{{"players", 2}, {"custom", true}, {"map", ""}}.dump());
    int pid = spawn({"--settings", (dir / "1.json").string(), "--port", std::to_string(closed_port())});
    ASSERT_GT(pid, 0);
    std::string log;
    const bool hosted = eventually(
        [&] {
            log = output();
            return log.find("MATCH hosting ") != std::string::npos;
        },
        30s);
    Process::kill_process(pid, 2000ms);
    ASSERT_TRUE(hosted) << log;
    const size_t at = log.find("MATCH hosting ") + std::string("MATCH hosting ").size();
    const std::string rest = log.substr(at, log.find('\n', at) - at);
    MapRegistry registry;
    bool classic = false;
    for (const std::string& name : registry.get_classic_map_names())
        if (rest == name + " on ENet: ok") classic = true;
    EXPECT_TRUE(classic) << rest;
}

}  // namespace
}  // namespace qel::test
