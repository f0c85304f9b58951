#include <gtest/gtest.h>

#include "support/MinionMatch.h"
#include "units/UnitScenarioTable.h"

namespace qel {

// The jump, fall, knockback and flight scenarios on the headless driver; the
// match tests run the same table on the match controller and compare traces.
namespace {

template <class Driver = HeadlessMatch>
void run_on_the_headless_driver(const std::vector<test::UnitScenario>& table) {
    for (const test::UnitScenario& sc : table) {
        SCOPED_TRACE(sc.name);
        Driver m(test::arena_of(sc), 7);
        Player& p = m.add_player(test::feet_of(sc, 0), sc.books ? sc.books(0) : SpellList{});
        m.add_player(test::feet_of(sc, 1), sc.books ? sc.books(1) : SpellList{});
        if (sc.books) m.make_familiars();
        m.give_control(0);
        for (int i = 0; i < 600 && !(p.mover->on_ground && m.player(1)->mover->on_ground && i > 2); ++i)
            m.tick(test::idle());
        ASSERT_TRUE(p.mover->on_ground);
        const Vec2 start = p.position;
        if (sc.before) sc.before(m, p);
        if (sc.pick) {
            ASSERT_TRUE(m.pick_spell(sc.pick));
        }
        for (const auto& s : sc.samples) m.tick(s);
        sc.check(m, p, start);
    }
}

}  // namespace

TEST(UnitScenarios, OnTheHeadlessDriver) { run_on_the_headless_driver(test::unit_scenarios()); }

TEST(UnitScenarios, FamiliarsOnTheHeadlessDriver) { run_on_the_headless_driver(test::familiar_scenarios()); }

}  // namespace qel

namespace qel {

TEST(UnitScenarios, MinionsOnTheHeadlessDriver) { run_on_the_headless_driver<MinionMatch>(test::minion_scenarios()); }

}  // namespace qel

namespace qel {

TEST(UnitScenarios, AimingOnTheHeadlessDriver) { run_on_the_headless_driver(test::aim_scenarios()); }

}  // namespace qel
