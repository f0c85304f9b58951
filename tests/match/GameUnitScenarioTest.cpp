#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/GameUnitRig.h"
#include "support/MinionMatch.h"
#include "units/MoveScenarioTable.h"
#include "units/UnitScenarioTable.h"

namespace qel {

namespace {

// Both drivers from the same resting state; `before` on each, then the
// samples, the traces compared after every tick (the first difference ends
// the run). Returns the traces were equal.
template <class Driver = HeadlessMatch>
struct SideBySide {
    explicit SideBySide(std::function<std::shared_ptr<Image>()> arena_maker = test::scenario_arena,
                        std::function<Vec2(int)> feet_of_role = test::scenario_feet,
                        std::function<SpellList(int)> books_of_role = nullptr)
        : arena(std::move(arena_maker)),
          role_feet(std::move(feet_of_role)),
          role_books(std::move(books_of_role)),
          g(arena()) {}
    std::function<std::shared_ptr<Image>()> arena;
    std::function<Vec2(int)> role_feet;
    std::function<SpellList(int)> role_books;
    test::GameUnitRig g;
    std::unique_ptr<Driver> m;
    Vec2 start_g, start_m;

    bool begin() {
        if (!g.start()) return false;
        const int acting = g.active();
        auto feet = [this, acting](int s) { return role_feet(s == acting ? 0 : 1); };
        std::function<SpellList(int)> books;
        if (role_books) books = [this, acting](int s) { return role_books(s == acting ? 0 : 1); };
        if (books) g.give_books(books);
        for (int s = 0; s < g.game().seat_count(); ++s) g.place(s, feet(s));
        g.settle();
        m = std::make_unique<Driver>(arena(), g.game().setup().sim_seed);
        g.mirror(*m, feet, books);
        start_g = g.acting().position;
        start_m = m->player(acting)->position;
        return g.acting().mover->on_ground && g.game().turn_phase() == TurnPhase::MOVE;
    }
    Player& pg() { return g.acting(); }
    Player& pm() { return *m->player(g.active()); }

    void run(const std::vector<nlohmann::json>& samples) {
        EXPECT_EQ(test::unit_trace_line(g.game()), test::unit_trace_line(*m)) << "before the first sample";
        for (size_t i = 0; i < samples.size(); ++i) {
            g.tick(samples[i]);
            m->tick(samples[i]);
            const std::string a = test::unit_trace_line(g.game());
            const std::string b = test::unit_trace_line(*m);
            if (a != b) {
                ADD_FAILURE() << "tick " << i << " differs\n controller " << a << "\n driver     " << b;
                return;
            }
        }
        EXPECT_EQ(g.game().sim_frame(), m->sim_frame());
        const int seats = g.game().seat_count();
        EXPECT_EQ(test::per_seat(g.game().jumps, seats), m->jumps);
        EXPECT_EQ(test::per_seat(g.game().steps, seats), m->steps);
        EXPECT_EQ(test::per_seat(g.game().sinkings, seats), m->sinkings);
        EXPECT_EQ(test::per_seat(g.game().jars_destroyed, seats), m->jars_destroyed);
        EXPECT_EQ(g.game().turn_phase(), m->turn_phase());
    }
};

template <class Driver = HeadlessMatch>
void run_side_by_side(const std::vector<test::UnitScenario>& table) {
    for (const test::UnitScenario& sc : table) {
        SCOPED_TRACE(sc.name);
        SideBySide<Driver> both([&sc] { return test::arena_of(sc); },
                                [&sc](int role) { return test::feet_of(sc, role); }, sc.books);
        ASSERT_TRUE(both.begin());
        if (sc.before) {
            sc.before(both.g.game(), both.pg());
            sc.before(*both.m, both.pm());
        }
        if (sc.pick) {
            // The bar's pick on the controller, the driver's own on the driver.
            ASSERT_TRUE(both.g.game().picks().on_spell_selected(sc.pick));
            ASSERT_TRUE(both.m->pick_spell(sc.pick));
        }
        both.run(sc.samples);
        sc.check(both.g.game(), both.pg(), both.start_g);
        sc.check(*both.m, both.pm(), both.start_m);
    }
}

}  // namespace

TEST(GameUnitScenarios, JumpsFallsKnocksSeaTowersAndFlightTraceAsOnTheHeadlessDriver) {
    run_side_by_side(test::unit_scenarios());
}

TEST(GameUnitScenarios, FamiliarsTraceAsOnTheHeadlessDriver) { run_side_by_side(test::familiar_scenarios()); }

TEST(GameUnitScenarios, WalkingTracesAsOnTheHeadlessDriver) {
    for (const test::FacadeMoveScenario& sc : test::facade_move_scenarios()) {
        SCOPED_TRACE(sc.name);
        SideBySide<> both;
        ASSERT_TRUE(both.begin());
        if (sc.before) {
            sc.before(both.pg());
            sc.before(both.pm());
        }
        both.run(sc.samples);
        sc.check(both.g.game(), both.pg(), both.start_g.x);
        sc.check(*both.m, both.pm(), both.start_m.x);
    }
}

}  // namespace qel

namespace qel {

// The minions' driver is the headless driver with the match's minion side.
TEST(GameUnitScenarios, MinionsTraceAsOnTheHeadlessDriver) { run_side_by_side<MinionMatch>(test::minion_scenarios()); }

}  // namespace qel

namespace qel {

TEST(GameUnitScenarios, AimingTracesAsOnTheHeadlessDriver) { run_side_by_side(test::aim_scenarios()); }

}  // namespace qel

namespace qel {

// Where the two drivers part on purpose: the controller's pick rules are its
// own (the driver's pick is a bare stand-in for the spell bar).
TEST(GameUnitScenarios, PickRulesOnlyTheControllerHas) {
    // A pick made mid-jump: both refuse it, but the controller holds it for
    // the landing (it then opens the aim for a spell of the seat's bar; this
    // one is on no bar, so the landing only lets it go).
    {
        SideBySide<> both;
        ASSERT_TRUE(both.begin());
        both.g.tick(test::Sample().press("high_jump"));
        both.m->tick(test::Sample().press("high_jump"));
        const SpellPtr ball = test::scenario_ball();
        EXPECT_FALSE(both.g.game().picks().on_spell_selected(ball));
        EXPECT_FALSE(both.m->pick_spell(ball));
        EXPECT_EQ(both.g.game().picks().held_pick(), ball);
        for (int i = 0; i < 120; ++i) {
            both.g.tick(test::idle());
            both.m->tick(test::idle());
        }
        EXPECT_EQ(both.g.game().picks().held_pick(), nullptr);
        EXPECT_EQ(both.g.game().turn_phase(), TurnPhase::MOVE);
        EXPECT_EQ(both.m->turn_phase(), TurnPhase::MOVE);
        EXPECT_EQ(test::unit_trace_line(both.g.game()), test::unit_trace_line(*both.m));
    }
    // Walking keys while aiming: the controller's per-tick pick drop lets the
    // pick go and the wendrel walks.
    {
        SideBySide<> both;
        ASSERT_TRUE(both.begin());
        ASSERT_TRUE(both.g.game().picks().on_spell_selected(test::scenario_ball()));
        ASSERT_TRUE(both.m->pick_spell(test::scenario_ball()));
        for (int i = 0; i < 30; ++i) {
            both.g.tick(test::Sample().hold("move_right"));
            both.m->tick(test::Sample().hold("move_right"));
        }
        EXPECT_EQ(both.g.game().turn_phase(), TurnPhase::MOVE);
        EXPECT_EQ(both.pg().phase, Player::Phase::MOVE);
        EXPECT_GT(both.pg().position.x, both.start_g.x + 10.0f);
        // The driver has no such rule: it stays aiming and does not walk.
        EXPECT_EQ(both.m->turn_phase(), TurnPhase::AIM);
        EXPECT_EQ(both.pm().phase, Player::Phase::AIM);
        EXPECT_EQ(both.pm().position.x, both.start_m.x);
    }
}

}  // namespace qel

namespace qel {

// A cast fires alike: the same shot (start, direction, power) on the same
// tick, the traces equal through it. What follows the shot is the combat
// side's (projectiles, the resolve), which the driver does not have.
TEST(GameUnitScenarios, ACastFiresTheSameShot) {
    struct Shot {
        Vec2 start, direction;
        double power;
        bool operator==(const Shot&) const = default;
    };
    const struct Case {
        const char* name;
        double x, y, ticks;
    } cases[] = {{"up right, a short charge", 400, 286, 10},
                 {"down left, a long charge", 100, 420, 50},
                 {"straight up", 300, 0, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SideBySide<> both;
        ASSERT_TRUE(both.begin());
        std::vector<Shot> on_g, on_m;
        both.pg().fired_projectile.connect([&on_g](Vec2 s, Vec2 d, double p) { on_g.push_back({s, d, p}); });
        both.pm().fired_projectile.connect([&on_m](Vec2 s, Vec2 d, double p) { on_m.push_back({s, d, p}); });
        ASSERT_TRUE(both.g.game().picks().on_spell_selected(test::scenario_ball()));
        ASSERT_TRUE(both.m->pick_spell(test::scenario_ball()));
        std::vector<nlohmann::json> samples(5, test::Sample().at(c.x, c.y));
        samples.push_back(test::Sample().at(c.x, c.y).command("cast", {c.x, c.y, c.ticks}));
        both.run(samples);
        ASSERT_EQ(on_g.size(), 1u);
        EXPECT_TRUE(on_g == on_m);
        // The shot goes off inside the tick, which then moves on to the resolve.
        EXPECT_EQ(both.g.game().turn_phase(), TurnPhase::RESOLVE);
        EXPECT_EQ(both.m->turn_phase(), TurnPhase::RESOLVE);
    }
}

}  // namespace qel
