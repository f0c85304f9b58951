/*
 * Checks two small seat helpers without a match: the colour for a seat index, and the stack of
 * shields that takes damage before the body does.
 */
#include <gtest/gtest.h>

#include "units/ShieldStack.h"
#include "units/TeamColors.h"

namespace qel {

TEST(TeamColors, SixSeatsThenWhite) {
    EXPECT_EQ(TeamColors::get_ffa_color(0), (Color{1, 0, 0}));
    EXPECT_EQ(TeamColors::get_ffa_color(3), (Color{1, 1, 0}));
    EXPECT_EQ(TeamColors::get_ffa_color(5), (Color{0, 1, 1}));
    EXPECT_EQ(TeamColors::get_ffa_color(6), Color::white());
    // Indexes on both sides of 0 to 5 give white.
    EXPECT_EQ(TeamColors::get_ffa_color(-1), Color::white());
}

TEST(ShieldStack, NewestAbsorbsFirstAndUsedUpRecordsLeave) {
    ShieldStack s;
    s.add_shield(30);
    s.add_shield(20);
    // The newer 20 goes first and leaves the stack, then the 30 takes the other 5; nothing is left
    // over.
    EXPECT_EQ(s.absorb(25), 0);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s.records()[0].capacity, 30);
    EXPECT_EQ(s.records()[0].absorbed, 5);
    EXPECT_EQ(s.total(), 25);
    // Only 25 remain, so 35 of the 60 come back.
    EXPECT_EQ(s.absorb(60), 35);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.total(), 0);
}

TEST(ShieldStack, NonPositiveShieldsAreNotAddedAndCounterStaysZero) {
    ShieldStack s;
    s.add_shield(0);
    s.add_shield(-5);
    EXPECT_TRUE(s.empty());
    s.add_shield(10);
    // Just 3 of 50 are left, so absorb(3) uses this record up and only the plain 10 remains.
    s.push(ShieldRecord{50, 47, 0.0, true});
    s.absorb(3);
    for (const ShieldRecord& r : s.records()) EXPECT_EQ(r.counter, 0.0);
    s.keep_familiar_only();
    ASSERT_EQ(s.size(), 0u);
}

}  // namespace qel
