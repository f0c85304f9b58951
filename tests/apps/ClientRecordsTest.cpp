// The client's headless runs from the command line: a match of computer
// players on the arena its options name, its input record re-played to the
// same verdict however long it is, and a match between two processes on the
// host's arena.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "apps/ClientRun.h"
#include "support/LoopbackPort.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

void write_json(const fs::path& path, const json& value) { std::ofstream(path) << value.dump(); }

// The result report a headless run prints before its verdict line.
json report_of(const ClientRun& run) {
    json last;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') last = json::parse(line, nullptr, false);
    return last.is_object() ? last : json::object();
}

// A record of idle ticks in runs far longer than the runs are many, then
// seat 0 resigns: the verdict comes after 25,000 ticks.
json long_idle_record() {
    const json idle = json::array({0, 0, 0, 0, 0, json::array()});
    json resign = idle;
    resign[5].push_back(json::array({"resign", json::array({0})}));
    return {{"settings", {{"players", 2}, {"turn_time", 0}, {"seed", 3}}},
            {"log", json::array({json::array({10000, idle}), json::array({10000, idle}), json::array({5000, idle}),
                                 json::array({1, resign}), json::array({600, idle})})}};
}

TEST(ClientRecords, ALongRecordIsReplayedToItsVerdict) {
    const fs::path dir = test_folder("long");
    write_json(dir / "long.json", long_idle_record());
    const ClientRun run = run_client({"--headless", "--input", (dir / "long.json").string()}, dir);
    EXPECT_EQ(run.code, 0) << run.output;
    const std::string verdict = run.line_starting("verdict=");
    EXPECT_EQ(verdict.rfind("verdict=1 ticks=2500", 0), 0u) << verdict;
}

// A match of computer players on the arena named by --map or the settings'
// "map_type" (--map first); its record re-plays on the same arena to the
// same verdict and state.
TEST(ClientRecords, ComputerPlayersPlayTheNamedArenaAndItsRecordReplays) {
    const struct {
        const char* why;
        int map_type;       // --map, or -1
        int settings_type;  // "map_type" in the settings, or -1
        const char* arena;
    } cases[] = {
        {"--map", 3, -1, "Zovud Odova"},
        {"the settings' map_type", -1, 4, "Verad Izize"},
        {"--map over the settings", 9, 4, "Goblin Caves"},
        {"neither", -1, -1, "Grassy Hills"},
    };
    for (const auto& c : cases) {
        const fs::path dir = test_folder("arena");
        json settings = {{"players", 2}, {"bots", {0, 1}}, {"seed", 21}, {"turn_time", 2.0}, {"round_limit", 3}};
        if (c.settings_type >= 0) settings["map_type"] = c.settings_type;
        write_json(dir / "settings.json", settings);
        std::vector<std::string> args = {"--headless", "--settings", (dir / "settings.json").string(), "--record",
                                         (dir / "record.json").string()};
        if (c.map_type >= 0) args.insert(args.end(), {"--map", std::to_string(c.map_type)});
        const ClientRun played = run_client(args, dir);
        ASSERT_EQ(played.code, 0) << c.why << "\n" << played.output;
        EXPECT_EQ(report_of(played).value("map", ""), c.arena) << c.why;
        const ClientRun replayed = run_client({"--headless", "--input", (dir / "record.json").string()}, dir);
        EXPECT_EQ(replayed.code, 0) << c.why;
        EXPECT_EQ(report_of(replayed).value("map", ""), c.arena) << c.why;
        EXPECT_FALSE(replayed.line_starting("verdict=").empty()) << c.why;
        EXPECT_EQ(replayed.line_starting("verdict="), played.line_starting("verdict=")) << c.why;
        EXPECT_FALSE(replayed.says("differs from its recording")) << c.why;
    }
}

TEST(ClientRecords, AHostsArenaIsPlayedOnBothMachines) {
    const fs::path dir = test_folder("host");
    fs::create_directories(dir / "host");
    fs::create_directories(dir / "join");
    write_json(dir / "settings.json", {{"players", 2}, {"turn_time", 2.0}, {"round_limit", 2}, {"sim_seed", 4242}});
    const std::string port = std::to_string(free_loopback_port(SOCK_DGRAM));
    const StartedProgram host = start_client(
        {"--host", "--port", port, "--settings", (dir / "settings.json").string(), "--map", "7", "--name", "Ann"},
        dir / "host");
    const ClientRun joined = run_client({"--join", "127.0.0.1:" + port, "--name", "Bo"}, dir / "join");
    const ClientRun hosted = finish(host);
    ASSERT_EQ(hosted.code, 0) << hosted.output;
    ASSERT_EQ(joined.code, 0) << joined.output;
    for (const ClientRun* run : {&hosted, &joined}) {
        EXPECT_TRUE(run->says("original build: type 7 ")) << run->output;
        EXPECT_EQ(run->line_starting("desynced="), "desynced=0");
    }
    EXPECT_EQ(hosted.line_starting("turn_hashes="), joined.line_starting("turn_hashes="));
    const auto verdict = [](const ClientRun& run) {
        const std::string line = run.line_starting("verdict=");
        return line.substr(0, line.find(' '));
    };
    EXPECT_FALSE(verdict(hosted).empty());
    EXPECT_EQ(verdict(hosted), verdict(joined));
    // Each machine's replay plays again on that arena, in step with its record.
    int replays = 0;
    for (const char* machine : {"host", "join"}) {
        std::error_code ec;
        for (fs::directory_iterator it(dir / machine / ".local/share/qel/replays", ec), end; !ec && it != end;
             it.increment(ec)) {
            ++replays;
            const ClientRun replayed = run_client({"--replay", it->path().string()}, dir);
            EXPECT_EQ(replayed.code, 0) << machine << "\n" << replayed.output;
            EXPECT_TRUE(replayed.says("original build: type 7 ")) << machine;
            const ClientRun probed = run_client({"--qel-resim", it->path().string()}, dir);
            EXPECT_EQ(probed.code, 0) << machine << "\n" << probed.output;
            EXPECT_TRUE(probed.says("MATCHED the recording at every check")) << machine;
        }
    }
    EXPECT_EQ(replays, 2);
}

}  // namespace
}  // namespace qel::test
