#include <gtest/gtest.h>

#include "units/UnitScenarioTable.h"

namespace qel {

// The jump, fall, knockback and flight scenarios on the headless driver; the
// match tests run the same table on the match controller and compare traces.
TEST(UnitScenarios, OnTheHeadlessDriver) {
    for (const test::UnitScenario& sc : test::unit_scenarios()) {
        SCOPED_TRACE(sc.name);
        HeadlessMatch m(test::arena_of(sc), 7);
        Player& p = m.add_player(test::feet_of(sc, 0));
        m.add_player(test::feet_of(sc, 1));
        m.give_control(0);
        test::settle(m);
        ASSERT_TRUE(p.mover->on_ground);
        const Vec2 start = p.position;
        if (sc.before) sc.before(m, p);
        for (const auto& s : sc.samples) m.tick(s);
        sc.check(m, p, start);
    }
}

}  // namespace qel
