// The sandbox played headless.

#include <gtest/gtest.h>

#include "PracticeRig.h"
#include "units/Player.h"

namespace qel {
namespace {

using test::PracticeRig;

// health_line is compared with the hp seen one tick earlier: 250 to 210 reads "last -40", then 210
// to 235 reads "last +25". Each hp change therefore needs its own tick before the line is read.
TEST(SandboxMatch, StandsFallenSeatsUpAndNeverEnds) {
    PracticeRig r(Sandbox::settings_for());
    ASSERT_TRUE(r.begin());
    Sandbox& s = *r.sandbox();
    Game& g = r.g();
    EXPECT_EQ(g.player(1)->display_name, "Dummy");
    EXPECT_EQ(s.health_line, "Dummy 250 / 250");
    g.player(1)->hp = 210;
    r.tick();
    EXPECT_EQ(s.health_line, "Dummy 210 / 250   (last -40)");
    g.player(1)->hp = 235;
    r.tick();
    EXPECT_EQ(s.health_line, "Dummy 235 / 250   (last +25)");
    // The fall is not mended at once. The test waits for a MOVE phase and gives it one more tick
    // before it expects the full 250 hp back.
    g.player(1)->hp = 0;
    ASSERT_GE(r.until([&] { return g.turn_phase() == TurnPhase::MOVE; }), 0);
    r.tick();
    EXPECT_EQ(g.player(1)->hp, 250);
    EXPECT_FALSE(g.player_dead(1));
    EXPECT_FALSE(g.game_over);
    EXPECT_EQ(g.game_winner, -2);
}

TEST(SandboxMatch, PlayAsDummyAndBack) {
    PracticeRig r(Sandbox::settings_for());
    ASSERT_TRUE(r.begin());
    Sandbox& s = *r.sandbox();
    Game& g = r.g();
    ASSERT_GE(r.until([&] { return g.turn_phase() == TurnPhase::MOVE && g.current_player_index() == 0; }), 0);
    // A skip of seat 0's turn gives the turn back to seat 0: the dummy is skipped.
    r.play(test::with_command("skip"));
    ASSERT_GE(r.until([&] { return g.turn_phase() == TurnPhase::MOVE; }), 0);
    EXPECT_EQ(g.current_player_index(), 0);
    EXPECT_EQ(s.switch_label(g), "Play as Dummy");
    ASSERT_TRUE(s.switch_player(g));
    // switch_player hands the turn over by queueing a skip, so the change of seat travels with the
    // commands. The skip sent through play above is not in this list.
    EXPECT_EQ(r.queued, std::vector<std::string>{"skip"});
    ASSERT_GE(r.until([&] { return g.turn_phase() == TurnPhase::MOVE && g.current_player_index() == 1; }), 0);
    EXPECT_EQ(s.switch_label(g), "Back to Me");
    EXPECT_TRUE(s.remove_disabled(g));
    ASSERT_TRUE(s.switch_player(g));
    // The flag drops as soon as the switch is made, while the turn itself comes back later, so the
    // seat is only checked after the wait below.
    EXPECT_FALSE(s.dummy_plays);
    ASSERT_GE(r.until([&] { return g.turn_phase() == TurnPhase::MOVE && g.current_player_index() == 0; }), 0);
    // The same skip as at the start, now after a switch there and back: seat 0 must again follow
    // itself, so no trace of the dummy's turn order is left.
    r.play(test::with_command("skip"));
    ASSERT_GE(r.until([&] { return g.turn_phase() == TurnPhase::MOVE; }), 0);
    EXPECT_EQ(g.current_player_index(), 0);
}

TEST(SandboxMatch, RemoveResetAndPlace) {
    PracticeRig r(Sandbox::settings_for());
    ASSERT_TRUE(r.begin());
    Sandbox& s = *r.sandbox();
    Game& g = r.g();
    ASSERT_TRUE(s.remove_dummy(g));
    EXPECT_EQ(s.remove_label(), "Place Dummy");
    EXPECT_TRUE(s.switch_disabled(g));
    // 17 is neither 0 nor the full 250, so a reset that went through while the dummy is removed
    // would show.
    g.player(1)->hp = 17;
    s.reset_dummy(g);
    EXPECT_EQ(g.player(1)->hp, 17) << "reset does nothing while removed";
    s.start_placing(g);
    EXPECT_TRUE(s.remove_disabled(g));
    // Inside the ground and outside the arena: refused.
    EXPECT_FALSE(s.place_dummy(g, Vec2{500, 800}));
    EXPECT_FALSE(s.place_dummy(g, Vec2{-20, 300}));
    EXPECT_FALSE(s.place_dummy(g, Vec2{5000, 300}));
    // A refused spot leaves placing on, so another spot can be tried without a new start_placing.
    EXPECT_TRUE(s.placing);
    // Over open air it stands there and falls.
    ASSERT_TRUE(s.place_dummy(g, Vec2{500, 300}));
    EXPECT_FALSE(s.removed);
    EXPECT_FALSE(s.placing);
    EXPECT_EQ(g.player(1)->hp, 250);
    // y grows downwards, so a falling dummy ends with the larger pos_y.
    const float y0 = g.player(1)->mover->pos_y;
    r.tick(30);
    EXPECT_GT(g.player(1)->mover->pos_y, y0);
}

TEST(SandboxMatch, AnArenaWithoutSpotsReloadsOnce) {
    // Water everywhere: no column has ground to stand on.
    PracticeRig r(Sandbox::settings_for(), test::flat_land(960, 480, 470));
    int reloads = 0;
    // The counter is hooked in before begin, so a reload asked for during the start would be
    // counted as well.
    change_ports(r.g(), [&](MatchPorts& p) { p.reload_screen = [&] { ++reloads; }; });
    ASSERT_TRUE(r.begin());
    Sandbox& s = *r.sandbox();
    Game& g = r.g();
    EXPECT_FALSE(s.restore(g, 0));
    EXPECT_EQ(reloads, 1);
    // The second failure must not ask again: an arena with no place to stand would otherwise
    // reload over and over.
    EXPECT_FALSE(s.restore(g, 0));
    EXPECT_EQ(reloads, 1);
}

}  // namespace
}  // namespace qel
