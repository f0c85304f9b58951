/*
 * Feeds a probe made-up tick times in microseconds and checks which gaps between neighbouring
 * ticks come back as slow, while counting the logged ones stays with the caller.
 */
#include "match/SlowTickProbe.h"

#include <gtest/gtest.h>

namespace qel {

TEST(SlowTickProbe, ReportsOnlyGapsOverItsLimit) {
    struct Case {
        int64_t limit_us;
        int64_t gap_us;
        bool slow;
    };
    // The limit itself is not slow: 1000 passes and 1001 is reported. A limit of 0 reports
    // nothing, even for a gap of a second.
    const Case cases[] = {{1000, 999, false}, {1000, 1000, false}, {1000, 1001, true}, {0, 1'000'000, false}};
    for (const Case& c : cases) {
        SlowTickProbe probe;
        probe.set_limit_us(c.limit_us);
        EXPECT_FALSE(probe.slow_gap_us(5000)) << "the first tick has nothing to measure";
        const std::optional<int64_t> gap = probe.slow_gap_us(5000 + c.gap_us);
        EXPECT_EQ(gap.has_value(), c.slow) << "limit " << c.limit_us << " gap " << c.gap_us;
        EXPECT_EQ(gap.value_or(c.gap_us), c.gap_us);
    }
}

TEST(SlowTickProbe, MeasuresFromThePreviousStartNotTheLastSlowOne) {
    SlowTickProbe probe;
    probe.set_limit_us(100);
    probe.slow_gap_us(0);
    ASSERT_TRUE(probe.slow_gap_us(500));
    // 550 - 500 = 50 is within the limit; measured from 0 it would be 550 and slow.
    EXPECT_FALSE(probe.slow_gap_us(550));
    EXPECT_EQ(probe.logged(), 0) << "the caller counts what it logged";
    probe.note_logged();
    EXPECT_EQ(probe.logged(), 1);
}

}  // namespace qel
