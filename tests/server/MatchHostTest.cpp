// The match host's steps and limits, driven through its seams with a clock
// of the test's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "online/MatchHost.h"
#include "server/LobbyHarness.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Stands in for the lobby connection. login only notes what it was given and leaves is_accepted
// alone, so a test decides when, or whether, the host gets past LOGIN.
struct FakeLobby : MatchHostLobby {
    std::string url, key;
    bool is_accepted = false, relay = true, open = true, is_ranked = true;
    int64_t id = 7;
    // Whole messages in the order sent. Tests compare the size before and after an event to show
    // that nothing more went out.
    std::vector<json> sent;
    void login(const std::string& u, const std::string& k) override {
        url = u;
        key = k;
    }
    bool accepted() const override { return is_accepted; }
    int64_t match_id() const override { return id; }
    bool ranked() const override { return is_ranked; }
    bool offers_relay() const override { return relay; }
    bool is_open() const override { return open; }
    void send(const json& msg) override { sent.push_back(msg); }
    // The "t" of each message, or "" where there is none, so that the order of a conversation can
    // be compared as one list.
    std::vector<std::string> types() const {
        std::vector<std::string> out;
        for (const json& m : sent) out.push_back(m.value("t", ""));
        return out;
    }
};

// Stands in for the game engine. Questions are answered from plain fields and commands are noted
// in others. A table test assigns a fresh FakeGame{} over it between cases; the object keeps its
// address, so the pointer given to the host stays good.
struct FakeGame : MatchHostGame {
    std::vector<std::string> maps = {"Frost Peak", "Sandy Shore"};
    std::string selected, host_error;
    json stored;
    int64_t forced_seed = -1;
    int hosted_port = 0;
    bool hosted_relay = false, started = false, over = false, desync_flag = false, connection = true;
    bool stopped = false, ended = false, room_loaded = false, room_shown = false, match_loading = false;
    // The tick stands still unless a test raises it, which is how the ticks in hand run out.
    int64_t connected = 2, ticks = 100;
    // Players whose leaves the connection holds until it is read.
    int64_t unread_leaves = 0;
    // -1 means no limit was ever set; 0 is a real value, which the host sets to lift the limit.
    int fps = -1;
    std::vector<TurnHash> hashes;
    std::vector<std::string> warm = {"scripts/a", "Spells/test_b", "Spells/c", "maps/d"};
    std::vector<std::string> warmed;
    std::function<void()> on_warm;
    std::vector<std::string> classic_maps() override { return maps; }
    // "Grassy Hills" is known even when maps is empty, because the host falls back on it when
    // there is no classic map to draw.
    bool knows_map(const std::string& name) override {
        return name == "Grassy Hills" || std::find(maps.begin(), maps.end(), name) != maps.end();
    }
    void force_map_seed(int64_t seed) override { forced_seed = seed; }
    void select_map(const std::string& name) override { selected = name; }
    void store_settings(const json& s) override { stored = s; }
    // An empty host_error is success, logged as "ok"; any other text is logged in its place and
    // ends the host with 1.
    std::string host_dedicated(int port, bool relay) override {
        hosted_port = port;
        hosted_relay = relay;
        return host_error;
    }
    void end_game_connection() override { ended = true; }
    bool game_connection_open() override { return connection; }
    // Departures count only once the connection is read: with 2 connected and 2 unread, connected
    // stays 2 until this call makes it 0. Zeroing unread_leaves keeps a second read from
    // subtracting them again.
    void read_game_connection() override {
        connected -= unread_leaves;
        unread_leaves = 0;
    }
    void load_waiting_room() override { room_loaded = true; }
    void show_waiting_room() override { room_shown = true; }
    void load_match_screen_in_background() override { match_loading = true; }
    bool match_started() override { return started; }
    int64_t players() override { return 2; }
    int64_t sim_seed() override { return 1234; }
    int64_t connected_players() override { return connected; }
    int64_t tick() override { return ticks; }
    bool match_over() override { return over; }
    bool desync() override { return desync_flag; }
    std::string dead_flags() override { return "[false, true]"; }
    std::string resigned_seats() override { return "[]"; }
    json result_report() override { return {{"winner", "Alice"}, {"draw", false}, {"map", selected}}; }
    // Moving the vector out leaves it empty, so each hash is handed over once and not printed
    // again on the next frame.
    std::vector<TurnHash> take_turn_hashes() override { return std::move(hashes); }
    void stop_match() override { stopped = true; }
    void set_frame_rate_limit(int f) override { fps = f; }
    std::vector<std::string> warm_list() override { return warm; }
    // The name is noted before the hook runs. The hook may push the clock forward, as if the load
    // had taken that long.
    void warm_load(const std::string& name) override {
        warmed.push_back(name);
        if (on_warm) on_warm();
    }
    Stats stat_values;
    Stats stats() override { return stat_values; }
};

// Whether a probe starts and what state it reports are set separately. close does nothing, so the
// answer holds for later probes until the test changes it.
struct FakeProbe : MatchHostProbe {
    State answer = State::FAILED;
    bool can_start = true;
    int starts = 0;
    bool start(int) override {
        ++starts;
        return can_start;
    }
    State state() override { return answer; }
    void close() override {}
};

// Holds the fakes, the clock and everything the host logged or printed. A test calls make, then
// drives host->frame() through run_until; time moves only when now is changed, so waits of minutes
// cost no real time.
class MatchHostTest : public ::testing::Test {
public:  // the case tables arrange through a reference
    FakeLobby lobby;
    FakeGame game;
    // Borrowed from the probe that the latest make handed to its host, so it must be read again
    // after another make.
    FakeProbe* probe = nullptr;
    double now = 0.0;
    std::vector<std::string> logs, printed;
    // Named after the running test, so tests do not share a settings file. It is declared before
    // settings_path, which is built from it.
    fs::path dir = fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string settings_path = (dir / "9.json").string();
    // Declared last and so destroyed first, while the fakes and the clock it points to are still
    // alive.
    std::unique_ptr<MatchHost> host;

    // Runs before every test, so warming is off again even after a test that turned it on. The key
    // is 48 times "a", a text that is easy to look for in the logs.
    void SetUp() override {
        ::setenv("QEL_NO_WARM", "1", 1);
        ::setenv("QEL_MATCH_KEY", std::string(48, 'a').c_str(), 1);
    }
    // Builds a new host on the same fakes. Logs, printed lines and the clock are kept, so a test
    // that calls this twice clears what it wants to start afresh. Without with_settings no file is
    // written, which is how a spare starts out.
    void make(std::vector<std::string> options, bool with_settings = true, json settings = {{"map", "Frost Peak"}}) {
        if (with_settings) write_text(settings_path, settings.dump());
        std::vector<std::string> args = {"--headless", "--match-host", "--"};
        args.insert(args.end(), options.begin(), options.end());
        MatchHost::Seams seams;
        seams.lobby = &lobby;
        seams.game = &game;
        auto p = std::make_unique<FakeProbe>();
        // Taken before the move, since p is null afterwards.
        probe = p.get();
        seams.probe = std::move(p);
        // Reads now at each call, so a change to it is seen by the host at once.
        seams.clock = [this] { return now; };
        seams.log = [this](const std::string& line) { logs.push_back(line); };
        seams.print = [this](const std::string& line) { printed.push_back(line); };
        host = std::make_unique<MatchHost>(args, std::move(seams));
    }
    std::vector<std::string> lobby_options() { return {"--lobby", "ws://127.0.0.1:9080", "--settings", settings_path}; }
    // Frames until an exit code or the step, advancing the clock by dt each.
    std::optional<int> run_until(const std::function<bool()>& done, double dt = 0.05, int max_frames = 200000) {
        for (int i = 0; i < max_frames; ++i) {
            // The exit code is looked at before done, and now is not advanced after the last
            // frame. On return it is therefore still the time that frame saw, which the tests
            // measure waits with.
            if (auto code = host->frame()) return code;
            if (done()) return std::nullopt;
            now += dt;
        }
        // The cap of 200000 frames is 10000 s at the usual 0.05 s, far beyond the longest wait
        // tested. Reaching it marks the test failed and still returns, so a stuck host cannot hang
        // the run.
        ADD_FAILURE() << "no end";
        return std::nullopt;
    }
    // The step never counts as done, so only an exit code or the frame cap ends this.
    std::optional<int> run_to_exit(double dt = 0.05) {
        return run_until([] { return false; }, dt);
    }
    // Matches a whole line, not a part of one; the "MATCH " in front is added here.
    bool logged(const std::string& line) const {
        return std::find(logs.begin(), logs.end(), "MATCH " + line) != logs.end();
    }
    // Acceptance is given before the first frame, so LOGIN does not wait. The fakes must be set up
    // before this call; the game has not started when it returns.
    void to_waiting() {
        make(lobby_options());
        lobby.is_accepted = true;
        run_until([&] { return host->step() == MatchHost::WAITING; });
    }
};

TEST_F(MatchHostTest, OptionsAndLobbyPort) {
    // Only the later --lobby value counts, "stray" is dropped because it follows no option, and
    // "--lonely" is dropped because no value follows it.
    auto options = MatchHost::parse_options(
        {"--lobby", "x", "--", "stray", "--lobby", "ws://127.0.0.1:9080", "--spare", "1", "--lonely"});
    EXPECT_EQ(options, (std::map<std::string, std::string>{{"lobby", "ws://127.0.0.1:9080"}, {"spare", "1"}}));
    // The port is read with or without a path after it. A missing port, one that is not a number,
    // and 70000, which is above 65535, all give 0.
    const std::pair<const char*, int> ports[] = {
        {"ws://127.0.0.1:9080", 9080}, {"wss://127.0.0.1:443/lobby", 443}, {"ws://127.0.0.1", 0}, {"ws://h:abc/", 0},
        {"ws://h:70000", 0},
    };
    for (auto [url, port] : ports) EXPECT_EQ(MatchHost::lobby_port(url), port) << url;
}

TEST_F(MatchHostTest, RankedMatchFromLoginToReport) {
    // sim_seed is put in the file on purpose: it must be gone from the settings the game stores,
    // while the map is still used.
    make(lobby_options(), true, {{"map", "Frost Peak"}, {"sim_seed", 5}, {"players", 2}});
    EXPECT_FALSE(host->frame());
    EXPECT_FALSE(host->frame());
    EXPECT_TRUE(lobby.url.empty());  // boot waits for the third frame
    EXPECT_FALSE(host->frame());
    EXPECT_EQ(lobby.url, "ws://127.0.0.1:9080");
    EXPECT_EQ(lobby.key, std::string(48, 'a'));  // from the environment
    EXPECT_EQ(host->step(), MatchHost::LOGIN);
    lobby.is_accepted = true;
    run_until([&] { return host->step() == MatchHost::WAITING; });
    EXPECT_TRUE(logged("accepted by the lobby as match 7"));
    EXPECT_EQ(lobby.sent.at(0), (json{{"t", "match_info"}, {"map", "Frost Peak"}}));
    EXPECT_TRUE(logged("hosting Frost Peak through the lobby's relay: ok"));
    EXPECT_EQ(game.selected, "Frost Peak");
    EXPECT_FALSE(game.stored.contains("sim_seed"));
    EXPECT_EQ(game.hosted_port, 7795);
    EXPECT_TRUE(game.hosted_relay);
    EXPECT_TRUE(game.room_shown);
    game.started = true;
    run_until([&] { return host->step() == MatchHost::GAME; });
    EXPECT_TRUE(logged("game started: 2 players, sim_seed 1234"));
    // All three have gone out by the time the step is GAME, in this order; the report follows only
    // after the match is over.
    EXPECT_EQ(lobby.types(), (std::vector<std::string>{"match_info", "match_started", "match_running"}));
    EXPECT_EQ(game.fps, 20);
    game.over = true;
    double end = now;
    EXPECT_EQ(run_to_exit(), 0);
    // The host lingers for more than 5 s after the match is over before it exits.
    EXPECT_GT(now - end, 5.0);
    EXPECT_TRUE(logged("GAME OVER at tick 100: dead [false, true], resigned []"));
    ASSERT_EQ(lobby.sent.back().value("t", ""), "match_report");
    EXPECT_EQ(lobby.sent.back()["result"].value("winner", ""), "Alice");
    // The fake's report holds the selected map, so this also ties the printed result to the map
    // that was hosted.
    EXPECT_EQ(printed.back(), "MATCH RESULT " + game.result_report().dump());
    EXPECT_TRUE(game.stopped && game.ended);
    // Every line must carry the prefix, and the login key must not show up in any of them.
    for (const std::string& line : logs) {
        EXPECT_EQ(line.rfind("MATCH ", 0), 0u) << line;
        EXPECT_EQ(line.find(std::string(48, 'a')), std::string::npos) << line;
    }
}

// Each case brings the host to a point where it must give up, then checks the exit code, the
// logged line and how long it took. The wait is counted from the end of arrange, so for cases that
// use to_waiting it starts at WAITING.
TEST_F(MatchHostTest, FailuresQuitWithOne) {
    struct Case {
        const char* name;
        std::function<void(MatchHostTest&)> arrange;
        const char* line;
        double after;  // at least this long
    };
    const Case cases[] = {
        {"no settings", [](MatchHostTest& t) { t.make(t.lobby_options(), false); },
         "FAILED: no settings (--settings <file.json>)", 0},
        {"not accepted", [](MatchHostTest& t) { t.make(t.lobby_options()); },
         "FAILED: the lobby server did not accept us", 30},
        {"host error",
         [](MatchHostTest& t) {
             t.game.host_error = "port in use";
             t.lobby.is_accepted = true;
             t.make(t.lobby_options());
         },
         "hosting Frost Peak through the lobby's relay: port in use", 0},
        {"ranked never began", [](MatchHostTest& t) { t.to_waiting(); }, "the game never began", 150},
        {"lobby gone while waiting",
         [](MatchHostTest& t) {
             t.to_waiting();
             t.lobby.open = false;
         },
         "the game never began", 0},
        {"network went",
         [](MatchHostTest& t) {
             t.to_waiting();
             t.game.started = true;
             // Goes on to GAME first, because a connection lost during a match has its own line,
             // unlike a lobby lost while waiting.
             t.run_until([&] { return t.host->step() == MatchHost::GAME; });
             t.game.connection = false;
         },
         "the network went; stopping", 0},
    };
    for (const Case& c : cases) {
        // The fakes are reset in place before arrange, which calls make itself and may change them
        // first.
        lobby = FakeLobby{};
        game = FakeGame{};
        logs.clear();
        now = 0.0;
        c.arrange(*this);
        double from = now;
        EXPECT_EQ(run_to_exit(), 1) << c.name;
        EXPECT_TRUE(logged(c.line)) << c.name << ": " << (logs.empty() ? "" : logs.back());
        EXPECT_GE(now - from, c.after) << c.name;
        // The upper bound keeps a limit from drifting: "ranked never began" must end between 150
        // and 151 s, which leaves twenty frames of slack.
        EXPECT_LT(now - from, c.after + 1.0) << c.name;
    }
}

TEST_F(MatchHostTest, CustomGameWaits) {
    // Nobody comes: 45 s.
    game.connected = 0;
    // "custom" swaps the 150 s limit of a ranked match for limits that depend on whether anyone is
    // connected.
    make(lobby_options(), true, {{"map", "Frost Peak"}, {"custom", true}});
    lobby.is_accepted = true;
    run_until([&] { return host->step() == MatchHost::WAITING; });
    double from = now;
    EXPECT_EQ(run_to_exit(), 1);
    EXPECT_NEAR(now - from, 45.0, 0.2);
    // Someone came and went: 10 s after it emptied.
    logs.clear();
    // The clock runs on from the first host, at about 45 s, and the lobby still accepts, so the
    // second host reaches WAITING within a few frames.
    make(lobby_options(), true, {{"map", "Frost Peak"}, {"custom", true}});
    run_until([&] { return host->step() == MatchHost::WAITING; });
    game.connected = 1;
    // That is more than 150 s with a player present, so the ranked limit must not apply here
    // either.
    run_until([&] { return now > 200.0; });  // someone there: no 45 s limit
    game.connected = 0;
    // Counted from the moment the room empties, not from the start of the wait.
    from = now;
    EXPECT_EQ(run_to_exit(), 1);
    EXPECT_NEAR(now - from, 10.0, 0.2);
    EXPECT_TRUE(logged("the game never began"));
}

TEST_F(MatchHostTest, EveryoneLeftPlaysOutTheTicksInHand) {
    to_waiting();
    game.started = true;
    run_until([&] { return host->step() == MatchHost::GAME; });
    // Taken once the match runs, so the later comparison shows that a match everyone left sends no
    // report.
    size_t sent = lobby.sent.size();
    game.connected = 0;
    double left = now;
    // The ticks in hand run for 3 s, then no tick advances.
    auto code = run_until([&] {
        // Runs after each frame, so for 3 s the host sees a higher tick every time: about 60
        // frames, from 100 to about 160.
        if (now - left < 3.0) ++game.ticks;
        return false;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(logged("everyone left at tick 100: playing out the ticks in hand before judging"));
    // Built after the exit, so it asks for the last tick reached, not the 100 at which the players
    // left.
    std::string over =
        "GAME OVER at tick " + std::to_string(game.ticks) + ": dead [false, true], resigned [] (everyone left)";
    EXPECT_TRUE(logged(over)) << logs.back();
    // The running match was held at 20; the limit goes so that the remaining ticks can play out
    // quickly.
    EXPECT_EQ(game.fps, 0);              // lifted
    EXPECT_EQ(lobby.sent.size(), sent);  // no report
    // 4 s after the last advance, then 5 s more.
    EXPECT_NEAR(now - left, 3.0 + 4.0 + 5.0, 0.3);
}

// A closed connection during a match normally means exit code 1. When it closes because the
// players left, or after the match was judged, the host must still finish with 0.
TEST_F(MatchHostTest, TheRelayClosingAroundThePlayersLeavingEndsTheMatchWithoutFailing) {
    struct Case {
        const char* name;
        std::function<void(MatchHostTest&)> arrange;  // in the game; closes the relay
        bool reported;
    };
    const Case cases[] = {
        {"closed before the leaves are read",
         [](MatchHostTest& t) {
             // The closed connection and the unread departures are there in the same frame. Only a
             // host that reads the connection before judging it finds nobody left.
             t.game.unread_leaves = 2;
             t.game.connection = false;
         },
         false},
        {"closed while the ticks in hand play out",
         [](MatchHostTest& t) {
             t.game.connected = 0;
             // Waits for the log line, so the connection closes after the host has noticed the
             // departures but before it has judged the match.
             t.run_until(
                 [&] { return t.logged("everyone left at tick 100: playing out the ticks in hand before judging"); });
             t.game.connection = false;
         },
         false},
        {"closed while the judged match lingers",
         [](MatchHostTest& t) {
             t.game.over = true;
             // Waits until the report is out, so the closing falls in the time the host lingers.
             // to_waiting and the start have already sent messages, so back() has one to read.
             t.run_until([&] { return t.lobby.sent.back().value("t", "") == "match_report"; });
             t.game.connection = false;
         },
         true},
    };
    for (const Case& c : cases) {
        lobby = FakeLobby{};
        game = FakeGame{};
        logs.clear();
        now = 0.0;
        to_waiting();
        game.started = true;
        run_until([&] { return host->step() == MatchHost::GAME; });
        const size_t sent = lobby.sent.size();
        c.arrange(*this);
        EXPECT_EQ(run_to_exit(), 0) << c.name;
        EXPECT_FALSE(logged("the network went; stopping")) << c.name;
        auto over = std::find_if(logs.begin(), logs.end(),
                                 [](const std::string& l) { return l.rfind("MATCH GAME OVER at tick ", 0) == 0; });
        // Must stop the test here, because the next check reads through the iterator.
        ASSERT_NE(over, logs.end()) << c.name;
        // Only a match that ended by departure carries the suffix; one that was judged and
        // reported must not.
        EXPECT_EQ(over->ends_with(" (everyone left)"), !c.reported) << c.name << ": " << *over;
        EXPECT_EQ(lobby.sent.size(), sent + (c.reported ? 1 : 0)) << c.name;
        // In the reported case nobody left, only the connection closed, so the count stays 2.
        EXPECT_EQ(game.connected, c.reported ? 2 : 0) << c.name;
        EXPECT_TRUE(game.stopped && game.ended) << c.name;
    }
}

TEST_F(MatchHostTest, SpareWaitsWarmAndQuitsWhenTheLobbyIsGone) {
    ::setenv("QEL_NO_WARM", "0", 1);
    // Each load costs 0.1 s on the test's clock. The third starts at 0.2 s, within the 250 ms, and
    // ends at 0.3 s, the time both log lines give.
    game.on_warm = [this] { now += 0.1; };
    // No settings file exists, so the host stays a spare at BOOT.
    make({"--lobby", "ws://127.0.0.1:9080", "--settings", settings_path, "--spare", "1"}, false);
    probe->answer = MatchHostProbe::State::CONNECTED;
    run_until([&] { return now > 30.0; });
    EXPECT_EQ(host->step(), MatchHost::BOOT);
    // "test_" names are not warmed; three loads fill the first frame's 250 ms.
    EXPECT_EQ(game.warmed, (std::vector<std::string>{"maps/d", "Spells/c", "scripts/a"}));
    EXPECT_TRUE(game.room_loaded && game.match_loading);
    EXPECT_TRUE(logged("scripts compiled in 0.3 s; loading the game scene"));
    EXPECT_TRUE(logged("spare: warm in 0.3 s, waiting for a game"));
    // Shows that the spare asks again and again within the 30 s, not just once.
    EXPECT_GE(probe->starts, 5);
    // The lobby stops answering: three probes still connecting after 3 s.
    probe->answer = MatchHostProbe::State::CONNECTING;
    double from = now;
    // Losing the lobby is an ordinary end for a spare, so the code is 0, not 1.
    EXPECT_EQ(run_to_exit(), 0);
    EXPECT_TRUE(logged("spare: the lobby is gone; quitting"));
    EXPECT_LT(now - from, 20.0);
}

TEST_F(MatchHostTest, SpareGivenAGameGoesOn) {
    make({"--lobby", "ws://127.0.0.1:9080", "--settings", settings_path, "--spare", "1"}, false);
    probe->answer = MatchHostProbe::State::CONNECTED;
    run_until([&] { return now > 10.0; });
    EXPECT_EQ(host->step(), MatchHost::BOOT);
    // The file appearing is what gives the spare its game; it moves on to LOGIN without being
    // started again. The empty map is allowed and means a random one.
    write_text(settings_path, json{{"map", ""}}.dump());
    run_until([&] { return host->step() == MatchHost::LOGIN; });
    EXPECT_TRUE(logged("spare: given a game"));
}

TEST_F(MatchHostTest, StatLinesCountTheSceneAndWhatIsLoaded) {
    ::setenv("QEL_SERVER_STATS", "1", 1);
    using Loaded = MatchHostGame::Stats::Loaded;
    // A reference into the fake, so the rows added below are what stats() returns.
    MatchHostGame::Stats& st = game.stat_values;
    st = {12.5, 900, 400, 77, 20, 1.5, 0.5, {{"Wendrel.gd", 6}, {"Sprite", 40}}, {}, {}};
    // Each row has its depth, which becomes two spaces of indent per level, its names, its node
    // count and whether it is processing. Hud, with 2 nodes, is missing from the expected lines,
    // while Units with 12 is there.
    st.tree = {{0, "Match", "Node2D", "match.gd", 300, true},
               {1, "Hud", "CanvasLayer", "", 2, true},
               {1, "World", "Node2D", "world.gd", 200, false},
               {2, "Units", "Node2D", "", 12, true}};
    // Pictures have no byte size here and are counted as width times height times 4: 1024 x 1024
    // gives 4.0 MB, and the 16 x 16 one adds only 1 KB. The other kinds use the bytes given, so 3
    // << 20 is 3.0 MB.
    st.loaded = {{"Spells/fire.png", Loaded::PICTURE, 1024, 1024, 0},
                 {"Spells/ice.png", Loaded::PICTURE, 16, 16, 0},
                 {"Audio/boom.wav", Loaded::SOUND, 0, 0, 1 << 20},
                 {"Audio/theme.ogg", Loaded::COMPRESSED_SOUND, 0, 0, 3 << 20},
                 {"Fonts/a.ttf", Loaded::OTHER, 0, 0, 5000}};
    to_waiting();
    game.started = true;
    run_until([&] { return host->step() == MatchHost::GAME; });
    // Time enough for several readings; the detail lines below are still expected only once.
    run_until([&] { return now > 20.0; });
    ::unsetenv("QEL_SERVER_STATS");
    EXPECT_NE(
        std::find(printed.begin(), printed.end(),
                  "STAT game t=2.0 static=12.5MB objects=900 nodes=400 resources=77 fps=20 proc=1.50ms phys=0.50ms"),
        printed.end());
    std::vector<std::string> game_lines;
    for (const std::string& line : printed) {
        // Drops the one-line readings that begin with a step's name and keeps the detailed lists,
        // whose order is then checked as a whole.
        if (line.rfind("STAT ", 0) == 0 && line.rfind("STAT game", 0) != 0 && line.rfind("STAT waiting", 0) != 0 &&
            line.rfind("STAT host", 0) != 0 && line.rfind("STAT login", 0) != 0 && line.rfind("STAT boot", 0) != 0)
            game_lines.push_back(line);
    }
    // Files are grouped by folder and ending, largest group first. The 1 MB sound has its group
    // line but is not among the big ones.
    EXPECT_EQ(game_lines, (std::vector<std::string>{
                              "STAT nodes by kind: Sprite 40, Wendrel.gd 6",
                              "STAT tree Match [Node2D match.gd] 300 nodes",
                              "STAT tree   World [Node2D world.gd] 200 nodes (not processing)",
                              "STAT tree     Units [Node2D] 12 nodes",
                              "STAT loaded Spells/*.png                        2 files     4.0 MB",
                              "STAT loaded Audio/*.ogg                         1 files     3.0 MB",
                              "STAT loaded Audio/*.wav                         1 files     1.0 MB",
                              "STAT loaded Fonts/*.ttf                         1 files     0.0 MB",
                              "STAT loaded big: Spells/fire.png 4.0MB, Audio/theme.ogg 3.0MB",
                          }));
}

TEST_F(MatchHostTest, MapsAndTheDirectRoad) {
    struct Case {
        json settings;
        std::vector<std::string> maps;
        std::vector<std::string> expected;  // any of these
        bool unknown;
    };
    // An empty map and a missing one both mean a random classic map, without a complaint. Only a
    // name the game does not know is logged, and with no classic maps the choice is "Grassy
    // Hills".
    const Case cases[] = {
        {{{"map", ""}}, {"Frost Peak", "Sandy Shore"}, {"Frost Peak", "Sandy Shore"}, false},
        {{{"players", 2}}, {"Frost Peak", "Sandy Shore"}, {"Frost Peak", "Sandy Shore"}, false},
        {{{"map", "Nowhere"}}, {"Frost Peak"}, {"Frost Peak"}, true},
        {{{"map", ""}}, {}, {"Grassy Hills"}, false},
    };
    for (const Case& c : cases) {
        game = FakeGame{};
        game.maps = c.maps;
        logs.clear();
        printed.clear();
        // With no --lobby the host takes its port and seed from the options, hosts without the
        // relay and never logs in.
        make({"--settings", settings_path, "--seed", "42", "--port", "7000"}, true, c.settings);
        run_until([&] { return host->step() == MatchHost::WAITING; });
        EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), game.selected), c.expected.end()) << game.selected;
        EXPECT_EQ(logged("unknown map \"Nowhere\": playing a random classic map"), c.unknown);
        EXPECT_EQ(game.forced_seed, 42);
        EXPECT_EQ(game.hosted_port, 7000);
        EXPECT_FALSE(game.hosted_relay);
        EXPECT_TRUE(logged("hosting " + game.selected + " on ENet: ok"));
        EXPECT_TRUE(lobby.url.empty());
    }
    // Without a lobby the turn hashes are printed.
    game.started = true;
    // Goes on with the host of the last case, which is already at WAITING.
    run_until([&] { return host->step() == MatchHost::GAME; });
    // The values print in this order, so the first becomes "LSH 0 turn 1 tick 40 hash 123456"; a
    // hash may be negative. One frame must print both.
    game.hashes = {{0, 1, 40, 123456}, {1, 2, 80, -5}};
    host->frame();
    EXPECT_EQ(std::vector<std::string>(printed.end() - 2, printed.end()),
              (std::vector<std::string>{"LSH 0 turn 1 tick 40 hash 123456", "LSH 1 turn 2 tick 80 hash -5"}));
}

}  // namespace
}  // namespace qel::test
