#include <gtest/gtest.h>

#include "core/PixelTerrain.h"
#include "match/MatchRig.h"
#include "platform/det/DetHasher.h"
#include "platform/image/PngCodec.h"

namespace qel {

using nlohmann::json;
using test::MatchRig;

TEST(GameStartup, SeatsAndSeedFromTheSettings) {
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
        EXPECT_EQ(rig.game->sim_seed, c.seed) << c.settings;
        EXPECT_EQ(rig.game->startup_step, 37);
        EXPECT_EQ(rig.game->turn_phase(), TurnPhase::FIRE);
    }
}

TEST(GameStartup, WithoutSettingsTwoSeatsAThirtySecondClockAndRoundLimitSixty) {
    MatchRig rig{json()};
    ASSERT_TRUE(rig.start());
    EXPECT_EQ(rig.game->seat_count(), 2);
    EXPECT_EQ(rig.game->turn_time_limit(), 30.0);
    EXPECT_EQ(rig.game->round_limit, 60);
}

TEST(GameStartup, OneSidedTeamsPlayFreeForAllAndKeepTheirSides) {
    MatchRig rig(json{{"teams", true}, {"players", 2}, {"seat_sides", {0, 0}}});
    ASSERT_TRUE(rig.start());
    EXPECT_FALSE(rig.game->team_mode);
    EXPECT_EQ(rig.game->game_settings()["seat_sides"], (json{0, 0}));
    EXPECT_NE(rig.game->player(1)->player_color, (Color{0.0f, 0.0f, 1.0f}));
}

TEST(GameStartup, TeamsWithoutSidesAlternateAndAreWrittenBack) {
    MatchRig rig(json{{"teams", true}, {"players", 4}});
    ASSERT_TRUE(rig.start());
    EXPECT_TRUE(rig.game->team_mode);
    EXPECT_EQ(rig.game->player_teams, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(rig.game->game_settings()["seat_sides"], (json{0, 1, 0, 1}));
    EXPECT_EQ(rig.game->player(2)->player_color, (Color{1.0f, 136 / 255.0f, 0.0f}));
}

TEST(GameStartup, PasswordNeverReachesTheMatchCopy) {
    MatchRig rig(json{{"password", "secret"}, {"players", 2}});
    ASSERT_TRUE(rig.start());
    EXPECT_FALSE(rig.game->game_settings().contains("password"));
    EXPECT_FALSE(rig.game->input_replay_record()["settings"].contains("password"));
}

TEST(GameStartup, WaterFollowsTheArenaInTiles) {
    const struct {
        int w, h;
        double floor, surface;
    } cases[] = {{60 * 32, 30 * 32, 960.0, 928.0}, {3840, 480, 480.0, 448.0}};
    for (const auto& c : cases) {
        MatchRig rig(json{{"sim_seed", 1}}, test::flat_land(c.w, c.h, c.h - 100));
        ASSERT_TRUE(rig.start());
        EXPECT_EQ(rig.game->water()->floor_y_position, c.floor);
        EXPECT_EQ(rig.game->water()->water_y_position, c.surface);
        EXPECT_EQ(rig.game->water_rise_per_round, 0);
    }
}

TEST(GameStartup, LandHashIsTheHashOfTheRawPicture) {
    auto land = test::flat_land(320, 160, 100);
    MatchRig rig(json{{"sim_seed", 1}}, land);
    ASSERT_TRUE(rig.start());
    EXPECT_EQ(rig.game->land_hash(), DetHasher::hash_bytes(land->bytes()));
    EXPECT_EQ(rig.game->_initial_land_hash, rig.game->land_hash());
}

// A joining peer's view of the game connection, scripted by the test.
class FakeConnection : public GameConnection {
public:
    bool is_open = true;
    std::optional<int64_t> hash;
    std::optional<std::vector<uint8_t>> png;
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

struct JoinRig {
    std::shared_ptr<FakeConnection> conn = std::make_shared<FakeConnection>();
    std::unique_ptr<MatchRig> rig;
    JoinRig(json settings, std::shared_ptr<Image> land) {
        rig = std::make_unique<MatchRig>(std::move(settings), std::move(land), [this](Game& g) { g.connection = conn; });
    }
    // Runs frames (each 1/60 s on the test's wall clock) while `each` may
    // change the connection.
    void run(int frames, const std::function<void(int)>& each = {}) {
        rig->enter();
        for (int i = 0; i < frames; ++i) {
            if (each) each(i);
            rig->tick();
        }
    }
};

TEST(GameLandCheck, OwnLandWithTheHashKnownBeforeIsReadyAtOnce) {
    auto land = test::flat_land(320, 160, 100);
    JoinRig j(json{{"sim_seed", 5}}, land);
    j.conn->hash = DetHasher::hash_bytes(land->bytes());
    j.run(30);
    EXPECT_TRUE(j.rig->game->game_started);
    EXPECT_EQ(j.conn->readies, 1);
    EXPECT_EQ(j.conn->png_requests, 0);
}

TEST(GameLandCheck, OwnLandWithTheHashArrivingLaterIsCheckedAtTheBarrier) {
    auto land = test::flat_land(320, 160, 100);
    JoinRig j(json{{"sim_seed", 5}}, land);
    j.run(30);
    EXPECT_TRUE(j.rig->game->game_started);
    EXPECT_TRUE(j.rig->game->_land_unverified);
    EXPECT_EQ(j.conn->readies, 0);
    j.conn->hash = DetHasher::hash_bytes(land->bytes());
    j.run(30);
    EXPECT_EQ(j.conn->readies, 1);
    EXPECT_FALSE(j.rig->game->_land_unverified);
}

TEST(GameLandCheck, HashNeverAnnouncedOrWrongRestartsOnceOnThePicture) {
    for (bool never : {true, false}) {
        auto land = test::flat_land(320, 160, 100);
        JoinRig j(json{{"sim_seed", 5}}, land);
        int reloads = 0;
        j.rig->game->reload_screen = [&]() { ++reloads; };
        if (!never) j.conn->hash = 1234;
        j.run(60 * 62);
        EXPECT_EQ(j.conn->readies, 0) << never;
        if (!never) {
            // A wrong hash known at start-up asks for the picture, which never came.
            EXPECT_TRUE(j.rig->game->left_match);
        } else {
            EXPECT_EQ(reloads, 1);
            EXPECT_TRUE(j.conn->force);
        }
    }
}

TEST(GameLandCheck, PictureInTimeLateOrNever) {
    auto host_land = test::flat_land(320, 160, 90);
    const std::vector<uint8_t> png = PngCodec::encode(*host_land);
    const struct {
        int arrives_at;  // frame, -1 never
        bool plays;
    } cases[] = {{0, true}, {20 * 60, true}, {50 * 60, false}, {-1, false}};
    for (const auto& c : cases) {
        // No "sim_seed": the joiner cannot build the land and waits for the picture.
        JoinRig j(json{{"seed", 3}}, test::flat_land(320, 160, 100));
        j.run(60 * 48, [&](int frame) {
            if (frame == c.arrives_at) j.conn->png = png;
        });
        EXPECT_EQ(j.rig->game->game_started, c.plays) << c.arrives_at;
        EXPECT_EQ(j.rig->game->left_match, !c.plays) << c.arrives_at;
        EXPECT_EQ(j.conn->readies, c.plays ? 1 : 0) << c.arrives_at;
        if (c.plays) {
            EXPECT_EQ(j.rig->game->land_hash(), DetHasher::hash_bytes(host_land->bytes()));
        }
    }
}

TEST(GameLandCheck, RefusedPictureLeavesTheLand) {
    JoinRig j(json{{"seed", 3}}, test::flat_land(320, 160, 100));
    j.conn->png = std::vector<uint8_t>{1, 2, 3, 4};
    const int64_t before = DetHasher::hash_bytes(test::flat_land(320, 160, 100)->bytes());
    j.run(60);
    EXPECT_EQ(j.rig->game->land_hash(), before);
}

}  // namespace qel
