// Whole matches of computer players: every level, difficulty, seat count,
// team play, clock and profile book reaches a verdict within the round
// limit; a bot match's input record re-plays without bots to the same state
// at every turn; and a thinking pass leaves the match as it found it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BotRig.h"
#include "bot/BotPlayer.h"
#include "bot/BotProfiles.h"
#include "bot/BotThinking.h"
#include "core/PixelTerrain.h"
#include "core/PixelMover.h"
#include "match/InputLog.h"
#include "rules/StandardRules.h"

namespace qel {
namespace {

using json = nlohmann::json;

// Rolling land: hills over a low middle, so shots meet slopes.
std::shared_ptr<Image> rolling_land(int w, int h) {
    auto img = std::make_shared<Image>(w, h);
    for (int x = 0; x < w; ++x) {
        const int top = h - 160 + static_cast<int>(40.0 * ((x / 97) % 3) - 20.0 * ((x / 41) % 2));
        for (int y = std::max(0, top); y < h; ++y) img->set_pixel(x, y, Color8{90, 140, 60, 255});
    }
    return img;
}

json bots_settings(int seats, json extra = json::object()) {
    json bots = json::array();
    for (int s = 0; s < seats; ++s) bots.push_back(s);
    json s{{"players", seats}, {"seed", 11}, {"turn_time", 0}, {"bots", bots}, {"round_limit", 10}};
    for (const auto& [k, v] : extra.items()) s[k] = v;
    return s;
}

// Runs a match to its end; false when it ran out of ticks.
bool play_out(test::MatchRig& rig, int limit) {
    for (int i = 0; i < limit; ++i) {
        rig.tick();
        if (rig.game->state().game_over) return true;
    }
    return false;
}

struct MatchCase {
    const char* what;
    int seats;
    json extra;
};

class BotMatches : public ::testing::TestWithParam<MatchCase> {};

TEST_P(BotMatches, ReachAVerdictWithinTheRoundLimit) {
    test::use_content();
    const MatchCase& c = GetParam();
    test::MatchRig rig(StandardRules::build(), bots_settings(c.seats, c.extra), rolling_land(1400, 700), nullptr,
                       test::assembled());
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    ASSERT_EQ(g.ports().seat_players.size(), static_cast<size_t>(c.seats));
    ASSERT_TRUE(play_out(rig, 400000)) << c.what << ": no verdict; turn " << g.turns().number();
    EXPECT_TRUE(g.state().game_winner >= 0 || g.state().game_winner == -1) << g.state().game_winner;
    RecordProperty("turns", g.turns().number());
    std::printf("%s: verdict %d after %d turns, %lld ticks\n", c.what, g.state().game_winner, g.turns().number(),
                static_cast<long long>(g.state().sim_frame));
}

std::vector<MatchCase> cases() {
    std::vector<MatchCase> out;
    for (int level = 0; level <= 2; ++level)
        for (int d = 0; d <= 3; ++d)
            out.push_back({"level/difficulty", 2, json{{"bot_levels", {level, level}}, {"bot_difficulty", d}}});
    out.push_back({"four seats", 4, json::object()});
    out.push_back({"six seats", 6, json::object()});
    out.push_back({"teams", 4, json{{"teams", true}}});
    out.push_back({"8 s clock", 2, json{{"turn_time", 8}}});
    for (int p = 0; p < 8; ++p) out.push_back({"profile", 2, json{{"bot_profiles", {p, p}}}});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Table, BotMatches, ::testing::ValuesIn(cases()));

TEST(BotMatch, TheInputRecordReplaysWithoutBots) {
    test::use_content();
    json record;
    std::string verdict;
    std::vector<int64_t> light;
    {
        test::MatchRig rig(StandardRules::build(), bots_settings(2), rolling_land(1400, 700), nullptr,
                           test::assembled());
        ASSERT_TRUE(rig.start());
        ASSERT_TRUE(play_out(rig, 400000));
        record = rig.game->recording().input_record();
        verdict = rig.game->verdict().line();
        light = rig.game->play_log().light_hashes();
        ASSERT_FALSE(record["loadouts"].empty()) << "the bots' books are recorded";
    }
    test::MatchRig replay(StandardRules::build(), json::object(), rolling_land(1400, 700), nullptr,
                          test::assembled(nullptr, MatchKind::INPUT_REPLAY));
    replay.reg.set_meta(MapRegistry::GAME_SETTINGS, record["settings"]);
    replay.reg.set_meta(MapRegistry::INPUT_REPLAY, record);
    ASSERT_TRUE(replay.start());
    EXPECT_TRUE(replay.game->ports().seat_players.empty()) << "a replay seats no bots";
    ASSERT_TRUE(play_out(replay, 400000));
    EXPECT_EQ(replay.game->verdict().line(), verdict);
    EXPECT_FALSE(replay.game->play_log().desynced());
}

TEST(BotMatch, AThinkingPassLeavesTheMatchAsItFoundIt) {
    test::use_content();
    // Books without the spellbook rules (as an arena game's): no Zero Shield round.
    test::MatchRig rig(StandardRules::build(),
                       json{{"players", 2},
                            {"seed", 5},
                            {"turn_time", 0},
                            {"spell_rounds", false},
                            {"arena_books", {{"nobody", {12}}}}},
                       rolling_land(1400, 700), nullptr, test::assembled());
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    const std::vector<int64_t> book(BotPlayer::LOADOUT().begin(), BotPlayer::LOADOUT().end());
    g.books().set_player_loadouts({book, book});
    while (!(g.current_player_index() == 0 && g.turn_phase() == TurnPhase::MOVE)) rig.tick();
    rig.tick(20);
    const int64_t full = g.full_state_hash(), land = g.land_hash();
    const std::vector<uint8_t> bytes(
        g.pixel_terrain()->terrain_image->data(),
        g.pixel_terrain()->terrain_image->data() + g.pixel_terrain()->width * g.pixel_terrain()->height * 4);
    const size_t movers = g.world()._all_movers().size();
    BotPlayer bot(0, 2);
    bot.clock = BotClocks::counted(1);
    BotThinking& t = bot.thinker();
    t._begin_thinking(g);
    int guard = 0;
    while (t.has_work() && guard++ < 100000) t._think_one(g, 1000);
    t._conclude(g);
    // The ground forecasts, spots, jumps and wander of the movement too.
    for (int i = 0; i < 200; ++i) bot.ground()._forecast_one_jump(g);
    EXPECT_EQ(bot.ground().forecasts_made, 6);
    bot.ground()._best_spot(g);
    bot.ground()._best_jump(g);
    bot.ground()._wander_spot(g);
    EXPECT_GT(t.jobs_done, 0);
    EXPECT_EQ(g.full_state_hash(), full);
    EXPECT_EQ(g.land_hash(), land);
    EXPECT_EQ(g.world()._all_movers().size(), movers);
    const std::vector<uint8_t> after(
        g.pixel_terrain()->terrain_image->data(),
        g.pixel_terrain()->terrain_image->data() + g.pixel_terrain()->width * g.pixel_terrain()->height * 4);
    EXPECT_EQ(after, bytes);
}

// Seat 0's turn of a three-seat match where every seat holds a bot book,
// standing still in MOVE; a thinking pass over it on a given clock, with
// only the jobs of one kind when `only` names one.
struct PassRig {
    struct Pass {
        std::optional<BotOption> plan;
        int calls = 0;
        int jobs = 0;
    };

    explicit PassRig(int book_index)
        : rig(StandardRules::build(),
              json{{"players", 3},
                   {"seed", 9},
                   {"turn_time", 0},
                   {"spell_rounds", false},
                   {"arena_books", {{"nobody", {12}}}}},
              rolling_land(1400, 700), nullptr, test::assembled()) {
        ok = rig.start();
        if (!ok) return;
        Game& g = *rig.game;
        std::vector<int64_t> book;
        for (int id : BotProfiles::book(book_index)) book.push_back(id);
        g.books().set_player_loadouts({book, book, book});
        while (!(g.current_player_index() == 0 && g.turn_phase() == TurnPhase::MOVE)) rig.tick();
        rig.tick(20);
    }

    Pass think(BotClock clock, const std::string& only = "") {
        Game& g = *rig.game;
        BotPlayer bot(0, 2);
        bot.clock = std::move(clock);
        BotThinking& t = bot.thinker();
        t._begin_thinking(g);
        if (!only.empty()) {
            std::erase_if(t.jobs, [&](const BotThinking::Job& j) { return j.kind.rfind(only, 0) != 0; });
            t.best.reset();
            t.safe.reset();
        }
        Pass out;
        while (t.has_work() && out.calls < 200000) {
            t._think_one(g, 1000);
            ++out.calls;
        }
        t._conclude(g);
        out.plan = bot.plan;
        out.jobs = t.jobs_done;
        return out;
    }

    // A clock whose peek always shows the budget spent: a search in steps
    // waits after each of them.
    static BotClock waiting_clock() {
        auto reads = std::make_shared<int64_t>(0);
        auto peeks = std::make_shared<int64_t>(0);
        return BotClock([reads]() { return ++*reads; }, [peeks]() { return *peeks += 1000000; });
    }

    test::MatchRig rig;
    bool ok = false;
};

void expect_same_choice(const PassRig::Pass& stepped, const PassRig::Pass& whole, const std::string& what) {
    ASSERT_TRUE(whole.plan.has_value()) << what;
    ASSERT_TRUE(stepped.plan.has_value()) << what;
    EXPECT_GT(stepped.calls, whole.calls) << what << ": the searches waited between their steps";
    EXPECT_EQ(stepped.jobs, whole.jobs) << what;
    EXPECT_EQ(stepped.plan->kind, whole.plan->kind) << what;
    EXPECT_EQ(stepped.plan->spell, whole.plan->spell) << what;
    EXPECT_EQ(stepped.plan->point, whole.plan->point) << what;
    EXPECT_EQ(stepped.plan->angle, whole.plan->angle) << what;
    EXPECT_EQ(stepped.plan->speed, whole.plan->speed) << what;
    EXPECT_EQ(stepped.plan->value, whole.plan->value) << what;
    EXPECT_EQ(stepped.plan->rank, whole.plan->rank) << what;
    EXPECT_EQ(stepped.plan->land, whole.plan->land) << what;
}

// A thinking pass whose long searches wait after every step ends with the
// choice of a pass that runs each search in one go, after more calls.
TEST(BotMatch, ASearchInStepsChoosesAsOneInAGo) {
    test::use_content();
    PassRig pass(2);
    ASSERT_TRUE(pass.ok);
    expect_same_choice(pass.think(PassRig::waiting_clock()), pass.think(BotClocks::counted(1)), "book 2");
}

// Each kind of search that runs in steps, alone in a pass of a book that
// holds it, chooses in steps as in one go. (No fan of this arena comes down
// near a foe; the fan's steps fold as the spray's do.)
TEST(BotMatch, EachStepwiseSearchChoosesAsInOneGo) {
    test::use_content();
    struct Case {
        int book;
        const char* kind;
    } cases[] = {{2, "summon"}, {3, "spray"}, {2, "boulder"}, {1, "arrow"}};
    for (const Case& c : cases) {
        PassRig pass(c.book);
        ASSERT_TRUE(pass.ok) << c.kind;
        expect_same_choice(pass.think(PassRig::waiting_clock(), c.kind), pass.think(BotClocks::counted(1), c.kind),
                           c.kind);
    }
}

}  // namespace
}  // namespace qel
