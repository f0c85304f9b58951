// The turn machine, sample by sample: the shape of a throw, pacing under a
// turn clock, the patience of DONE, the skip of an empty plan, and the
// planned miss.

#include <gtest/gtest.h>

#include <deque>

#include "BotRig.h"
#include "bot/BotPlayer.h"
#include "bot/BotThinking.h"
#include "core/SimInput.h"
#include "rules/StandardRules.h"

namespace qel {
namespace {

using json = nlohmann::json;
using State = BotPlayer::State;

// One sample as the bot made it. The phase is read after the sample, together with the state
// after.
struct Step {
    State before;
    State after;
    json sample;
    TurnPhase phase;
};

// A bot that notes every sample it makes with its state around it.
class NotingBot : public BotPlayer {
public:
    using BotPlayer::BotPlayer;
    // The state must be read before the base class runs, since sampling is what moves the machine
    // on. Each call adds one entry, so the tests can measure time as a difference of indexes in
    // steps.
    json sample(Game& game) override {
        const State before = state();
        json s = BotPlayer::sample(game);
        steps.push_back({before, state(), s, game.turn_phase()});
        return s;
    }
    // Puts the machine straight into a state at a given count, without the samples that would
    // normally lead there.
    void force(State s, int counter) {
        _state = s;
        _counter = counter;
    }
    std::vector<Step> steps;
};

// Slot 5 of a sample is its list of commands, each a name followed by its arguments.
bool has_command(const json& s, const std::string& name) {
    for (const auto& c : s[5])
        if (c[0] == name) return true;
    return false;
}

// start() may be called more than once in a test. Each call replaces both the rig and the bot, so
// notes from an earlier match are gone.
struct BotTurn : ::testing::Test {
    std::shared_ptr<NotingBot> bot;
    std::unique_ptr<test::MatchRig> rig;

    void start(json settings, int level, int difficulty, std::vector<std::vector<int64_t>> books = {}) {
        test::use_content();
        // Given books stand alone, without the spellbook rules (as an arena game's).
        if (!books.empty()) settings["arena_books"] = json{{"nobody", {12}}};
        rig = std::make_unique<test::MatchRig>(
            StandardRules::build(), std::move(settings), test::flat_land(1200, 600, 500),
            [&](Game& g) {
                // The bot is made and seated while the match is being set up, before start(), so
                // it plays seat 0 from the first tick. The fixture shares ownership and can read
                // its notes afterwards.
                bot = std::make_shared<NotingBot>(0, level);
                bot->difficulty = difficulty;
                bot->clock = BotClocks::counted(1000);
                change_ports(g, [&](MatchPorts& p) { p.seat_players.emplace_back(0, bot); });
            },
            test::assembled());
        ASSERT_TRUE(rig->start());
        if (!books.empty()) rig->game->books().set_player_loadouts(books);
        // The other seat skips every turn.
        change_ports(*rig->game,
                     [&](MatchPorts& p) { p.local_sample = [](Game&) { return test::with_command("skip"); }; });
    }
    // Ticks until the bot's first turn is over (or the limit).
    void play_turn(int limit = 3000) {
        // Both waits draw on the one limit. If seat 0 is already in its MOVE phase, the first wait
        // ends at once and the turn in progress is played out.
        Game& g = *rig->game;
        int i = 0;
        while (i < limit && !(g.current_player_index() == 0 && g.turn_phase() == TurnPhase::MOVE)) rig->tick(), ++i;
        // The end of the turn is seen by its number changing, whatever phases come between. A
        // finished game has no next turn, so it ends the wait too.
        const int turn = g.turns().number();
        while (i < limit && g.turns().number() == turn && !g.state().game_over) rig->tick(), ++i;
    }
};

TEST_F(BotTurn, AThrowBeginsTheChargeIdlesThenCasts) {
    start(json{{"players", 2}, {"seed", 3}, {"turn_time", 0}, {"spell_rounds", false}}, 1, 3, {{12}, {12}});
    if (!Loadout::by_id(12)) GTEST_SKIP();
    play_turn();
    const auto& st = bot->steps;
    // st.size() stands for "not found". pick and begin keep their first match, while cast keeps
    // its last.
    size_t begin = st.size(), cast = st.size(), pick = st.size();
    for (size_t i = 0; i < st.size(); ++i) {
        if (has_command(st[i].sample, "spell") && pick == st.size()) pick = i;
        if (st[i].before != State::CHARGE && st[i].after == State::CHARGE && begin == st.size()) begin = i;
        if (has_command(st[i].sample, "cast")) cast = i;
    }
    ASSERT_LT(pick, begin);
    ASSERT_LT(begin, cast);
    const int n = bot->pending_increments();
    ASSERT_TRUE(bot->plan.has_value());
    EXPECT_EQ(n, bot->plan->increments);
    // With n = 20 and the charge begun at sample 100, samples 101 to 119 idle and the cast comes
    // at 120.
    EXPECT_EQ(static_cast<int>(cast - begin), n) << "the begin sample, n - 1 idle samples, then the cast";
    for (size_t i = 0; i < st.size(); ++i) {
        // Slot 0 holds the held bits. The strength travels as a number in the cast command, so no
        // button is kept down for it.
        EXPECT_EQ(st[i].sample[0], 0) << "a throw never holds a bit (sample " << i << ")";
        if (i >= pick) {
            EXPECT_EQ(st[i].sample[3], st[cast].sample[3]) << "the pointer stays on the aim (sample " << i << ")";
        }
    }
    const json& args = st[cast].sample[5][0][1];
    // The arguments run x, y, increments, and slot 3 is the pointer's x, so the cast must go where
    // the pointer already is.
    EXPECT_EQ(args[0], st[cast].sample[3]);
    EXPECT_EQ(args[2], n);
    // Thinking took at least its shortest time, and the pick waited for the ready tick.
    size_t first_move = 0;
    while (first_move < st.size() && st[first_move].phase != TurnPhase::MOVE) ++first_move;
    EXPECT_GE(static_cast<int>(pick - first_move), BotPlayer::THINK_TICKS);
    // The index difference starts from 0 and the ready tick from 1. A pick 44 samples after the
    // first MOVE sample falls on the 45th tick of the turn.
    EXPECT_GE(static_cast<int>(pick - first_move) + 1, bot->ready_tick());
}

TEST_F(BotTurn, AnEightSecondClockCutsTheReadyTick) {
    // The ready tick falls somewhere within a range, so one seed could be under the bound by luck.
    // Each seed gets a new match.
    for (int seed = 1; seed <= 6; ++seed) {
        start(json{{"players", 2}, {"seed", seed}, {"turn_time", 8}}, 1, 0);
        rig->tick(5);
        EXPECT_LE(bot->ready_tick(), 144) << seed;
    }
    // No clock: the think-time range of the difficulty.
    start(json{{"players", 2}, {"seed", 1}, {"turn_time", 0}}, 1, 0);
    rig->tick(5);
    EXPECT_GE(bot->ready_tick(), BotPlayer::pace_of(0).think_lo);
    EXPECT_LE(bot->ready_tick(), BotPlayer::pace_of(0).think_hi);
}

TEST_F(BotTurn, DonePatienceCancelsAtSixtyAndSkipsAtSixtyThree) {
    start(json{{"players", 2}, {"seed", 3}, {"turn_time", 0}}, 1, 1);
    Game& g = *rig->game;
    while (!(g.current_player_index() == 0 && g.turn_phase() == TurnPhase::MOVE)) rig->tick();
    // One more tick lets the bot sample its own MOVE phase before its state is forced.
    rig->tick();
    // Nothing was cast, so the turn does not move on by itself and the bot waits in DONE until its
    // patience runs out.
    bot->force(State::DONE, 0);
    // Cleared so that steps[0] is the first sample made in DONE.
    bot->steps.clear();
    rig->tick(63);
    ASSERT_GE(bot->steps.size(), 63u);
    for (size_t i = 0; i < 63; ++i) {
        const json& s = bot->steps[i].sample;
        // i counts from 0, so 59 is the sixtieth sample and 62 the sixty-third. The cancel is a
        // tap of a single sample: the ones on either side must hold nothing.
        if (i == 59) {
            EXPECT_EQ(s[0], SimInput::CANCEL_AIM);
            EXPECT_EQ(s[1], SimInput::CANCEL_AIM);
        } else if (i == 62) {
            EXPECT_TRUE(has_command(s, "skip"));
        } else {
            EXPECT_EQ(s[0], 0) << i;
            EXPECT_TRUE(s[5].empty()) << i;
        }
    }
}

TEST_F(BotTurn, AnEmptyPlanSkipsAsSoonAsThinkingEnds) {
    // Level 0 throws only Fire Ball, and the bar has none.
    start(json{{"players", 2}, {"seed", 3}, {"turn_time", 0}, {"spell_rounds", false}}, 0, 1, {{24}, {24}});
    play_turn();
    const auto& st = bot->steps;
    size_t skip = st.size(), first_move = st.size();
    for (size_t i = 0; i < st.size(); ++i) {
        if (st[i].phase == TurnPhase::MOVE && first_move == st.size()) first_move = i;
        if (has_command(st[i].sample, "skip")) {
            skip = i;
            break;
        }
    }
    ASSERT_LT(skip, st.size());
    // The first MOVE sample already counts as thinking. If THINK_TICKS were 10, the skip would
    // come 9 samples after it. An empty plan does not wait for the ready tick.
    EXPECT_EQ(static_cast<int>(skip - first_move), BotPlayer::THINK_TICKS - 1);
    EXPECT_FALSE(bot->plan.has_value());
}

TEST_F(BotTurn, TrueAimAndLevelZeroStartNoMissSearch) {
    struct Case {
        int level, difficulty;
        // True means a search may start, not that it must, so that case plays its turn without a
        // check.
        bool search_possible;
    } cases[] = {{1, 3, false}, {0, 0, false}, {1, 0, true}};
    for (const Case& c : cases) {
        start(json{{"players", 2}, {"seed", 3}, {"turn_time", 0}, {"spell_rounds", false}}, c.level, c.difficulty,
              {{12}, {12}});
        play_turn();
        if (!c.search_possible) {
            EXPECT_FALSE(bot->miss_search().active) << c.level << "/" << c.difficulty;
        }
    }
}

TEST_F(BotTurn, AWalkIntoAWallJumpsHalfWayThenBlocksThatWay) {
    // Nothing it can cast (a pebble shot is not thrown here): the level-2 bot walks toward its foe.
    start(json{{"players", 2}, {"seed", 3}, {"turn_time", 0}, {"spell_rounds", false}}, 2, 1, {{24}, {24}});
    Game& g = *rig->game;
    while (!(g.current_player_index() == 0 && g.turn_phase() == TurnPhase::MOVE)) rig->tick();
    // Tall walls right in front of it, toward the foe, and behind it: no spot or
    // jump is worth more than standing, so it walks toward the foe.
    Player* me = g.player(0);
    // +1 when the foe stands to the right, -1 when to the left. The same signs are looked for in
    // blocked_directions() below.
    const int dir = g.player(1)->position.x > me->position.x ? 1 : -1;
    for (const int side : {dir, -dir}) {
        // Each wall begins 17 pixels from the bot's centre and is 40 thick, covering offsets 17 to
        // 56. It rises from the ground at y 500 up to y 150, a height of 350 pixels.
        const int x0 = static_cast<int>(me->mover->pos_x) + side * 17;
        for (int k = 0; k < 40; ++k)
            for (int y = 150; y < 600; ++y)
                g.pixel_terrain()->terrain_image->set_pixel(x0 + side * k, y, Color8{9, 9, 9, 255});
    }
    // Drops the samples made before the walls stood. The play_turn() that follows goes on with
    // this same turn.
    bot->steps.clear();
    play_turn();
    const auto& st = bot->steps;
    size_t start_i = st.size(), jump_i = st.size();
    for (size_t i = 0; i < st.size(); ++i) {
        if (st[i].after == State::MOVE && st[i].before != State::MOVE && start_i == st.size()) start_i = i;
        // Slot 1 holds the bits pressed in that sample. A jump counts only once the walk has
        // begun, and only the first is kept.
        if (start_i < st.size() && (st[i].sample[1].get<int64_t>() & SimInput::_bit("long_jump")) &&
            jump_i == st.size())
            jump_i = i;
    }
    ASSERT_LT(start_i, st.size()) << "it walked";
    ASSERT_LT(jump_i, st.size()) << "it jumped";
    EXPECT_EQ(jump_i - start_i, 35u) << "the jump comes at count 35 of 70";
    EXPECT_NE(std::find(bot->blocked_directions().begin(), bot->blocked_directions().end(), dir),
              bot->blocked_directions().end());
    // The turn has to end after one walk, without a second try against the same wall.
    EXPECT_EQ(bot->moved, 1) << "a blocked way is not walked again this turn";
}

}  // namespace
}  // namespace qel
