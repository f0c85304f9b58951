/*
 * Records a lockstep match on both peers, then feeds each saved file to a fresh single rig with no
 * connection. The tick count and full state hash taken from the live game before saving are what
 * the replay must reach.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "net/LockstepRig.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"

namespace qel {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(LockstepReplay, EveryPeerRecordsAFileThatReplaysToTheSameState) {
    // The process id keeps parallel runs out of each other's folder, and clearing it first removes
    // leftovers from an earlier run with the same id.
    const fs::path dir = fs::temp_directory_path() / ("qel_lockstep_replay_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    test::LockstepRig net(2);
    std::vector<std::shared_ptr<ReplayRecorder>> recorders;
    net.make_matches(json{{"players", 2}, {"sim_seed", 77}, {"turn_time", 3.0}}, [&](Game& g) {
        change_ports(g, [&](MatchPorts& p) {
            p.make_recorder = [&, k = recorders.size()](Game&) {
                auto r = std::make_shared<ReplayRecorder>(RecordedShots::none());
                r->folder = dir / std::to_string(k);
                recorders.push_back(r);
                return r;
            };
        });
    });
    net.frame(1200);
    ASSERT_EQ(recorders.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        Game& g = net.game(k);
        const int64_t ticks = g.state().sim_frame;
        const int64_t state = g.full_state_hash();
        ASSERT_TRUE(recorders[k]->save());
        EXPECT_GT(recorders[k]->frame_count(), 500u);
        const json file = ReplayFile::read(recorders[k]->saved_path);
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(file["meta"]["online"].get<bool>());
        json input = file["data"]["input"];
        input["terrain"] = file["data"]["snapshot"]["terrain"];
        // Unpacked, the run-length log must hold one entry per simulated tick.
        ASSERT_EQ(static_cast<int64_t>(InputLog::_unrle(input["log"]).size()), ticks);
        ASSERT_FALSE(input["hashes"].empty());
        test::MatchRig again(json::object(), test::script_arena());
        again.reg.set_meta(MapRegistry::INPUT_REPLAY, input);
        ASSERT_TRUE(again.start());
        // Ten ticks more than were recorded: after 1100 recorded ticks the rig is ticked 1110
        // times, yet sim_frame must still read 1100, so the replay has to stop at its end.
        again.tick(static_cast<int>(ticks) + 10);
        EXPECT_TRUE(again.game->log_replay().ended());
        EXPECT_FALSE(again.game->play_log().desynced()) << k;
        EXPECT_EQ(again.game->state().sim_frame, ticks);
        EXPECT_EQ(again.game->full_state_hash(), state) << "peer " << k;
    }
    fs::remove_all(dir);
}

}  // namespace qel
