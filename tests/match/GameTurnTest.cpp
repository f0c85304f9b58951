/*
 * Drives started matches tick by tick and checks the turn cycle of MOVE, AIM, FIRE, RESOLVE and
 * the hand-over to the next seat, along with the commands, hashes, holds, trace and minions that
 * hang on it. Tests steer a match either by pushing samples onto rig.script for the coming ticks
 * or by calling the controller's parts directly. Services swapped in through the ports catch the
 * shots. Many expectations depend on the exact tick, and random values are recomputed from a hash
 * of the seed and the tick number, so an extra tick or draw changes the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/NullPorts.h"
#include "core/SpellCategory.h"
#include "match/MatchRig.h"
#include "platform/det/DetHasher.h"

namespace qel {

using nlohmann::json;
using test::MatchRig;

namespace {

// Counts the spawning calls the controller makes.
class CountingServices : public NullMatchServices {
public:
    // Serves twice: as the number of spawn calls a test compares, and as the number of shots
    // reported in flight.
    int spawns = 0;
    // The shot stays in flight, so the cast stays in FIRE.
    size_t live_projectiles(const Game&) const override { return static_cast<size_t>(spawns); }
    void _spawn_projectile(Game&, Vec2, Vec2, double, int) override { ++spawns; }
};

// Needs both bases: as a Node it can be added to the game and join a group, and as a HoldEmitter
// it can receive the hold tick.
class Emitter : public Node, public HoldEmitter {
public:
    int calls = 0;
    void hold_tick(double delta) override {
        EXPECT_EQ(delta, 1.0 / 60.0);
        ++calls;
    }
};

// Runs a started match to the first MOVE.
void to_move(MatchRig& rig) {
    // ASSERT_ macros return from the enclosing function without a value, which is why this helper
    // is void.
    ASSERT_TRUE(rig.start());
    // until() gives the number of ticks it took, so a positive result means that MOVE was reached.
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
}

}  // namespace

TEST(GameTurns, AnEmptyOpeningGivesControlOnItsThirdTick) {
    MatchRig rig(json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    EXPECT_EQ(rig.game->turn_phase(), TurnPhase::FIRE);
    // Control comes with the phase: the seat is made active by the time MOVE is seen, not one tick
    // later.
    EXPECT_EQ(rig.until(TurnPhase::MOVE), 3);
    EXPECT_TRUE(rig.game->player(0)->is_active);
}

TEST(GameTurns, AQuietResolveEndsOnItsFifthTick) {
    MatchRig rig(json{{"sim_seed", 4}});
    to_move(rig);
    // The first turn's opening saw the wendrels still landing; the second's
    // finds them at rest, so its resolve is quiet.
    rig.script.push_back(test::with_command("skip"));
    // The match is already in MOVE here, so until() has to tick before it looks at the phase. The
    // skip takes seat 0 through its resolve, and the MOVE found is seat 1's.
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    ASSERT_EQ(rig.game->current_player_index(), 1);
    rig.script.push_back(test::with_command("skip"));
    rig.tick();
    EXPECT_EQ(rig.game->turn_phase(), TurnPhase::RESOLVE);
    // The tick that carries the skip is itself the first resolve tick. Three more make four with
    // the phase unchanged, and the fifth hands over and opens the next turn in FIRE.
    EXPECT_EQ(rig.game->turns().resolve_ticks(), 1);
    rig.tick(3);
    EXPECT_EQ(rig.game->turn_phase(), TurnPhase::RESOLVE);
    rig.tick();
    EXPECT_EQ(rig.game->turns().resolve_ticks(), 5);
    EXPECT_EQ(rig.game->turn_phase(), TurnPhase::FIRE);
    EXPECT_EQ(rig.game->current_player_index(), 0);
    // Two turns have ended, one for each seat, so the number is 2 while the seat is back at 0.
    EXPECT_EQ(rig.game->turns().number(), 2);
}

TEST(GameTurns, HoldersKeepResolveOpenFifteenTicksPastTheLastAndAtMost615) {
    for (int hold_for : {40, 100000}) {
        MatchRig rig(json{{"sim_seed", 4}});
        to_move(rig);
        auto holder = std::make_unique<Node>("Holder");
        // The game owns the node from here on and `h` merely points at it. It is set to null on
        // removal, so the node is taken out once and not touched again.
        Node* h = rig.game->add(std::move(holder));
        h->add_to_group("resolve_holders");
        rig.script.push_back(test::with_command("skip"));
        int ticks = 0;
        // The turn number rises at the hand-over, which ends the loop. The bound of 2000 ends it
        // too if resolve should stay open.
        while (rig.game->turns().number() == 0 && ticks < 2000) {
            rig.tick();
            ++ticks;
            if (ticks == hold_for && h) {
                rig.game->remove_child(h);
                // With 100000 this point is not reached within the loop, so the holder stays and
                // resolve has to close by its own limit of 615.
                h = nullptr;
            }
        }
        // The holder went after tick hold_for: 15 more ticks settle.
        if (hold_for == 40) EXPECT_EQ(rig.game->turns().resolve_ticks(), 40 + 15) << hold_for;
        else EXPECT_EQ(rig.game->turns().resolve_ticks(), 615) << hold_for;
    }
}

TEST(GameTurns, SixtyAccumulatorTicksGiveFortyNineStepsTheFirstInTheSecond) {
    MatchRig rig(json{{"sim_seed", 4}});
    to_move(rig);
    auto spell = std::make_shared<Spell>();
    // Far more shots than 60 ticks can fire, so the count is limited by the timing and not by the
    // spell running out.
    spell->projectile_count = 1000;
    spell->sequential_fire_delay = 1;
    rig.game->set_picked_spell(spell);
    rig.game->picks().fire(Vec2{100, 100}, Vec2{1, 0}, 500.0, 0);
    EXPECT_EQ(rig.game->turn_phase(), TurnPhase::FIRE);
    rig.tick();
    // The first tick after the cast fires nothing and the second fires the first shot. With 58
    // more, 60 ticks give 49 shots, so a delay of 1 does not mean a shot in each tick.
    EXPECT_EQ(rig.game->sequential_fire().shots_fired(), 0);
    rig.tick();
    EXPECT_EQ(rig.game->sequential_fire().shots_fired(), 1);
    rig.tick(58);
    EXPECT_EQ(rig.game->sequential_fire().shots_fired(), 49);
}

TEST(GameTurns, SpreadShotsDrawTheAngleBeforeTheJitter) {
    MatchRig rig(json{{"sim_seed", 4}});
    to_move(rig);
    auto spell = std::make_shared<Spell>();
    spell->projectile_count = 3;
    spell->sequential_fire_delay = 1;
    spell->spread_angle = 10.0;
    spell->sequential_speed_jitter = 0.5;
    // Keeps direction and power of each shot instead of making a projectile, so the drawn values
    // can be compared exactly.
    struct Shots : NullMatchServices {
        std::vector<std::pair<Vec2, double>> shots;
        void _spawn_single_projectile(Game&, const Spell&, Vec2, Vec2 d, double p, int) override { shots.push_back({d, p}); }
    };
    auto shots = std::make_shared<Shots>();
    change_ports(*rig.game, [&](MatchPorts& p) { p.services = shots; });
    rig.game->set_picked_spell(spell);
    rig.game->picks().fire(Vec2{100, 100}, Vec2{1, 0}, 500.0, 0);
    rig.tick(2);
    ASSERT_EQ(shots->shots.size(), 1u);
    // The reseeded sequence of the tick that fired: angle first, then the jitter.
    SharedSequence ref;
    // The frame has already moved on when the test looks, so the tick that fired is sim_frame() -
    // 1. Its sequence is seeded from the match seed 4 and that number.
    ref.reseed(static_cast<uint64_t>(DetHasher::hash_ints({4, rig.game->sim_frame() - 1})));
    const double a = 10.0 * 3.141592653589793 / 180.0;
    // The order of the two draws matters: both take from one sequence, so drawing the jitter first
    // would give other values for both. The angle lies within 10 degrees to either side, and the
    // jitter scales the power 500 to between 250 and 750.
    const double theta = DetMath::randf_range(ref, -a, a);
    const double jitter = DetMath::randf_range(ref, -0.5, 0.5);
    // Compared for equality without tolerance, so the sine and cosine must come from DetMath, as
    // in the match, and not from the standard library.
    EXPECT_EQ(shots->shots[0].first, DetMath::make(DetMath::cos(theta), DetMath::sin(theta)));
    EXPECT_EQ(shots->shots[0].second, 500.0 * (1.0 + jitter));
}

TEST(GameTurns, RoundLimitDrawsWhenTurn120WouldOpen) {
    // 60 rounds of two seats are 120 turns, numbered from 0. Ending turn 118 opens 119, the last
    // one allowed; ending 119 would open 120, so the match is over instead.
    for (int before : {118, 119}) {
        MatchRig rig(json{{"sim_seed", 4}, {"round_limit", 60}});
        to_move(rig);
        rig.game->turns().set_number(before);
        rig.game->turns().end_now();
        rig.tick(60);
        EXPECT_EQ(rig.game->state().game_over, before == 119) << before;
        if (before == 119) {
            // -1 stands for no winner, which is a draw.
            EXPECT_EQ(rig.game->state().game_winner, -1);
        }
    }
}

TEST(GameTurns, SunkDamageHalvesWithAFloorOf25) {
    const struct {
        int hp, after;
    } cases[] = {{30, 5}, {100, 50}, {10, 0}, {250, 125}};
    // The loss is half the health but at least 25: 30 loses 25 and keeps 5, 100 loses 50, 250
    // loses 125. With 10 the loss is larger than what is left, and the result stops at 0.
    for (const auto& c : cases) {
        MatchRig rig(json{{"sim_seed", 4}, {"players", 3}});
        to_move(rig);
        Player* p = rig.game->player(1);
        p->sunk = true;
        p->hp = c.hp;
        rig.game->turns().tick_sunk(1);
        EXPECT_EQ(p->hp, c.after) << c.hp;
    }
}

TEST(GameTurns, FallenSeatsArePassedOverAfterTheWrapTest) {
    MatchRig rig(json{{"sim_seed", 4}, {"players", 3}});
    to_move(rig);
    Game& g = *rig.game;
    g.player(2)->hp = 0;
    // Setting the health to 0 does not mark the seat as fallen; the verdict does that, and the
    // hand-over goes by the mark.
    g.verdict().check(false);
    ASSERT_TRUE(g.player_dead(2));
    g.turns().set_seat(1);
    g.turns().set_number(4);
    const int rounds = g.turns().rounds_completed();
    // From seat 1 the next is seat 2, which is no wrap. Seat 2 has fallen and is passed over, yet
    // its turn is still counted: 4 goes to 5 and then 6. Coming round to seat 0 this way does not
    // add a completed round.
    g.turns().hand_over();
    EXPECT_EQ(g.current_player_index(), 0);
    EXPECT_EQ(g.turns().number(), 6);
    EXPECT_EQ(g.turns().rounds_completed(), rounds);
}

TEST(GameTurns, TeamSidesAlternateStrictly) {
    MatchRig rig(json{{"sim_seed", 4}, {"players", 3}, {"teams", true}, {"seat_sides", {0, 0, 1}}});
    to_move(rig);
    Game& g = *rig.game;
    ASSERT_TRUE(g.state().team_mode);
    std::vector<int> order = {g.current_player_index()};
    for (int i = 0; i < 6; ++i) {
        g.turns().hand_over();
        order.push_back(g.current_player_index());
    }
    // The sides take turns, not the seats. Side 1 has just seat 2, which plays every second turn,
    // while seats 0 and 1 share the turns of side 0.
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 2, 0, 2, 1}));
}

TEST(GameTurns, AHandOverWithNoSeatOpensNoTurnAndDoesNotRerun) {
    MatchRig rig(json{{"sim_seed", 4}, {"sandbox", true}});
    to_move(rig);
    Game& g = *rig.game;
    // The sandbox takes no win test: both seats may lie fallen.
    g.set_player_dead(0, true);
    g.set_player_dead(1, true);
    rig.game->turns().end_now();
    rig.tick(5);
    const int turn = g.turns().number();
    EXPECT_TRUE(g.turns().no_seat_left());
    // Another 30 ticks must leave the number alone; a hand-over tried again in each tick would
    // keep raising it.
    rig.tick(30);
    EXPECT_EQ(g.turns().number(), turn);
}

TEST(GameCommands, CastInAClickModeAndTimeoutInFireDoNothing) {
    MatchRig rig(json{{"sim_seed", 4}});
    to_move(rig);
    // Besides counting, these services keep the cast in FIRE by reporting its shot in flight,
    // which the timeout at the end of the test needs.
    auto counting = std::make_shared<CountingServices>();
    change_ports(*rig.game, [&](MatchPorts& p) { p.services = counting; });
    auto spell = std::make_shared<Spell>();
    ASSERT_TRUE(rig.game->picks().on_spell_selected(spell));
    rig.game->set_click_mode(Game::CONFIRM);
    rig.script.push_back(test::with_command("cast", json{300, 200, 10}));
    rig.tick();
    EXPECT_EQ(counting->spawns, 0);
    // The command is used up without effect: nothing spawns, and the pick stays in AIM ready for
    // another cast.
    EXPECT_EQ(rig.game->turn_phase(), TurnPhase::AIM);
    // Without the mode the same command casts.
    rig.game->set_click_mode(Game::NO_MODE);
    rig.script.push_back(test::with_command("cast", json{300, 200, 10}));
    rig.tick();
    EXPECT_EQ(counting->spawns, 1);
    EXPECT_EQ(rig.game->turn_phase(), TurnPhase::FIRE);
    rig.script.push_back(test::with_command("timeout"));
    rig.tick();
    EXPECT_EQ(rig.game->turn_phase(), TurnPhase::FIRE);
    // Still the first turn: a timeout that arrives during FIRE neither ends the turn nor cuts the
    // shot short.
    EXPECT_EQ(rig.game->turns().number(), 0);
}

TEST(GameCommands, TimeoutInMoveEndsTheTurn) {
    MatchRig rig(json{{"sim_seed", 4}});
    to_move(rig);
    rig.script.push_back(test::with_command("timeout"));
    rig.tick();
    EXPECT_EQ(rig.game->turn_phase(), TurnPhase::RESOLVE);
    // The clock is stopped together with the turn, so it cannot send a second timeout during the
    // resolve.
    EXPECT_FALSE(rig.game->turn_clock().running());
}

TEST(GameCommands, TheTurnClockReachesTheMatchOnlyAsATimeout) {
    MatchRig rig(json{{"sim_seed", 4}, {"turn_time", 2.0}});
    to_move(rig);
    // Wall time alone runs the clock; the tick that sees it out carries "timeout".
    rig.wall += 5.0;
    rig.tick();
    EXPECT_EQ(rig.game->turn_phase(), TurnPhase::RESOLVE);
    ASSERT_FALSE(rig.game->play_log().input_log().empty());
    // Element 5 of a log entry holds the commands of that tick, each beginning with its name.
    // Because the timeout is logged like any other command, a replay does not depend on wall time.
    EXPECT_EQ(rig.game->play_log().input_log().back()[5][0][0], "timeout");
}

TEST(GameCommands, ForfeitOfTheCurrentSeatEndsItsTurn) {
    MatchRig rig(json{{"sim_seed", 4}, {"players", 3}});
    to_move(rig);
    rig.script.push_back(test::with_command("forfeit", json{0}));
    rig.tick();
    EXPECT_TRUE(rig.game->player_dead(0));
    EXPECT_EQ(rig.game->turn_phase(), TurnPhase::RESOLVE);
    // Three seats were set up, so 7 names none of them. The command changes nothing, and with two
    // seats still standing the match goes on.
    rig.script.push_back(test::with_command("forfeit", json{7}));
    rig.tick();
    EXPECT_FALSE(rig.game->state().game_over);
}

TEST(GameEdges, CeilingBounceOnePixelAboveTheTop) {
    MatchRig rig(json{{"sim_seed", 4}});
    to_move(rig);
    Player* p = rig.game->player(0);
    PixelMover& m = *p->mover;
    const double size = 32.0;
    // The position is the centre: 16 - 1 = 15 puts the top edge at -1, one pixel outside.
    m.pos_y = size / 2.0 - 1.0;
    m.ceiling_contact = true;
    m.contact_vel = Vec2{0.1, -2.0};
    const int hp = p->hp;
    rig.game->arena_edges().tick();
    EXPECT_EQ(p->hp, hp - ArenaEdges::CEILING_DAMAGE);
    // The sideways speed of 0.1 is replaced by 5/16, and the same 5/16 is added to the speed of
    // the contact: -(0.3125 + 2.0) = -2.3125.
    EXPECT_EQ(m.vel_x, 5.0 / 16.0);
    EXPECT_EQ(m.vel_y, -(5.0 / 16.0 + 2.0));
    EXPECT_EQ(rig.game->arena_edges().flashes(), 1);
    // With its top inside the arena nothing happens.
    m.pos_y = size / 2.0;
    m.ceiling_contact = true;
    rig.game->arena_edges().tick();
    EXPECT_EQ(p->hp, hp - ArenaEdges::CEILING_DAMAGE);
}

TEST(GameHashes, OneLightHashInA59TickMatch) {
    MatchRig rig(json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    // Ticks 0 to 58 have run, and of these just tick 0 takes a light hash. Two more ticks include
    // tick 60, which takes the second.
    rig.tick(59);
    EXPECT_EQ(rig.game->sim_frame(), 59);
    EXPECT_EQ(rig.game->play_log().light_hashes().size(), 1u);
    rig.tick(2);
    EXPECT_EQ(rig.game->play_log().light_hashes().size(), 2u);
}

TEST(GameHashes, ReseedUsesTheTickBeforeItAdvances) {
    MatchRig rig(json{{"sim_seed", 77}});
    ASSERT_TRUE(rig.start());
    rig.tick(10);
    // Nothing drew during these ticks: the sequence stands where the reseed left it.
    SharedSequence ref;
    // After ten ticks the counter shows 10, but the last tick was seeded with 9, the value it had
    // before being advanced. A seed with 10 would shift each draw by one tick.
    ref.reseed(static_cast<uint64_t>(DetHasher::hash_ints({77, 9})));
    EXPECT_TRUE(rig.game->world().shared_random().generator == ref.generator);
}

TEST(GameHold, AnIdleFreezeKeepsTheTickAndCallsHoldTick) {
    MatchRig rig(json{{"sim_seed", 4}});
    to_move(rig);
    rig.game->hold().set_freeze_enabled(true);
    auto e = std::make_unique<Emitter>();
    Emitter* emitter = rig.game->add(std::move(e));
    emitter->add_to_group("hold_emitters");
    // These ticks give the match time to come to rest; the frame is read afterwards, so the ten
    // ticks that follow must all be held.
    rig.tick(20);
    const int64_t frame = rig.game->sim_frame();
    const int64_t draws_state = DetHasher::hash_ints({0});
    (void)draws_state;
    rig.tick(10);
    EXPECT_EQ(rig.game->sim_frame(), frame);
    // At least ten and not exactly ten, because some of the 20 ticks before may have been held
    // already.
    EXPECT_GE(emitter->calls, 10);
    EXPECT_TRUE(rig.tree.is_paused());
    // A sample that does something runs the next tick.
    rig.script.push_back(test::with_command("skip"));
    rig.tick();
    // The skip releases the freeze for its own tick: the frame goes up by one and the tree is no
    // longer paused.
    EXPECT_EQ(rig.game->sim_frame(), frame + 1);
    EXPECT_FALSE(rig.tree.is_paused());
}

TEST(GameHold, NoFreezeInFireOrResolve) {
    MatchRig rig(json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    // Switched on straight after start-up, while the opening is still in FIRE. Both ticks must
    // count, or the match would stay stuck before the first MOVE.
    rig.game->hold().set_freeze_enabled(true);
    rig.tick(2);
    EXPECT_EQ(rig.game->sim_frame(), 2);
}

}  // namespace qel

namespace qel {

TEST(GameDraws, TheFourSharedDrawsComeFromTheTickSeed) {
    // The units' pinned draws for seed 12345 at tick 0, made from the controller.
    test::MatchRig rig(nlohmann::json{{"sim_seed", 12345}});
    ASSERT_TRUE(rig.start());
    rig.tick();
    ASSERT_EQ(rig.game->sim_frame(), 1);
    // The four draws come from one sequence, so their order is part of the expectation. The
    // hexadecimal floating-point values fix the results to the last bit.
    EXPECT_EQ(rig.game->shared_u32(), 0xb68ac482u);
    EXPECT_EQ(rig.game->shared_randf(), 0x1.f5403c3p-2);
    EXPECT_EQ(rig.game->shared_range_int(1, 6), 2);
    EXPECT_EQ(rig.game->randf_range(-2.0, 2.0), -0x1.78feb9p-5);
}

TEST(GameTurns, ACastStartsItsSequenceInTheNextTickLikeAClick) {
    test::MatchRig rig(nlohmann::json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    auto spell = std::make_shared<Spell>();
    spell->projectile_count = 100;
    spell->sequential_fire_delay = 1;
    ASSERT_TRUE(rig.game->picks().on_spell_selected(spell));
    rig.script.push_back(test::with_command("cast", nlohmann::json{300, 200, 10}));
    rig.tick();
    EXPECT_EQ(rig.game->turn_phase(), TurnPhase::FIRE);
    // The cast was handled inside this tick, yet the accumulator has not moved. Had the same tick
    // already counted, the first shot would come one tick earlier than after a direct fire() call.
    EXPECT_EQ(rig.game->state().seq_fire_tick_accum, 0.0);
    rig.tick();
    EXPECT_EQ(rig.game->sequential_fire().shots_fired(), 0);
    rig.tick();
    EXPECT_EQ(rig.game->sequential_fire().shots_fired(), 1);
}

TEST(GameTrace, TheTraceFileIsTriedOnceAndNeverThroughALink) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(QEL_TEST_OUTPUT_DIR) / "match_trace";
    fs::create_directories(dir);
    const fs::path file = dir / "trace.txt", target = dir / "target.txt", link = dir / "link.txt";
    fs::remove(file);
    // This takes away the link itself and not the file it points to. It has to go, since
    // create_symlink throws when the name already exists.
    fs::remove(link);
    {
        // The rig lives in a block of its own, so the match and its trace are gone before the file
        // is read.
        test::MatchRig rig(nlohmann::json{{"sim_seed", 4}}, test::flat_land(960, 480, 400),
                           [&](Game& g) { g.trace().set_path(file.string()); });
        ASSERT_TRUE(rig.start());
        rig.tick(3);
    }
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    // rfind with position 0 can match just at the beginning, so this tests the start of the first
    // line and leaves the rest open.
    EXPECT_EQ(first.rfind("0 ph2 cur0 turn0 | ", 0), 0u) << first;
    { std::ofstream(target) << "keep"; }
    fs::create_symlink(target, link);
    {
        test::MatchRig rig(nlohmann::json{{"sim_seed", 4}}, test::flat_land(960, 480, 400),
                           [&](Game& g) { g.trace().set_path(link.string()); });
        ASSERT_TRUE(rig.start());
        rig.tick(3);
    }
    std::ifstream kept(target);
    std::string content;
    std::getline(kept, content);
    // The match ran with the link as its trace path, and the file behind it must still hold its
    // old text.
    EXPECT_EQ(content, "keep");
}

}  // namespace qel

#include "units/MinionMaker.h"

namespace qel {

namespace {

// The creature type is the one thing that varies between callers; the walk below treats type 12,
// the tree, differently from type 1.
SpellPtr minion_spell(int type) {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Imp";
    s->summon_creature = true;
    s->creature_type_id = type;
    s->creature_hp = 60;
    s->creature_size = 32;
    return s;
}

}  // namespace

TEST(GameUnits, CycleWalksTheWendrelThenItsMinionsAndSkipsTrees) {
    test::MatchRig rig(nlohmann::json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    Game& g = *rig.game;
    // Only the wendrel: nothing to walk.
    rig.script.push_back(test::with_command("cycle"));
    rig.tick();
    // No selected minion means that the wendrel itself is in control, so null is an ordinary state
    // here and not an error.
    EXPECT_EQ(g.unit_control().selected(), nullptr);
    Creature* a = MinionMaker::summon(g, g, minion_spell(1), 0, Vec2{200, 380});
    Creature* tree = MinionMaker::summon(g, g, minion_spell(12), 0, Vec2{260, 380});
    Creature* b = MinionMaker::summon(g, g, minion_spell(1), 0, Vec2{320, 380});
    Creature* theirs = MinionMaker::summon(g, g, minion_spell(1), 1, Vec2{380, 380});
    ASSERT_TRUE(a && tree && b && theirs);
    // The wendrel comes first and then its minions in the order of summoning. The tree is left
    // out, and so is the creature summoned for seat 1.
    EXPECT_EQ(g.unit_control().owned_units(0), (std::vector<Node*>{g.player(0), a, b}));
    std::vector<const Creature*> walk;
    for (int i = 0; i < 3; ++i) {
        rig.script.push_back(test::with_command("cycle"));
        rig.tick();
        walk.push_back(g.unit_control().selected());
    }
    // Starting from the wendrel, three steps go to the first imp, the second imp and back to the
    // wendrel, shown as null.
    EXPECT_EQ(walk, (std::vector<const Creature*>{a, b, nullptr}));
    EXPECT_EQ(g.hud().phase_label(), "MOVE (Z/X walk, Shift=high, Enter=long, 1-0=spell | N=switch entity)");
    // Labels count players from 1, so seat 0 reads as Player 1.
    EXPECT_EQ(g.hud().turn_label(), "Player 1's Turn");
}

}  // namespace qel

namespace qel {

TEST(GameUnits, AWendrelSunkInItsOwnCastGetsTheTurnBack) {
    test::MatchRig rig(nlohmann::json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    Game& g = *rig.game;
    g.picks().fire(Vec2{100, 100}, Vec2{1, 0}, 300.0, 0);
    ASSERT_EQ(g.turn_phase(), TurnPhase::FIRE);
    // Reported by hand while the wendrel's own shot is in FIRE, which is the case where the seat
    // keeps its turn.
    g.on_unit_sunk(*g.player(0));
    EXPECT_TRUE(g.turns().keeps_turn());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    EXPECT_EQ(g.current_player_index(), 0);
    // The number is still 0 as well: the seat goes on with the same turn and does not get a new
    // one.
    EXPECT_EQ(g.turns().number(), 0);
}

TEST(GameEdges, TheBorderFlashesWhenItExists) {
    struct Border : Node, ArenaBorder {
        Border() : Node("WaterBorder") {}
        int flashes = 0;
        void flash() override { ++flashes; }
    };
    test::MatchRig rig(nlohmann::json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    Border* b = rig.game->add(std::make_unique<Border>());
    // Set by hand in place of a real collision. The tick answers it with one flash and clears the
    // flag, so the same contact does not flash again in the next tick.
    rig.game->player(1)->mover->edge_hit = true;
    rig.tick();
    EXPECT_EQ(b->flashes, 1);
    EXPECT_FALSE(rig.game->player(1)->mover->edge_hit);
}

}  // namespace qel

namespace qel {

// A pick with a minion selected is the minion's: it aims, charges and drops
// the pick, and the wendrel stays as it was.
TEST(GameUnits, ASelectedMinionTakesThePickAndItsDrop) {
    test::MatchRig rig(nlohmann::json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    Game& g = *rig.game;
    Creature* imp = MinionMaker::summon(g, g, minion_spell(11), 0, Vec2{200, 380});
    ASSERT_TRUE(imp);
    // Waits up to 120 ticks for the imp to land, testing the mover before using it, so that the
    // selection and the pick meet a unit at rest.
    for (int i = 0; i < 120 && !(imp->mover && imp->mover->on_ground); ++i) rig.tick();
    rig.script.push_back(test::with_command("cycle"));
    rig.tick();
    ASSERT_EQ(g.unit_control().selected(), imp);
    ASSERT_EQ(g.turns().phase(), TurnPhase::MOVE);
    auto bolt = std::make_shared<Spell>();
    bolt->spell_name = "Spit";
    bolt->spell_id = 9001;
    bolt->spell_category = SpellCategory::BOLT;
    ASSERT_TRUE(g.picks().on_spell_selected(bolt));
    EXPECT_EQ(g.turns().phase(), TurnPhase::AIM);
    EXPECT_EQ(imp->phase, Creature::Phase::AIM);
    // The pick sets this on the selected unit alone; the wendrel's own phase and strength flag
    // must not follow.
    EXPECT_TRUE(imp->fixed_strength);
    Player* wendrel = g.player(0);
    EXPECT_EQ(wendrel->phase, Player::Phase::MOVE);
    EXPECT_FALSE(wendrel->fixed_strength);
    // Dropping undoes the pick on the same unit: the turn and the imp both return to MOVE, and the
    // strength flag is cleared so that it does not carry over to the next pick.
    g.picks().drop_pick();
    EXPECT_EQ(g.turns().phase(), TurnPhase::MOVE);
    EXPECT_EQ(imp->phase, Creature::Phase::MOVE);
    EXPECT_FALSE(imp->fixed_strength);
}

}  // namespace qel
