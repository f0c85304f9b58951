#include <gtest/gtest.h>

#include "app/NullPorts.h"
#include "match/MatchRig.h"
#include "units/Familiars.h"
#include "match/WatchedViews.h"

namespace qel {

using nlohmann::json;
using test::MatchRig;

namespace {

// Replay files and the menu as the later subsystems will answer them.
class FileServices : public NullMatchServices {
public:
    // Left empty, it stands for a file that cannot be read: read() then answers with an empty
    // record.
    std::optional<json> file;
    std::vector<std::string> reads;
    std::vector<std::pair<std::string, std::string>> menu;
    int picture_players = 0, resim_bars = 0, flame_forms = 0;
    std::optional<MapEventSettings> events;
    // The replay file's record as the reader gives it.
    json read(const std::string& path) {
        reads.push_back(path);
        return file ? json{{"meta", json::object()}, {"data", *file}} : json::object();
    }
    void leave_to_menu(Game&, const std::string& tab, const std::string& toast) override {
        menu.emplace_back(tab, toast);
    }
    void apply_flame_forms(Game&) override { ++flame_forms; }
    void create_map_events(Game&, const MapEventSettings& s) override { events = s; }
};

// A recorded match of `ticks` ticks: its input replay record.
json recorded(int ticks) {
    // Uses EXPECT rather than ASSERT below, since this function returns a value and ASSERT would
    // need a void one.
    MatchRig live(json{{"sim_seed", 4}});
    EXPECT_TRUE(live.start());
    live.tick(ticks);
    return live.game->recording().input_record();
}

// The rig is the last member on purpose. Its setup callback uses svc and the counters through
// this, so they must be built before it and outlive it.
struct FileRig {
    std::shared_ptr<FileServices> svc = std::make_shared<FileServices>();
    int reloads = 0;
    int quits = 0;
    MatchRig rig;
    explicit FileRig(json settings = json::object())
        : rig(std::move(settings), test::flat_land(960, 480, 400), [this](Game& g) {
              change_ports(g, [&](MatchPorts& p) {
                  p.services = svc;
                  p.replay_reader = [this](const std::string& path) { return svc->read(path); };
              });
              auto views = std::make_shared<test::WatchedViews>();
              views->picture_replay = [this](Game&, const json&) { ++svc->picture_players; };
              views->log_replay = [this](Game&) { ++svc->resim_bars; };
              change_ports(g, [&](MatchPorts& p) {
                  p.views = views;
                  // A reload is only counted. The old match keeps running, and the registry stays
                  // as a new screen would find it.
                  p.reload_screen = [this]() { ++reloads; };
                  p.quit_program = [this](int) { ++quits; };
              });
          }) {}
};

}  // namespace

// With both an input log and a snapshot in the file, the input log wins and the match is simulated
// again. The path is taken out of the registry at start-up, so a later match does not replay it.
TEST(GameReplayFile, AFileWithAnInputLogIsResimulated) {
    FileRig f;
    f.svc->file = json{{"input", recorded(70)}, {"snapshot", json::object()}};
    f.rig.reg.set_meta(MapRegistry::REPLAY_PATH, "replays/a.qrep");
    ASSERT_TRUE(f.rig.start());
    EXPECT_TRUE(f.rig.game->log_replay().active());
    EXPECT_FALSE(f.rig.game->replaying());
    EXPECT_EQ(f.rig.game->log_replay().path(), "replays/a.qrep");
    EXPECT_FALSE(f.rig.reg.has_meta(MapRegistry::REPLAY_PATH));
    EXPECT_EQ(f.svc->resim_bars, 1);
    // Ten ticks more than were recorded, so the replay has to notice its own end.
    f.rig.tick(80);
    EXPECT_TRUE(f.rig.game->log_replay().ended());
    EXPECT_FALSE(f.rig.game->play_log().desynced());
    EXPECT_EQ(f.rig.game->hud().phase_label(), "END OF REPLAY");
}

// The flag makes start-up pass over the input log, although the file has one, and use the
// snapshot, whose turn time of 45 becomes the match's limit.
TEST(GameReplayFile, ForcedStateShowsTheSameFileAsAPictureReplay) {
    FileRig f;
    f.svc->file = json{{"input", recorded(10)}, {"snapshot", json{{"turn_time", 45}}}};
    f.rig.reg.set_meta(MapRegistry::REPLAY_PATH, "replays/a.qrep");
    f.rig.reg.set_meta(MapRegistry::REPLAY_FORCE_STATE, true);
    ASSERT_TRUE(f.rig.start());
    EXPECT_TRUE(f.rig.game->replaying());
    EXPECT_FALSE(f.rig.game->log_replay().active());
    EXPECT_FALSE(f.rig.reg.has_meta(MapRegistry::REPLAY_PATH));
    // Both entries are used up together. A flag left behind would turn the next replay into a
    // picture replay too.
    EXPECT_FALSE(f.rig.reg.has_meta(MapRegistry::REPLAY_FORCE_STATE));
    EXPECT_EQ(f.rig.game->turn_time_limit(), 45.0);
    EXPECT_EQ(f.svc->picture_players, 1);
    // No tick runs in a picture replay, and no first turn opened.
    f.rig.tick(10);
    EXPECT_EQ(f.rig.game->sim_frame(), 0);
    EXPECT_LT(f.rig.game->startup_step(), 32);
}

TEST(GameReplayFile, AnUnreadableFileGoesBackToTheReplaysTab) {
    FileRig f;
    f.rig.reg.set_meta(MapRegistry::REPLAY_PATH, "replays/missing.qrep");
    // start() is not used because this start-up is meant to fail. The driver runs until the
    // failure shows, for at most 50 steps.
    f.rig.enter();
    f.rig.driver.run_until([&]() { return f.rig.game->startup_failed(); }, 50);
    EXPECT_TRUE(f.rig.game->startup_failed());
    EXPECT_FALSE(f.rig.game->game_started());
    ASSERT_EQ(f.svc->menu.size(), 1u);
    EXPECT_EQ(f.svc->menu[0], (std::pair<std::string, std::string>{"Replays", "That replay could not be read."}));
}

TEST(GameReplayFile, ADifferenceFallsBackToThePictureRecordingOnce) {
    FileRig f;
    json rec = recorded(130);
    // Only the recorded check value is off by one, while the inputs stay as they were. The match
    // therefore plays as recorded and differs at that comparison alone.
    rec["light"][1] = rec["light"][1].get<int64_t>() + 1;
    f.svc->file = json{{"input", rec}};
    f.rig.reg.set_meta(MapRegistry::REPLAY_PATH, "replays/a.qrep");
    ASSERT_TRUE(f.rig.start());
    // No difference is known after 59 ticks. The altered entry is compared within the next two.
    f.rig.tick(59);
    EXPECT_EQ(f.reloads, 0);
    f.rig.tick(2);
    EXPECT_TRUE(f.rig.game->play_log().desynced());
    EXPECT_EQ(f.reloads, 1);
    // The path goes back into the registry with the forced state and a place to seek to, so the
    // reloaded screen shows the same file as a picture replay from there.
    EXPECT_EQ(f.rig.reg.get_meta(MapRegistry::REPLAY_PATH), "replays/a.qrep");
    EXPECT_EQ(f.rig.reg.get_meta(MapRegistry::REPLAY_FORCE_STATE), true);
    EXPECT_EQ(f.rig.reg.get_meta(MapRegistry::REPLAY_SEEK_SECONDS), 1.0);
    // The match runs on past the difference, and this must not ask for a second reload.
    f.rig.tick(60);
    EXPECT_EQ(f.reloads, 1);
    EXPECT_EQ(f.quits, 0);
}

// As a probe, the replay notes the same altered value but plays on. It asks to quit only when the
// record of 130 ticks has run out, between tick 129 and tick 131.
TEST(GameResimProbe, RunsPastADifferenceToTheEndThenQuits) {
    FileRig f;
    json rec = recorded(130);
    rec["light"][1] = rec["light"][1].get<int64_t>() + 1;
    f.svc->file = json{{"input", rec}};
    f.rig.reg.set_meta(MapRegistry::REPLAY_PATH, "replays/a.qrep");
    f.rig.reg.set_meta(MapRegistry::RESIM_PROBE, true);
    ASSERT_TRUE(f.rig.start());
    EXPECT_TRUE(f.rig.game->log_replay().probe());
    EXPECT_EQ(f.rig.game->log_replay().rate(), 8.0);
    f.rig.tick(129);
    EXPECT_TRUE(f.rig.game->play_log().desynced());
    EXPECT_EQ(f.quits, 0);
    EXPECT_EQ(f.reloads, 0);
    f.rig.tick(2);
    EXPECT_EQ(f.quits, 1);
    EXPECT_TRUE(f.rig.game->log_replay().quit_requested());
    // The fallback of a probe stops it at the first differing turn state.
    f.rig.game->log_replay().fall_back();
    // In a probe the fallback quits where an ordinary replay would reload, so this count rises
    // while the reloads stay at 0.
    EXPECT_EQ(f.quits, 2);
    EXPECT_EQ(f.reloads, 0);
}

// Forward and backward seeks work differently. From tick 50, frame 70 is reached by running faster
// in the same match, but an earlier frame needs a new start.
TEST(GameReplaySeek, BackwardPutsTheRecordBackAndStartUpFastForwards) {
    json rec = recorded(100);
    FileRig f;
    f.rig.reg.set_meta(MapRegistry::INPUT_REPLAY, rec);
    ASSERT_TRUE(f.rig.start());
    f.rig.tick(50);
    f.rig.game->log_replay().seek(70);
    EXPECT_EQ(f.rig.game->log_replay().fast_forward_target(), 70);
    EXPECT_EQ(f.reloads, 0);
    // A target before the start is raised to frame 0. The record was used up at start-up, so it
    // must be put back for the reloaded screen to find.
    f.rig.game->log_replay().seek(-5);
    EXPECT_EQ(f.reloads, 1);
    EXPECT_EQ(f.rig.reg.get_meta(MapRegistry::REPLAY_SEEK_FRAME), 0);
    ASSERT_TRUE(f.rig.reg.has_meta(MapRegistry::INPUT_REPLAY));

    // Plays the part of the reloaded screen: same record, with a frame to seek to. The seek entry
    // is used up, or each later start would jump as well.
    FileRig again;
    again.rig.reg.set_meta(MapRegistry::INPUT_REPLAY, rec);
    again.rig.reg.set_meta(MapRegistry::REPLAY_SEEK_FRAME, 30);
    ASSERT_TRUE(again.rig.start());
    EXPECT_EQ(again.rig.game->log_replay().fast_forward_target(), 30);
    EXPECT_FALSE(again.rig.reg.has_meta(MapRegistry::REPLAY_SEEK_FRAME));
}

TEST(GameStartupMapEvents, SettingsSwitchesReachTheMapEvents) {
    struct Case {
        bool with_settings;
        json settings;
        MapEventSettings want;
    };
    // Covers valid values, values of the wrong kind, and no settings at all. "yes" is no boolean
    // and "x" no number, so both take their defaults, true and -1, as if they were missing.
    const std::vector<Case> cases = {
        {true, json{{"map_events", false}, {"zombie_monkeys", true}, {"arma_from", 12}}, {false, true, 12}},
        {true, json{{"map_events", "yes"}, {"arma_from", "x"}}, {true, false, -1}},
        {false, json::object(), {true, false, -1}},
    };
    for (const Case& c : cases) {
        FileRig f(c.settings);
        // Removed after the rig is built and before it starts, so start-up finds no settings entry
        // at all rather than an empty one.
        if (!c.with_settings) f.rig.reg.remove_meta(MapRegistry::GAME_SETTINGS);
        ASSERT_TRUE(f.rig.start());
        ASSERT_TRUE(f.svc->events.has_value());
        EXPECT_EQ(f.svc->events->enabled, c.want.enabled) << c.settings.dump();
        EXPECT_EQ(f.svc->events->zombie_monkeys, c.want.zombie_monkeys) << c.settings.dump();
        EXPECT_EQ(f.svc->events->start_from, c.want.start_from) << c.settings.dump();
    }
}

TEST(GameForms, TheFirstTurnFreezesStaffFlagsAndCallsTheFlameFormsOnce) {
    FileRig f;
    ASSERT_TRUE(f.rig.start());
    EXPECT_EQ(f.svc->flame_forms, 1);
    EXPECT_EQ(f.rig.game->state().staff_flags.size(), 2u);
    // Opening another turn must not apply the flame forms again.
    f.rig.game->turns().open();
    EXPECT_EQ(f.svc->flame_forms, 1);
}

TEST(GameForms, TheBackdropTintIsAddedOnce) {
    FileRig f;
    ASSERT_TRUE(f.rig.start());
    // A call that finds no layer must not count as done, or the tint would be missing once the
    // layer exists.
    f.rig.game->forms().tint_backdrop_arcane();  // no layer: nothing
    Node* layer = f.rig.game->make_child<Node>("BackgroundLayer");
    f.rig.game->forms().tint_backdrop_arcane();
    f.rig.game->forms().tint_backdrop_arcane();
    EXPECT_EQ(layer->children().size(), 1u);
    EXPECT_NE(layer->find_child("ArcaneTint"), nullptr);
}

TEST(GameSpellBar, BelowTheFloorOnlyTheGateAndNothingWhileEntangled) {
    FileRig f;
    ASSERT_TRUE(f.rig.start());
    Game& g = *f.rig.game;
    Player* p = g.player(0);
    ASSERT_TRUE(p && p->mover && g.water());
    // Y grows downwards, so adding 10 puts the player below the water's floor.
    p->position.y = static_cast<float>(g.water()->floor_y_position + 10.0);
    const SpellList gate_only = g.spell_bars().spells_for_player(0);
    // Either an empty list or the gate alone is accepted, since the size check and the loop both
    // hold for no spells.
    EXPECT_LE(gate_only.size(), 1u);
    for (const SpellPtr& s : gate_only) EXPECT_EQ(s->spell_id, WaterRules::GATE_SPELL_ID);
    // Being entangled outranks the position: even the gate is gone.
    p->set_tag("entangled", true);
    EXPECT_TRUE(g.spell_bars().spells_for_player(0).empty());
}

}  // namespace qel
