/*
 * Lines written through info, warn and error are read back from a LogCapture, which collects them
 * only while it is in scope.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace qel {

TEST(Log, SinksSeeEveryLevelWithPrefixJoined) {
    LogCapture capture;
    Log::info("MATCH ", "tick ", 42);
    Log::warn("TUNING ", "field ", "x", " unknown");
    Log::error("[generate_map] ", 1.5);
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[0].text, "MATCH tick 42");
    EXPECT_EQ(capture.lines()[1].level, LogLevel::WARN);
    EXPECT_EQ(capture.lines()[1].text, "TUNING field x unknown");
    EXPECT_EQ(capture.lines()[2].text, "[generate_map] 1.5");
    EXPECT_EQ(capture.errors_and_warnings(), 2u);
}

TEST(Log, CaptureStopsWhenDestroyed) {
    LogCapture outer;
    {
        // Both captures are alive for "one", so outer receives it too and ends with two lines
        // after inner is gone.
        LogCapture inner;
        Log::info("one");
        EXPECT_EQ(inner.lines().size(), 1u);
    }
    Log::info("two");
    EXPECT_EQ(outer.lines().size(), 2u);
}

}  // namespace qel
