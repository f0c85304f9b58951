/*
 * Records a scripted offline match to a temporary replay file and plays its input log back through
 * the simulation, checking that state hashes agree with the recorded ones. Most tests share one
 * path: record_match writes the file, the test edits its JSON and saves a copy, and probe runs
 * that copy and returns a ProbeRun. Others start a MatchRig directly, to look at the fallback to
 * the picture recording, the opening land or the replay bar's controls. The request or the
 * registry entry has to be in place before the rig starts, since the start decides what is
 * replayed.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/PixelTerrain.h"
#include "match/MatchRig.h"
#include "match/RecordedScriptMatch.h"
#include "match/MatchScript.h"
#include "platform/log/Log.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "replay/ResimBar.h"
#include "replay/ResimProbe.h"
#include "support/PngHeaderOnly.h"

namespace qel {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path temp_dir(const std::string& name) {
    // The process id keeps test programs running side by side apart; within one program each test
    // needs its own name, because a directory already there is wiped.
    const fs::path d = fs::temp_directory_path() / ("qel_resim_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A recorded offline match of 1300 ticks; the file's path.
fs::path record_match(const fs::path& dir) {
    test::RecordedScriptMatch m(dir, 808);
    EXPECT_TRUE(m.rig.start());
    m.rig.tick(1300);
    const fs::path saved = m.save();
    EXPECT_FALSE(saved.empty());
    return saved;
}

// The peak never falls during the process, so a difference of two readings shows only growth past
// the highest use so far. Linux reports it in KiB.
long peak_rss_kib() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The defaults mean "nothing happened": a run that never asks to quit keeps quit false and code
// -1, which neither a match (0) nor a difference (1) can be mistaken for.
struct ProbeRun {
    bool quit = false;
    int code = -1;  // the program's exit code
    bool desynced = false;
    int64_t first_diff = -1;
};

// Plays the requested recording to its end in a fresh rig. It expects start to accept the request,
// so a recording that start refuses has to be tested by calling start directly.
ProbeRun probe(const ResimRequest& req) {
    test::MatchRig rig(json::object(), test::script_arena());
    EXPECT_TRUE(ResimProbe::start(req, rig.reg));
    ProbeRun out;
    // The port catches the exit code that would otherwise end the program, and setting quit also
    // stops the loop below.
    change_ports(*rig.game, [&](MatchPorts& p) {
        p.quit_program = [&](int code) {
            out.quit = true;
            out.code = code;
        };
    });
    rig.enter();
    // The bound leaves ample room for the 1300 recorded ticks; a replay that hangs leaves quit
    // false instead of blocking the test program.
    for (int i = 0; i < 4000 && !out.quit; ++i) rig.tick();
    out.desynced = rig.game->play_log().desynced();
    out.first_diff = rig.game->log_replay().first_difference();
    return out;
}

}  // namespace

TEST(ResimProbe, MatchesItsRecordingAndFindsAnAlteredMove) {
    const fs::path dir = temp_dir("match");
    const fs::path file = record_match(dir);
    ASSERT_FALSE(file.empty());
    const ProbeRun same = probe(ResimRequest{file.string(), "", false});
    EXPECT_TRUE(same.quit);
    EXPECT_FALSE(same.desynced);
    EXPECT_EQ(same.code, 0);
    // Alter one move: the first walking sample becomes a walk the other way.
    json rec = ReplayFile::read(file);
    // Unpacked, the log has one entry per tick, so the index t is the tick and changing one entry
    // changes a single tick, not a whole run of equal ones.
    std::vector<json> log = InputLog::_unrle(rec["data"]["input"]["log"]);
    int64_t altered = -1;
    for (size_t t = 0; t < log.size() && altered < 0; ++t)
        if (log[t].is_array() && log[t][0].is_number_integer() && log[t][0].get<int64_t>() != 0 && t > 100) {
            // A mask that is exactly move_left turns into move_right; any other, even one with
            // several buttons held, becomes move_left alone. Either way the entry differs from the
            // recorded one.
            log[t][0] = SimInput::_bit("move_left") == log[t][0].get<int64_t>() ? SimInput::_bit("move_right")
                                                                                : SimInput::_bit("move_left");
            altered = static_cast<int64_t>(t);
        }
    // Without a suitable sample the file would stay unaltered and the checks below would mean
    // nothing.
    ASSERT_GE(altered, 0);
    rec["data"]["input"]["log"] = InputLog::_rle(log);
    const fs::path bad = ReplayFile::save(rec["meta"], rec["data"], dir, "altered");
    const ProbeRun diff = probe(ResimRequest{bad.string(), "", false});
    EXPECT_TRUE(diff.quit);
    EXPECT_TRUE(diff.desynced);
    EXPECT_EQ(diff.code, 1) << "a difference is a failure";
    // The difference shows at the next check, not at the altered tick itself: a move altered at
    // tick 130 can be reported at 180 at the earliest.
    EXPECT_GT(diff.first_diff, altered);
    EXPECT_EQ(diff.first_diff % 60, 0) << diff.first_diff;
    fs::remove_all(dir);
}

TEST(ResimProbe, TheRecordedTurnHashesAreCompared) {
    const fs::path dir = temp_dir("hashes");
    const fs::path file = record_match(dir);
    ASSERT_FALSE(file.empty());
    const json rec = ReplayFile::read(file);
    const json hashes = rec["data"]["input"]["hashes"];
    // The garbled case below edits entries 0, 1 and 2.
    ASSERT_GE(hashes.size(), 3u);
    // An entry holds its tick at index 0 and its state hash at index 2.
    const int64_t second_turn = hashes[1][0].get<int64_t>();
    json altered = hashes;
    // Flipping the lowest bit keeps a well-formed integer that is sure to differ. Entry 0 stays
    // intact, so the first difference has to be the second turn's.
    altered[1][2] = altered[1][2].get<int64_t>() ^ 1;
    json garbled = hashes;
    // Three ways to be unreadable: not an array, too short to hold a hash, and a hash of the wrong
    // type. The later entries stay valid and still have to match.
    garbled[0] = "x";
    garbled[1] = json::array({second_turn, 1});
    garbled[2][2] = "not a hash";
    const struct {
        json hashes;
        int64_t first_diff;  // -1: the same game
        const char* why;
    } cases[] = {{hashes, -1, "as recorded"},
                 {altered, second_turn, "one turn's state differs"},
                 {garbled, -1, "unreadable entries are passed over"}};
    for (const auto& c : cases) {
        json changed = rec;
        changed["data"]["input"]["hashes"] = c.hashes;
        const fs::path path = ReplayFile::save(changed["meta"], changed["data"], dir, "hashes");
        const ProbeRun run = probe(ResimRequest{path.string(), "", false});
        EXPECT_TRUE(run.quit) << c.why;
        EXPECT_EQ(run.desynced, c.first_diff >= 0) << c.why;
        EXPECT_EQ(run.first_diff, c.first_diff) << c.why;
        EXPECT_EQ(run.code, c.first_diff >= 0 ? 1 : 0) << c.why;
        fs::remove(path);
    }
    // Outside the probe the replay falls back once to the file's picture recording.
    json changed = rec;
    changed["data"]["input"]["hashes"] = altered;
    const fs::path path = ReplayFile::save(changed["meta"], changed["data"], dir, "fallback");
    // The reader port lets the match load the real file, while the empty reload_screen leaves the
    // same game running, so its reload count can be read afterwards.
    test::MatchRig rig(json::object(), test::script_arena(), [](Game& g) {
        change_ports(
            g, [&](MatchPorts& p) { p.replay_reader = [](const std::string& p) { return ReplayFile::read(p); }; });
        change_ports(g, [&](MatchPorts& p) { p.reload_screen = []() {}; });
    });
    rig.reg.set_meta(MapRegistry::REPLAY_PATH, path.string());
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.game->log_replay().active());
    for (int i = 0; i < 4000 && rig.game->screen_reloads() == 0; ++i) rig.tick();
    EXPECT_EQ(rig.game->screen_reloads(), 1);
    EXPECT_TRUE(rig.game->play_log().desynced());
    // The replay stops where the altered hash was due, with one tick of slack for the reload to be
    // noticed.
    EXPECT_GE(rig.game->state().sim_frame, second_turn);
    EXPECT_LE(rig.game->state().sim_frame, second_turn + 1);
    // The path stays and the force flag is set, so a start after the reload would open the same
    // file by its pictures instead of its input log.
    EXPECT_EQ(rig.reg.get_meta(MapRegistry::REPLAY_PATH), json(path.string()));
    EXPECT_EQ(rig.reg.get_meta(MapRegistry::REPLAY_FORCE_STATE), json(true));
    rig.tick(200);
    EXPECT_EQ(rig.game->screen_reloads(), 1) << "once";
    fs::remove_all(dir);
}

// A recording with nothing to compare proves nothing: refused at the start,
// or, when none of its checks falls on a tick played, a failure at the end.
TEST(ResimProbe, NothingToCheckIsNoMatch) {
    const fs::path dir = temp_dir("unchecked");
    const fs::path file = record_match(dir);
    ASSERT_FALSE(file.empty());
    const json rec = ReplayFile::read(file);
    const struct {
        const char* why;
        std::function<void(json&)> change;
    } refused[] = {
        {"hashes removed", [](json& input) { input.erase("hashes"); }},
        {"hashes not a list", [](json& input) { input["hashes"] = "none"; }},
        {"no hashes", [](json& input) { input["hashes"] = json::array(); }},
        {"an empty log", [](json& input) { input["log"] = json::array(); }},
    };
    // Each change is made to a fresh copy of the recording, so a refusal comes from that change
    // alone.
    for (const auto& c : refused) {
        json changed = rec;
        c.change(changed["data"]["input"]);
        const fs::path path = ReplayFile::save(changed["meta"], changed["data"], dir, "unchecked");
        test::MatchRig rig(json::object(), test::script_arena());
        LogCapture capture;
        EXPECT_FALSE(ResimProbe::start(ResimRequest{path.string(), "", false}, rig.reg)) << c.why;
        EXPECT_TRUE(capture.contains("holds no checks to compare with")) << c.why;
        fs::remove(path);
    }
    // Checks only for ticks the log never reaches.
    json late = rec;
    // A check due at tick 600 moves to 1000600, far past a log of about 1300 ticks. The list is
    // not empty, so start accepts the file and the failure comes only at the end.
    for (json& h : late["data"]["input"]["hashes"]) h[0] = h[0].get<int64_t>() + 1000000;
    const fs::path path = ReplayFile::save(late["meta"], late["data"], dir, "late");
    const ProbeRun run = probe(ResimRequest{path.string(), "", false});
    EXPECT_TRUE(run.quit);
    EXPECT_EQ(run.code, 1);
    fs::remove_all(dir);
}

// A small file may declare a huge opening picture: it is refused by its
// header, before any of it is decoded.
TEST(ResimProbe, AnOversizedTerrainPictureIsRefusedBeforeDecoding) {
    const fs::path dir = temp_dir("picture");
    const fs::path file = record_match(dir);
    ASSERT_FALSE(file.empty());
    json rec = ReplayFile::read(file);
    // Within the decoder's general bounds, past the arena's: 16384 x 4096.
    rec["data"]["snapshot"]["terrain"] = json::binary(test::png_header_only(16384, 4096));
    const fs::path path = ReplayFile::save(rec["meta"], rec["data"], dir, "picture");
    // Read after the recording and saving, so that their memory is already in the peak and not
    // counted against the replay.
    const long before = peak_rss_kib();
    LogCapture capture;
    // The result is not used: start accepts the file, and the picture is refused later, when the
    // match opens.
    probe(ResimRequest{path.string(), "", false});
    EXPECT_TRUE(capture.contains("terrain picture: picture of 16384x4096 refused")) << "refused by its header";
    // 16384 x 4096 is 67108864 pixels, 256 MiB at four bytes each, so decoding would go well past
    // the 64 MiB allowed here.
    EXPECT_LT(peak_rss_kib() - before, 64 * 1024) << "no memory for its pixels";
    fs::remove_all(dir);
}

TEST(ResimProbe, TheRequestFromArgumentsOrTheOnceReadFile) {
    // The flags may come in any order, and the trace name is kept as written, with its %p not yet
    // replaced.
    std::optional<ResimRequest> r =
        ResimProbe::from_args({"--qel-trace", "t_%p.txt", "--qel-resim", "a.qelreplay", "--qel-trace-exact"});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->replay, "a.qelreplay");
    EXPECT_EQ(r->trace, "t_%p.txt");
    EXPECT_TRUE(r->exact);
    EXPECT_FALSE(ResimProbe::from_args({"--qel-trace", "x"}));
    EXPECT_FALSE(ResimProbe::from_args({"--qel-resim"})) << "no file after it";
    const fs::path dir = temp_dir("file");
    // The file holds one argument per line; the second case shows that spaces and carriage returns
    // around them are dropped.
    const struct {
        std::string text;
        bool ok;
    } cases[] = {{"--qel-resim\nb.qelreplay\n--qel-trace-exact\n", true},
                 {"  --qel-resim\r\n  c.qelreplay  \r\n", true},
                 {"--qel-trace\nx\n", false},
                 {std::string(5000, 'x'), false},
                 {"", false}};
    for (const auto& c : cases) {
        std::ofstream(dir / ResimProbe::FILE_NAME) << c.text;
        EXPECT_EQ(ResimProbe::from_file(dir).has_value(), c.ok) << c.text.substr(0, 30);
        // The file goes even when its text is refused, so a bad request is not met again at the
        // next start.
        EXPECT_FALSE(fs::exists(dir / ResimProbe::FILE_NAME)) << "deleted once read";
    }
    EXPECT_FALSE(ResimProbe::from_file(dir)) << "no file";
    test::MatchRig rig(json::object());
    EXPECT_FALSE(ResimProbe::start(ResimRequest{(dir / "missing.qelreplay").string(), "", false}, rig.reg));
    fs::remove_all(dir);
}

TEST(InputReplayFile, ReplaysOnTheOpeningLandTheFileKeeps) {
    const fs::path dir = temp_dir("land");
    const fs::path file = record_match(dir);
    ASSERT_FALSE(file.empty());
    // Opened where another land would be built: the file's own picture is the arena.
    test::MatchRig rig(json::object(), test::flat_land(960, 480, 300), [](Game& g) {
        change_ports(
            g, [&](MatchPorts& p) { p.replay_reader = [](const std::string& p) { return ReplayFile::read(p); }; });
        change_ports(g, [&](MatchPorts& p) { p.reload_screen = []() {}; });
    });
    rig.reg.set_meta(MapRegistry::REPLAY_PATH, file.string());
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.game->log_replay().active());
    ASSERT_NE(rig.game->pixel_terrain(), nullptr);
    // The rig was given land 960 wide, so a width of 1280 can only come from the file.
    EXPECT_EQ(rig.game->pixel_terrain()->width, 1280) << "the recorded arena's size";
    // A reload also ends the loop, since it would mean the replay gave up on its input log; the
    // checks below tell the two endings apart.
    for (int i = 0; i < 4000 && !rig.game->log_replay().ended() && rig.game->screen_reloads() == 0; ++i) rig.tick();
    EXPECT_TRUE(rig.game->log_replay().ended());
    EXPECT_FALSE(rig.game->play_log().desynced());
    EXPECT_EQ(rig.game->screen_reloads(), 0);
    fs::remove_all(dir);
}

TEST(ResimBar, StepsSeeksPausesAndSpeeds) {
    const fs::path dir = temp_dir("bar");
    const fs::path file = record_match(dir);
    json rec = ReplayFile::read(file);
    json input = rec["data"]["input"];
    // Handed over as bare input, without a file around it, the log needs the opening land copied
    // in from the snapshot.
    input["terrain"] = rec["data"]["snapshot"]["terrain"];
    test::MatchRig rig(json::object(), test::script_arena());
    rig.reg.set_meta(MapRegistry::INPUT_REPLAY, input);
    ASSERT_TRUE(rig.start());
    auto* bar = rig.game->make_child<ResimBar>();
    bar->bind(*rig.game);
    rig.tick(100);
    bar->toggle_pause();
    const int64_t at = rig.game->state().sim_frame;
    rig.tick(30);
    EXPECT_EQ(rig.game->state().sim_frame, at) << "paused";
    EXPECT_NE(bar->label().find("paused"), std::string::npos);
    bar->toggle_pause();
    bar->cycle_speed();
    EXPECT_EQ(rig.game->log_replay().speed(), 2);
    // Four presses in all go 1, 2, 4, 8 and back to 1.
    for (int i = 0; i < 3; ++i) bar->cycle_speed();
    EXPECT_EQ(rig.game->log_replay().speed(), 1) << "round again";
    // The keys step along the speeds and hold at either end.
    const struct {
        // 3 is not one of the speeds; it behaves as 4 does, going up to 8 and down to 2.
        int from, direction, to;
    } keys[] = {{1, 1, 2}, {2, 1, 4}, {8, 1, 8}, {4, -1, 2}, {1, -1, 1}, {3, 1, 8}, {3, -1, 2}};
    for (const auto& k : keys) {
        rig.game->log_replay().set_speed(k.from);
        bar->change_speed(k.direction);
        EXPECT_EQ(rig.game->log_replay().speed(), k.to) << k.from << " " << k.direction;
    }
    rig.game->log_replay().set_speed(1);
    bar->step(1);
    // No tick runs between the step and this check, so sim_frame is still the frame the step
    // counted from.
    EXPECT_EQ(rig.game->log_replay().fast_forward_target(), rig.game->state().sim_frame + ResimBar::STEP_TICKS);
    bar->seek_fraction(1.0);
    EXPECT_EQ(rig.game->log_replay().fast_forward_target(),
              static_cast<int64_t>(rig.game->log_replay().samples().size()));
    EXPECT_GT(bar->position(), 0.0);
    fs::remove_all(dir);
}

}  // namespace qel
