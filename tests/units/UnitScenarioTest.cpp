#include <gtest/gtest.h>

#include "units/UnitScenarioTable.h"

namespace qel {

// The jump, fall, knockback and flight scenarios on the headless driver; the
// match tests run the same table on the match controller and compare traces.
namespace {

void run_on_the_headless_driver(const std::vector<test::UnitScenario>& table) {
    for (const test::UnitScenario& sc : table) {
        SCOPED_TRACE(sc.name);
        HeadlessMatch m(test::arena_of(sc), 7);
        Player& p = m.add_player(test::feet_of(sc, 0), sc.books ? sc.books(0) : SpellList{});
        m.add_player(test::feet_of(sc, 1), sc.books ? sc.books(1) : SpellList{});
        if (sc.books) m.make_familiars();
        m.give_control(0);
        test::settle(m);
        ASSERT_TRUE(p.mover->on_ground);
        const Vec2 start = p.position;
        if (sc.before) sc.before(m, p);
        for (const auto& s : sc.samples) m.tick(s);
        sc.check(m, p, start);
    }
}

}  // namespace

TEST(UnitScenarios, OnTheHeadlessDriver) { run_on_the_headless_driver(test::unit_scenarios()); }

TEST(UnitScenarios, FamiliarsOnTheHeadlessDriver) { run_on_the_headless_driver(test::familiar_scenarios()); }

}  // namespace qel
