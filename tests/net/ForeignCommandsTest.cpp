#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/LockstepRig.h"
#include "platform/log/Log.h"

namespace qel {

using nlohmann::json;

namespace {

// How many captured lines hold `part`.
int count_of(const LogCapture& log, const std::string& part) {
    int n = 0;
    for (const LogCapture::Line& l : log.lines())
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}

struct ForeignCase {
    const char* what;
    json command;
    // Whether the host's seat 0 stands and seat 1 resigned once the batch played.
    bool seat0_stands;
    bool seat1_resigned;
    int refusals;
};

}  // namespace

// A peer's batch speaks for the seat that peer drives; a modified client that
// writes commands for another seat into it is refused by every receiver.
TEST(ForeignCommands, ABatchActsOnlyForTheSeatItsPeerPlays) {
    const ForeignCase cases[] = {
        {"resigns the host's seat", json::array({"resign", json::array({0})}), true, false, 1},
        {"forfeits the host's seat", json::array({"forfeit", json::array({0})}), true, false, 1},
        {"gives a command no peer may give", json::array({"teleport", json::array({0, 5, 5})}), true, false, 1},
        {"resigns its own seat", json::array({"resign", json::array({1})}), true, true, 0},
    };
    for (const ForeignCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::LockstepRig net(2);
        net.assembled = true;
        ASSERT_TRUE(net.rosters_whole());
        net.make_matches(json{{"players", 2}, {"sim_seed", 77}, {"turn_time", 0.0}});
        Game& host = net.game(0);
        // The host's seat hands its turn over at once; the other seat stands still.
        bool skipped = false;
        change_ports(host, [&](MatchPorts& p) {
            p.local_sample = [&skipped](Game& g) {
                if (skipped || g.turn_phase() != TurnPhase::MOVE) return test::idle_sample();
                skipped = true;
                return test::with_command("skip");
            };
        });
        change_ports(net.game(1), [&](MatchPorts& p) { p.local_sample = [](Game&) { return test::idle_sample(); }; });
        for (int i = 0; i < 3000 && !(host.current_player_index() == 1 && host.turn_phase() == TurnPhase::MOVE); ++i)
            net.frame();
        ASSERT_EQ(host.current_player_index(), 1);
        ASSERT_EQ(host.turn_phase(), TurnPhase::MOVE);
        // The forged ticks lie ahead of what the honest game has sent.
        const int64_t from = host._sim_frame + 40;
        json sample = test::idle_sample();
        sample[5].push_back(c.command);
        LogCapture log;
        net.links[1]->calls().call(
            1, "net_runs",
            json::array({from, json::array({json::array({1, sample}), json::array({5, test::idle_sample()})}), 0}));
        for (int i = 0; i < 200 && host._sim_frame <= from + 2; ++i) net.frame();
        ASSERT_GT(host._sim_frame, from + 2) << "the host played the forged tick";
        EXPECT_EQ(!host.player_dead(0) && !host.resigned[0] && host.player(0)->hp > 0, c.seat0_stands);
        EXPECT_EQ(static_cast<bool>(host.resigned[1]), c.seat1_resigned);
        EXPECT_EQ(count_of(log, "A player's batch carried a command it may not give"), c.refusals);
    }
}

}  // namespace qel
