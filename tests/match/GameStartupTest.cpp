/*
 * Starts whole matches through MatchRig and checks what start-up settles: seats, seed, teams,
 * water and the land hash, then the agreement of a joiner with its host on one land, the seating
 * of an online roster, and the playback of a recorded input log. The network is played by two
 * scripted NullConnection subclasses, one answering as a joiner and one as the host; each reaches
 * the match through its ports, set by the callback handed to the rig. Joiner tests change the
 * connection before or between frames and read its counters afterwards, so the order of those
 * steps is part of each case.
 */
#include <gtest/gtest.h>

#include "app/NullPorts.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "core/PixelTerrain.h"
#include "match/MatchRig.h"
#include "platform/det/DetHasher.h"
#include "platform/image/PngCodec.h"

namespace qel {

using nlohmann::json;
using test::MatchRig;

TEST(GameStartup, SeatsAndSeedFromTheSettings) {
    // Seats are brought into 2 to 6: 9 gives 6, 1 gives 2, and rows without "players" also get 2.
    // A "seed" of -1 yields to "sim_seed" (42), while 12.0 is taken as the integer 12 although it
    // is stored as a floating-point number.
    const struct {
        json settings;
        int seats;
        int64_t seed;
    } cases[] = {
        {json{{"players", 9}, {"sim_seed", 3}}, 6, 3},
        {json{{"players", 1}, {"sim_seed", 3}}, 2, 3},
        {json{{"seed", -1}, {"sim_seed", 42}}, 2, 42},
        {json{{"seed", 12.0}}, 2, 12},
    };
    for (const auto& c : cases) {
        MatchRig rig(c.settings);
        ASSERT_TRUE(rig.start()) << c.settings;
        EXPECT_EQ(rig.game->seat_count(), c.seats) << c.settings;
        EXPECT_EQ(rig.game->setup().sim_seed, c.seed) << c.settings;
        EXPECT_EQ(rig.game->startup_step(), 37);
        // A started match stands in FIRE, not MOVE: the opening has to run out before the first
        // seat gets control.
        EXPECT_EQ(rig.game->turn_phase(), TurnPhase::FIRE);
    }
}

TEST(GameStartup, WithoutSettingsTwoSeatsAThirtySecondClockAndRoundLimitSixty) {
    // json() is null rather than an empty object, so start-up has to cope with settings that have
    // no keys to look up at all.
    MatchRig rig{json()};
    ASSERT_TRUE(rig.start());
    EXPECT_EQ(rig.game->seat_count(), 2);
    EXPECT_EQ(rig.game->turn_time_limit(), 30.0);
    EXPECT_EQ(rig.game->setup().round_limit, 60);
}

TEST(GameStartup, OneSidedTeamsPlayFreeForAllAndKeepTheirSides) {
    // Both seats are on side 0, which leaves nobody to play against as a team. Team mode is
    // therefore switched off, but the sides stay in the settings as they were given.
    MatchRig rig(json{{"teams", true}, {"players", 2}, {"seat_sides", {0, 0}}});
    ASSERT_TRUE(rig.start());
    EXPECT_FALSE(rig.game->state().team_mode);
    EXPECT_EQ(rig.game->game_settings()["seat_sides"], (json{0, 0}));
    EXPECT_NE(rig.game->player(1)->player_color, (Color{0.0f, 0.0f, 1.0f}));
}

TEST(GameStartup, TeamsWithoutSidesAlternateAndAreWrittenBack) {
    MatchRig rig(json{{"teams", true}, {"players", 4}});
    ASSERT_TRUE(rig.start());
    EXPECT_TRUE(rig.game->state().team_mode);
    // Without "seat_sides" the side is the seat number modulo 2, and the result is stored in the
    // settings too, so both places agree.
    EXPECT_EQ(rig.game->state().player_teams, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(rig.game->game_settings()["seat_sides"], (json{0, 1, 0, 1}));
    EXPECT_EQ(rig.game->player(2)->player_color, (Color{1.0f, 136 / 255.0f, 0.0f}));
}

TEST(GameStartup, PasswordNeverReachesTheMatchCopy) {
    MatchRig rig(json{{"password", "secret"}, {"players", 2}});
    ASSERT_TRUE(rig.start());
    EXPECT_FALSE(rig.game->game_settings().contains("password"));
    // The input record carries settings of its own, so the key has to be gone there as well as
    // from the match copy.
    EXPECT_FALSE(rig.game->recording().input_record()["settings"].contains("password"));
}

TEST(GameStartup, WaterFollowsTheArenaInTiles) {
    const struct {
        // The floor is the arena height in pixels and the surface lies one 32-pixel tile above it:
        // 30 * 32 = 960 gives 928, and 480 gives 448. The width has no part in either.
        int w, h;
        double floor, surface;
    } cases[] = {{60 * 32, 30 * 32, 960.0, 928.0}, {3840, 480, 480.0, 448.0}};
    for (const auto& c : cases) {
        MatchRig rig(json{{"sim_seed", 1}}, test::flat_land(c.w, c.h, c.h - 100));
        ASSERT_TRUE(rig.start());
        EXPECT_EQ(rig.game->water()->floor_y_position, c.floor);
        EXPECT_EQ(rig.game->water()->water_y_position, c.surface);
        EXPECT_EQ(rig.game->setup().water_rise_per_round, 0);
    }
}

TEST(GameStartup, LandHashIsTheHashOfTheRawPicture) {
    auto land = test::flat_land(320, 160, 100);
    MatchRig rig(json{{"sim_seed", 1}}, land);
    ASSERT_TRUE(rig.start());
    // The hash covers the decoded pixel bytes, not an encoded PNG, so two machines can compare
    // lands without encoding them alike. Right after start-up nothing has changed the land, hence
    // the initial hash equals the current one.
    EXPECT_EQ(rig.game->land_hash(), DetHasher::hash_bytes(land->bytes()));
    EXPECT_EQ(rig.game->initial_land_hash(), rig.game->land_hash());
}

// A joining peer's view of the game connection, scripted by the test.
class FakeConnection : public NullConnection {
public:
    bool is_open = true;
    // Empty means the host has not announced its hash yet, which the match must tell apart from a
    // hash that differs.
    std::optional<int64_t> hash;
    std::optional<std::vector<uint8_t>> png;
    // Written by the match and read back by it through the connection, so the wish for the picture
    // does not depend on one Game object staying alive.
    bool force = false;
    int readies = 0, png_requests = 0;
    bool open() const override { return is_open; }
    bool is_server() const override { return false; }
    std::optional<int64_t> host_land_hash() const override { return hash; }
    std::optional<std::vector<uint8_t>> pending_terrain_png() const override { return png; }
    void request_terrain_png() override { ++png_requests; }
    void net_ready() override { ++readies; }
    bool force_land_png() const override { return force; }
    void set_force_land_png(bool on) override { force = on; }
};

// The connection is a member beside the rig so that a test can change it while the match runs. The
// callback captures `this`, so a JoinRig has to stay where it was built.
struct JoinRig {
    std::shared_ptr<FakeConnection> conn = std::make_shared<FakeConnection>();
    std::unique_ptr<MatchRig> rig;
    JoinRig(json settings, std::shared_ptr<Image> land) {
        rig = std::make_unique<MatchRig>(std::move(settings), std::move(land), [this](Game& g) {
            change_ports(g, [&](MatchPorts& p) { p.connection = conn; });
        });
    }
    // Runs frames (each 1/60 s on the test's wall clock) while `each` may
    // change the connection.
    void run(int frames, const std::function<void(int)>& each = {}) {
        // A test may call run() more than once on the same rig, as the one with the late hash
        // does, so this is also reached with the match already under way.
        rig->enter();
        for (int i = 0; i < frames; ++i) {
            // The hook comes before the tick of its frame: what it sets for frame 0 is there for
            // the first tick.
            if (each) each(i);
            rig->tick();
        }
    }
};

TEST(GameLandCheck, OwnLandWithTheHashKnownBeforeIsReadyAtOnce) {
    auto land = test::flat_land(320, 160, 100);
    JoinRig j(json{{"sim_seed", 5}}, land);
    // The joiner can build the land itself from "sim_seed". With the hash already known and equal,
    // it reports ready once and does not ask for the picture.
    j.conn->hash = DetHasher::hash_bytes(land->bytes());
    j.run(30);
    EXPECT_TRUE(j.rig->game->game_started());
    EXPECT_EQ(j.conn->readies, 1);
    EXPECT_EQ(j.conn->png_requests, 0);
}

TEST(GameLandCheck, OwnLandWithTheHashArrivingLaterIsCheckedAtTheBarrier) {
    auto land = test::flat_land(320, 160, 100);
    JoinRig j(json{{"sim_seed", 5}}, land);
    j.run(30);
    EXPECT_TRUE(j.rig->game->game_started());
    // Without a hash the match starts on its own land but holds back net_ready. The second run
    // supplies the hash, which clears the mark and sends the one ready.
    EXPECT_TRUE(j.rig->game->land_unverified());
    EXPECT_EQ(j.conn->readies, 0);
    j.conn->hash = DetHasher::hash_bytes(land->bytes());
    j.run(30);
    EXPECT_EQ(j.conn->readies, 1);
    EXPECT_FALSE(j.rig->game->land_unverified());
}

TEST(GameLandCheck, HashNeverAnnouncedOrWrongRestartsOnceOnThePicture) {
    for (bool never : {true, false}) {
        auto land = test::flat_land(320, 160, 100);
        JoinRig j(json{{"sim_seed", 5}}, land);
        int reloads = 0;
        change_ports(*j.rig->game, [&](MatchPorts& p) { p.reload_screen = [&]() { ++reloads; }; });
        if (!never) j.conn->hash = 1234;
        // 60 * 62 frames are 62 seconds, enough for either wait to run out: the one for a hash
        // that never comes, or the one for the picture asked for after a mismatch.
        j.run(60 * 62);
        EXPECT_EQ(j.conn->readies, 0) << never;
        if (!never) {
            // A wrong hash known at start-up asks for the picture, which never came.
            EXPECT_TRUE(j.rig->game->left_match());
        } else {
            // Without any hash the match asks for a single reload and raises the force flag, so
            // that the next start goes by the host's picture and not by its own land.
            EXPECT_EQ(reloads, 1);
            EXPECT_TRUE(j.conn->force);
        }
    }
}

TEST(GameLandCheck, PictureInTimeLateOrNever) {
    auto host_land = test::flat_land(320, 160, 90);
    // The host's land is built with 90 where the joiner's has 100, so the two hash differently and
    // the comparison further down shows whose land is in play.
    const std::vector<uint8_t> png = PngCodec::encode(*host_land);
    const struct {
        int arrives_at;  // frame, -1 never
        bool plays;
    } cases[] = {{0, true}, {20 * 60, true}, {50 * 60, false}, {-1, false}};
    for (const auto& c : cases) {
        // No "sim_seed": the joiner cannot build the land and waits for the picture.
        JoinRig j(json{{"seed", 3}}, test::flat_land(320, 160, 100));
        // The run lasts 48 seconds, 2880 frames. By its end a joiner without the picture must have
        // left the match, without ever reporting ready.
        j.run(60 * 48, [&](int frame) {
            if (frame == c.arrives_at) j.conn->png = png;
        });
        EXPECT_EQ(j.rig->game->game_started(), c.plays) << c.arrives_at;
        EXPECT_EQ(j.rig->game->left_match(), !c.plays) << c.arrives_at;
        EXPECT_EQ(j.conn->readies, c.plays ? 1 : 0) << c.arrives_at;
        if (c.plays) {
            EXPECT_EQ(j.rig->game->land_hash(), DetHasher::hash_bytes(host_land->bytes()));
        }
    }
}

TEST(GameLandCheck, RefusedPictureLeavesTheLand) {
    JoinRig j(json{{"seed", 3}}, test::flat_land(320, 160, 100));
    // Four bytes that are no PNG: decoding fails, and the land must still hash like a fresh one
    // built with the joiner's own arguments.
    j.conn->png = std::vector<uint8_t>{1, 2, 3, 4};
    const int64_t before = DetHasher::hash_bytes(test::flat_land(320, 160, 100)->bytes());
    j.run(60);
    EXPECT_EQ(j.rig->game->land_hash(), before);
}

}  // namespace qel

namespace qel {

namespace {

// Plays the host as long as `me` is 1, since is_server() compares just that. It has no host hash
// to offer and instead collects the hashes the match announces.
class HostConnection : public NullConnection {
public:
    nlohmann::json roster_v = nlohmann::json::array();
    nlohmann::json accounts = nlohmann::json::object();
    int64_t me = 1;
    int readies = 0;
    std::vector<int64_t> announced;
    bool open() const override { return true; }
    bool is_server() const override { return me == 1; }
    int64_t my_peer() const override { return me; }
    nlohmann::json roster() const override { return roster_v; }
    nlohmann::json vouched_accounts() const override { return accounts; }
    std::optional<int64_t> host_land_hash() const override { return std::nullopt; }
    void announce_terrain(const std::vector<uint8_t>& png, int64_t hash) override {
        EXPECT_FALSE(png.empty());
        announced.push_back(hash);
    }
    void net_ready() override { ++readies; }
};

}  // namespace

TEST(GameOnline, TheSeatPlanSeatsPeersThenBotsAndTheHostAnnouncesItsLand) {
    auto conn = std::make_shared<HostConnection>();
    // The roster is out of order on purpose of the check: peer 3 comes before peer 1, yet seat 0
    // goes to peer 1 and seat 1 to peer 3. Peer 9 is spectating and gets no seat.
    conn->roster_v = json::array({json{{"peer", 3}, {"name", "b"}}, json{{"peer", 1}, {"name", "a"}},
                                  json{{"peer", 9}, {"spectating", true}}});
    auto land = test::flat_land(640, 320, 250);
    MatchRig rig(json{{"players", 2}, {"sim_seed", 8}, {"online_bots", {5, 1, 1, 1, 1}}}, land,
                 [&](Game& g) { change_ports(g, [&](MatchPorts& p) { p.connection = conn; }); });
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    EXPECT_TRUE(g.online());
    EXPECT_TRUE(g.lockstep());
    // Two people, then the bots that fit in six seats (four of five).
    EXPECT_EQ(g.seat_count(), 6);
    ASSERT_EQ(g.seating().peers().size(), 6u);
    EXPECT_EQ(g.seating().peers()[0].second, 1);
    EXPECT_EQ(g.seating().peers()[1].second, 3);
    // A bot's seat carries the host's peer number, so peer 1 appears at seat 0 and again from seat
    // 2 on; a peer number alone does not name one seat.
    EXPECT_EQ(g.seating().peers()[2].second, 1);
    EXPECT_EQ(g.local_seat(), 0);
    ASSERT_EQ(conn->announced.size(), 1u);
    EXPECT_EQ(conn->announced[0], DetHasher::hash_bytes(land->bytes()));
    EXPECT_EQ(conn->readies, 1);
    // Until the start is given the match holds at every tick.
    rig.tick(5);
    EXPECT_EQ(g.sim_frame(), 0);
    // Reporting ready does not start the clock. The five ticks before this call leave the frame at
    // 0, and the five after it each count.
    g.lockstep_session().go();
    rig.tick(5);
    EXPECT_EQ(g.sim_frame(), 5);
}

TEST(GameOnline, BooksFromTheRosterPassTheVouchedRole) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    Loadout::reset_catalog();
    if (!Loadout::by_id(168) || !Loadout::by_id(0)) GTEST_SKIP() << "no spell catalogue in this run";
    auto conn = std::make_shared<HostConnection>();
    const json book = json::array({168, 169, 0, 1});
    conn->roster_v = json::array({json{{"peer", 1}, {"loadout", book}}, json{{"peer", 2}, {"loadout", book}}});
    // Both peers bring the same book, but a role is vouched for peer 1 alone. Spell 168 therefore
    // stays in seat 0's book and is dropped from seat 1's.
    conn->accounts = json{{"1", json{{"user", "boss"}, {"role", "admin"}}}};
    MatchRig rig(json{{"players", 2}, {"sim_seed", 8}}, test::flat_land(640, 320, 250),
                 [&](Game& g) { change_ports(g, [&](MatchPorts& p) { p.connection = conn; }); });
    ASSERT_TRUE(rig.start());
    const auto ids = rig.game->books().loadout_ids();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(std::find(ids[0].begin(), ids[0].end(), 168), ids[0].end());
    EXPECT_EQ(std::find(ids[1].begin(), ids[1].end(), 168), ids[1].end());
    // The content source and the catalogue are static and shared by the whole test process, so
    // both are put back for the tests that follow.
    SpellLoader::set_content(nullptr);
    Loadout::reset_catalog();
}

TEST(GameInputReplay, ARecordThatIsNoObjectCountsAsNone) {
    MatchRig rig(json{{"sim_seed", 4}});
    rig.reg.set_meta(MapRegistry::INPUT_REPLAY, json::array({1, 2, 3}));
    ASSERT_TRUE(rig.start());
    EXPECT_FALSE(rig.game->log_replay().active());
    // The record is taken out of the registry even though it was refused, so a later match does
    // not come upon it again.
    EXPECT_FALSE(rig.reg.has_meta(MapRegistry::INPUT_REPLAY));
}

TEST(GameInputReplay, ALightHashThatDiffersMarksTheReplay) {
    MatchRig live(json{{"sim_seed", 4}});
    ASSERT_TRUE(live.start());
    live.tick(130);
    json record = live.game->recording().input_record();
    ASSERT_EQ(record["light"].size(), 3u);
    // Light hashes are taken at ticks 0, 60 and 120, so index 2 belongs to tick 120. After 119
    // ticks the replay still agrees; two more carry it through tick 120, where the changed value
    // shows.
    record["light"][2] = record["light"][2].get<int64_t>() + 1;
    // Recorded paths outside the spell folders are never loaded.
    record["loadout"] = json::array({"../../etc/passwd", "Spells/../x.json"});
    MatchRig again(json::object());
    again.reg.set_meta(MapRegistry::INPUT_REPLAY, record);
    ASSERT_TRUE(again.start());
    again.tick(119);
    EXPECT_FALSE(again.game->play_log().desynced());
    again.tick(2);
    EXPECT_TRUE(again.game->play_log().desynced());
    EXPECT_EQ(again.game->log_replay().first_difference(), 120);
    // Past the end of the log the replay holds.
    again.tick(20);
    // 119 + 2 + 20 = 141 ticks were asked for, but the recording has 130, and the frame stays
    // there.
    EXPECT_EQ(again.game->sim_frame(), 130);
    EXPECT_TRUE(again.game->log_replay().ended());
}

}  // namespace qel
