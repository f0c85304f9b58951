/*
 * Records a scripted match in which two circles of land are destroyed, then replays its saved file
 * in a second rig and compares land hashes and a player position with values noted while
 * recording. The second rig's ports supply the file reader and the views, whose picture_replay
 * callback creates the ReplayPlayer. The path and the force-state flag go into the registry before
 * start, since the callback has to have run by the time start returns.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/PixelTerrain.h"
#include "match/MatchRig.h"
#include "match/RecordedScriptMatch.h"
#include "match/MatchScript.h"
#include "platform/det/DetHasher.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "match/WatchedViews.h"

namespace qel {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(ReplayPlayer, ShowsTheRecordedPictureAndSeeksBothWays) {
    const fs::path dir = fs::temp_directory_path() / ("qel_picture_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Outlives the block below, so the saved path can still be read once the recording match is
    // gone.
    std::shared_ptr<ReplayRecorder> rec;
    int64_t start_land = 0, end_land = 0;
    Vec2 seat0_at_10s{};
    {
        test::RecordedScriptMatch m(dir, 21);
        test::MatchRig& rig = m.rig;
        ASSERT_TRUE(rig.start());
        start_land = rig.game->land_hash();
        rig.tick(300);
        rig.game->arena_edges().destroy_terrain_circle({400.0, 340.0}, 30.0);
        rig.tick(300);
        seat0_at_10s = rig.game->player(0)->position;
        rig.game->arena_edges().destroy_terrain_circle({900.0, 340.0}, 25.0);
        rig.tick(60);
        end_land = rig.game->land_hash();
        // Were the hashes equal, the seek checks further down would prove nothing.
        ASSERT_NE(start_land, end_land);
        ASSERT_TRUE(m.rec && m.rec->save());
        rec = m.rec;
    }
    const json file = ReplayFile::read(rec->saved_path);
    ASSERT_FALSE(file["data"]["tiles"].empty());
    ReplayPlayer* player = nullptr;
    // Declared before the rig, so it still exists while the rig and its player are torn down.
    Node shots("Shots");
    test::MatchRig rig(json::object(), test::script_arena(), [&](Game& g) {
        change_ports(
            g, [&](MatchPorts& p) { p.replay_reader = [](const std::string& p) { return ReplayFile::read(p); }; });
        auto views = std::make_shared<test::WatchedViews>();
        views->picture_replay = [&](Game& game, const json& data) {
            player = game.make_child<ReplayPlayer>();
            player->begin(game, data, shots);
        };
        change_ports(g, [&](MatchPorts& p) { p.views = views; });
    });
    rig.reg.set_meta(MapRegistry::REPLAY_PATH, rec->saved_path.string());
    // The picture, not the input log.
    rig.reg.set_meta(MapRegistry::REPLAY_FORCE_STATE, true);
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.game->replaying());
    ASSERT_TRUE(player);
    EXPECT_EQ(rig.game->local_seat(), -1);
    EXPECT_EQ(rig.game->land_hash(), start_land) << "the opening land";
    // The frame recorded 600 ticks (ten seconds) in: the wendrel stands where it stood.
    player->_seek_to(600.0 / 60.0);
    // One frame covers two ticks: 600 ticks at 60 a second are 10 seconds, which at 30 frames a
    // second is frame 300.
    EXPECT_EQ(player->frame, 300);
    EXPECT_NEAR(rig.game->player(0)->position.x, seat0_at_10s.x, 1.0);
    EXPECT_NEAR(rig.game->player(0)->position.y, seat0_at_10s.y, 1.0);
    EXPECT_GE(player->current_seat, 0);
    player->_seek_to(player->duration());
    EXPECT_EQ(rig.game->land_hash(), end_land) << "every changed tile written";
    player->_seek_to(0.0);
    EXPECT_EQ(rig.game->land_hash(), start_land) << "back to the opening land";
    // Playing runs the picture clock; a pause stops it.
    player->paused = false;
    rig.tick(60);
    // Sixty ticks are about 30 frames from frame 0, so a bound of 20 leaves some slack.
    EXPECT_GT(player->frame, 20);
    player->toggle_pause();
    const int at = player->frame;
    rig.tick(30);
    EXPECT_EQ(player->frame, at);
    fs::remove_all(dir);
}

}  // namespace qel
