// The turn's rules a match the root assembles plays: the pause menu holds
// the turn clock, what strikes during a turn opening is automatic, a pick
// that closes without a cast drops the arrow's homing target, a cast that
// names one marks it, and whose turns stay private (to the HUD too).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AssembledRig.h"
#include "combat/Projectile.h"
#include "combat/UnitRef.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/MatchEventLog.h"
#include "presentation/ClassicHud.h"
#include "units/Player.h"

namespace qel {
namespace {

using nlohmann::json;
using test::AssembledRig;

// Builds the settings the tests below start from and lays the extra keys over them. A key already
// present is replaced and a new one is added: passing {"turn_time", 10} turns the base value 0
// into 10 while players and sim_seed stay as they are.
json match_of(json extra = json::object()) {
    json s{{"players", 2}, {"sim_seed", 4}, {"turn_time", 0}};
    for (auto& [k, v] : extra.items()) s[k] = v;
    return s;
}

TEST(PauseMenu, HoldsTheTurnClockOfAMatchPlayedHere) {
    test::install_content();
    AssembledRig a(MatchKind::HEADLESS_BOTS, match_of({{"turn_time", 10}}));
    ASSERT_TRUE(a.rig->start());
    ASSERT_GT(a.rig->until(TurnPhase::MOVE), 0);
    Game& g = a.game();
    const int seat = g.current_player_index();
    const int turn = g.turns().number();
    // One tick runs inside the MOVE phase before the clock is read, and the reading must still be
    // above 9 of the 10 set. That leaves enough time that the three ticks after the pause cannot
    // end the turn by themselves.
    a.rig->tick();
    const double left = g.turn_clock().left();
    ASSERT_GT(left, 9.0);
    g.hold().set_menu_paused(true);
    // A minute behind the menu: the match and its clock both stand.
    for (int i = 0; i < 60; ++i) {
        // The wall time is moved by hand along with the tick, so a clock fed by either would show
        // it. Sixty steps of 1.0 are six times the turn's 10, so a clock that kept running would
        // have timed out and handed the turn on.
        a.rig->wall += 1.0;
        a.rig->tick();
    }
    EXPECT_DOUBLE_EQ(g.turn_clock().left(), left);
    g.hold().set_menu_paused(false);
    a.rig->tick(3);
    EXPECT_EQ(g.turns().number(), turn) << "no timeout came of the pause";
    EXPECT_EQ(g.current_player_index(), seat);
    EXPECT_EQ(g.turn_phase(), TurnPhase::MOVE);
    // The clock resumes from the held value: three ticks of a sixtieth of a second take 0.05 off
    // it, so 9.5 would become 9.45. The tolerance is far below one tick, so even a single tick
    // leaked from the pause would fail here.
    EXPECT_NEAR(g.turn_clock().left(), left - 3.0 / 60.0, 1e-9);
}

// The turn clock stops with the match, whether a seat resigned or the round
// limit drew it: the time after the verdict is nobody's turn.
TEST(TurnClock, StopsAtTheVerdict) {
    test::install_content();
    struct Case {
        const char* end;
        json settings;
        json command;
    };
    // Both ways to end run through the same loop. The resignation ends the match by a command,
    // while the skips only pass turns until the limit of one round is reached.
    const Case cases[] = {
        {"a resignation", match_of({{"turn_time", 10}}), test::with_command("resign", json::array({1}))},
        {"the round limit", match_of({{"turn_time", 10}, {"round_limit", 1}}), test::with_command("skip")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        AssembledRig a(MatchKind::HEADLESS_BOTS, c.settings);
        ASSERT_TRUE(a.rig->start());
        ASSERT_GT(a.rig->until(TurnPhase::MOVE), 0);
        Game& g = a.game();
        for (int i = 0; i < 600 && !g.state().game_over; ++i) {
            // The command is queued again on each pass that finds the MOVE phase, since one skip
            // gives up only one turn and the round has a turn for each seat. The cap of 600 ticks
            // keeps a match that never ends from hanging the test.
            if (g.turn_phase() == TurnPhase::MOVE) a.rig->script.push_back(c.command);
            a.rig->tick();
        }
        ASSERT_TRUE(g.state().game_over);
        EXPECT_FALSE(g.turn_clock().running());
        // The reading is compared with itself later and not with zero, because the clock keeps
        // whatever was left when the verdict fell. The 30 passes that follow move the wall time by
        // three times the turn's length.
        const double left = g.turn_clock().left();
        for (int i = 0; i < 30; ++i) {
            a.rig->wall += 1.0;
            a.rig->tick();
        }
        EXPECT_DOUBLE_EQ(g.turn_clock().left(), left);
        EXPECT_FALSE(g.turn_clock().running());
    }
}

// The automatic marks of the blasts the match tallies.
class BlastsSeen : public MatchEventView {
public:
    // Marks pile up in the order the events are drained and are never cleared, so the latest blast
    // is the last element.
    std::vector<bool> automatic;
    // Two variants are opened in turn: the event must be a TallyNoted, and what it notes must be a
    // TallyBlastCaught. Anything else is passed over without a trace.
    void drain(std::span<const MatchEvent> events) override {
        for (const MatchEvent& e : events)
            if (const auto* t = std::get_if<TallyNoted>(&e))
                if (const auto* b = std::get_if<TallyBlastCaught>(&t->what)) automatic.push_back(b->automatic);
    }
};

// The same 40 points of damage are dealt by a direct call in both cases, so the moment of the hit
// is the only thing that differs: during the turn's opening it must be marked automatic, in the
// MOVE phase it must not.
TEST(AutoFired, IsTheTurnOpeningsMarkWhileTheMapEventsRun) {
    test::install_content();
    struct Case {
        bool in_opening;
        bool expected;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.in_opening);
        AssembledRig a(MatchKind::HEADLESS_BOTS, match_of({{"map", "Rod'Or Areririd"}, {"arma_from", 0}}),
                       test::flat_land(1280, 560, 460));
        auto seen = std::make_shared<BlastsSeen>();
        a.match.events->attach(seen);
        ASSERT_TRUE(a.rig->start());
        Game& g = a.game();
        // Waiting for MOVE would run past the opening, so this case ticks singly and stops at the
        // first tick that reports it, within 20. The assertion after the branch proves the wanted
        // moment was really reached.
        if (c.in_opening)
            for (int i = 0; i < 20 && !g.turns().opening(); ++i) a.rig->tick();
        else ASSERT_GT(a.rig->until(TurnPhase::MOVE), 0);
        ASSERT_EQ(g.turns().opening(), c.in_opening);
        const int seat = g.current_player_index();
        Player* target = g.player(1 - seat);
        const SpellPtr bomb = SpellLoader::fetch("Spells/Book of Arcane/Spells/arcane_bomb");
        ASSERT_TRUE(bomb);
        a.combat().combat()._apply_damage_to_entity(UnitRef(target), Point2::of(target->position), 40.0, *bomb, {},
                                                    UnitRef(g.player(seat)));
        // No tick follows the hit, so the events are drained by hand to bring the tally to the
        // attached view. The last mark is then read, as the opening may have tallied blasts of its
        // own before this one.
        g.drain_events();
        ASSERT_FALSE(seen->automatic.empty());
        EXPECT_EQ(seen->automatic.back(), c.expected);
    }
}

TEST(ArrowTarget, GoesWhenThePickClosesWithoutACast) {
    test::install_content();
    const std::vector<std::pair<std::string, std::function<void(AssembledRig&)>>> closes = {
        {"aim cancelled", [](AssembledRig& a) { a.game().picks().drop_pick(); }},
        {"pick dropped", [](AssembledRig& a) { a.game().picks().drop_pick(); }},
        {"turn skipped",
         [](AssembledRig& a) {
             // A skip travels as a scripted command, so unlike the direct calls above it needs a
             // tick to take effect before the target is checked.
             a.rig->script.push_back(test::with_command("skip"));
             a.rig->tick();
         }},
    };
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        AssembledRig a(MatchKind::HEADLESS_BOTS, match_of());
        ASSERT_TRUE(a.rig->start());
        ASSERT_GT(a.rig->until(TurnPhase::MOVE), 0);
        Game& g = a.game();
        g.cast_rules().set_round_lock(false);
        const SpellPtr arrow = SpellLoader::fetch("Spells/Book of Arcane/Spells/arcane_arrow");
        ASSERT_TRUE(arrow);
        ASSERT_TRUE(g.picks().on_spell_selected(arrow));
        // Selecting the arrow leaves the match waiting for a click. Executing that click stores
        // the point as the homing target, and the assertion on it matters: without it, a target
        // that was never set would pass as one that was cleared.
        ASSERT_EQ(g.click_mode(), Game::ARROW);
        const Vec2 mark{300.0, 200.0};
        ASSERT_TRUE(a.combat().execute_click_mode(g, Game::ARROW, mark));
        ASSERT_EQ(a.combat().combat()._arrow_target_pos, Point2::of(mark));
        close(a);
        EXPECT_EQ(a.combat().combat()._arrow_target_pos, Point2{});
    }
}

// A "cast" with a target pair after its charge marks an arrow's homing
// target itself; three arguments keep the clicked mark, another category
// and a target far outside any arena leave it as it was.
TEST(ArrowTarget, AFiveArgumentCastMarksTheArrowsTarget) {
    test::install_content();
    const Vec2 clicked{300.0, 200.0};
    struct Case {
        const char* what;
        const char* spell;
        json args;
        // The target each shot in flight should carry; nullopt stands for a shot that has none.
        std::optional<Vec2> homing;
    };
    const Case cases[] = {
        {"target given", "Spells/Book of Arcane/Spells/arcane_arrow", json::array({700, 300, 30, 640, 250}),
         Vec2{640.0, 250.0}},
        {"no target", "Spells/Book of Arcane/Spells/arcane_arrow", json::array({700, 300, 30}), clicked},
        {"target out of bounds", "Spells/Book of Arcane/Spells/arcane_arrow", json::array({700, 300, 30, 1e12, 5}),
         clicked},
        {"not an arrow", "Spells/Book of Arcane/Spells/arcane_bomb", json::array({700, 300, 30, 640, 250}),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssembledRig a(MatchKind::HEADLESS_BOTS, match_of());
        ASSERT_TRUE(a.rig->start());
        ASSERT_GT(a.rig->until(TurnPhase::MOVE), 0);
        Game& g = a.game();
        g.cast_rules().set_round_lock(false);
        const SpellPtr spell = SpellLoader::fetch(c.spell);
        ASSERT_TRUE(spell);
        ASSERT_TRUE(g.picks().on_spell_selected(spell));
        // An arrow first takes its click, which stores the fallback target (300, 200); a spell
        // that asks for no such click skips this. Either way the match must stand in AIM with no
        // click mode left before the cast is sent.
        if (g.click_mode() == Game::ARROW) {
            ASSERT_TRUE(a.combat().execute_click_mode(g, Game::ARROW, clicked));
        }
        ASSERT_EQ(g.turn_phase(), TurnPhase::AIM);
        ASSERT_EQ(g.click_mode(), Game::NO_MODE);
        a.rig->script.push_back(test::with_command("cast", c.args));
        std::vector<Point2> homing;
        // A shot need not exist on the tick that takes the cast, so up to 40 ticks are tried. The
        // loop stops at the first tick with shots, and each shot seen then is judged.
        for (int i = 0; i < 40 && homing.empty(); ++i) {
            a.rig->tick();
            for (const Projectile* shot : a.combat().combat().shots()) homing.push_back(shot->homing_target_pos);
        }
        ASSERT_FALSE(homing.empty()) << "the cast flew";
        // With the target given, the want is (640, 250). With 1e12 as its x the pair is ignored
        // and the clicked (300, 200) stays. The bomb carries the same pair as the first case and
        // still flies without a target.
        const Point2 want = c.homing ? Point2::of(*c.homing) : Point2::none();
        for (const Point2& h : homing) EXPECT_EQ(h, want);
    }
}

TEST(PrivateTurns, AreABotsSeatOrAnotherMachinesSeatOnlineNeverWhileWatching) {
    test::install_content();
    struct Case {
        const char* what;
        bool bot_moves, online, mine, watching, replaying;
        bool is_private;
    };
    const Case cases[] = {
        {"a person here", false, false, true, false, false, false},
        {"a bot here", true, false, true, false, false, true},
        {"a bot, a person here waits", true, false, false, false, false, true},
        {"this machine's seat online", false, true, true, false, false, false},
        {"another machine's seat", false, true, false, false, false, true},
        {"watching another seat", false, true, false, true, false, false},
        {"a bot in a replay", true, false, true, false, true, false},
        {"a bot in a replay, a person here", true, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssembledRig a(MatchKind::HEADLESS_BOTS, match_of());
        ASSERT_TRUE(a.rig->start());
        ASSERT_GT(a.rig->until(TurnPhase::MOVE), 0);
        Game& g = a.game();
        const int seat = g.current_player_index();
        // The flags are set only once MOVE is reached, since they are relative to the seat whose
        // turn it is: the bot takes that very seat, and a turn that isn't this machine's makes the
        // other of the two seats local.
        if (c.bot_moves) g.seating().set_bots({seat}, {});
        g.lockstep_session().set_online(c.online);
        g.set_local_seat(c.mine ? seat : 1 - seat);
        g.spectating().set_watching(c.watching);
        // Loading an empty log is enough to put the match in a replay, where even a bot's turn is
        // open to see.
        if (c.replaying) g.log_replay().load(nlohmann::json::object(), {});
        EXPECT_EQ(g.turn_is_private(), c.is_private);
        // The wendrel's aim meter asks the match, not a rule of its own.
        EXPECT_EQ(g.player(seat)->match()->turn_is_private(), c.is_private);
        // So does the HUD: a locked bar shows this machine's own seat (a
        // ghost of it) exactly through the private turns of others.
        ClassicHud* hud = a.rig->tree.root()->add(std::make_unique<ClassicHud>());
        hud->setup(g, 1.0);
        hud->bar_locked = true;
        // False only when a bot plays this machine's own seat. That turn is private, yet nobody
        // here waits behind it, so no ghost shows. With the bot on the other seat both halves hold
        // and the ghost appears.
        const bool own_person_waits = !c.mine || !c.bot_moves;
        EXPECT_EQ(hud->_ghost(), c.is_private && own_person_waits);
    }
}

}  // namespace
}  // namespace qel
