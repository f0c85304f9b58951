/*
 * Tests QEL_ASSERT, which yields the value of its condition and logs an error line when it is
 * false. LogCapture sees the lines, while ContractCapture counts broken contracts and lets the
 * test go on in a checked build, where they would otherwise end the process.
 */
#include "platform/log/Assert.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

// Counts how often the message argument is evaluated; it stays 0 while the condition holds, so
// costly messages are free on the good path.
int g_built = 0;
int built_message() { return ++g_built; }

TEST(Contract, AKeptContractIsSilentAndBuildsNoMessage) {
    LogCapture log;
    g_built = 0;
    EXPECT_TRUE(QEL_ASSERT(1 + 1 == 2, "never built ", built_message()));
    EXPECT_EQ(g_built, 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST(Contract, ABrokenContractLogsOneLineAndAnswersFalse) {
    LogCapture log;
    ContractCapture contracts;
    const int key = 12;
    EXPECT_FALSE(QEL_ASSERT(key < 10, "tile key ", key, " outside 0..9"));
    EXPECT_FALSE(QEL_ASSERT(key < 5));
    EXPECT_EQ(contracts.count(), 2);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.count(LogLevel::ERROR), 2u);
    // The path from the tree's own folders, the condition, then the message.
    const std::string& first = log.lines()[0].text;
    EXPECT_EQ(first.rfind("CONTRACT ", 0), 0u) << first;
    EXPECT_NE(first.find("platform/log/AssertTest.cpp:"), std::string::npos) << first;
    EXPECT_NE(first.find(": key < 10: tile key 12 outside 0..9"), std::string::npos) << first;
    EXPECT_EQ(contracts.last(), log.lines()[1].text);
    // The last 9 characters are exactly ": key < 5": without a message the line ends after the
    // condition.
    EXPECT_EQ(contracts.last().substr(contracts.last().size() - 9), ": key < 5");
}

TEST(Contract, CapturesNest) {
    ContractCapture outer;
    {
        ContractCapture inner;
        QEL_ASSERT(false, "inner");
        EXPECT_EQ(inner.count(), 1);
    }
    QEL_ASSERT(false, "outer");
    // Still 1 and not 2, because the inner capture kept its own break to itself; after its scope
    // the outer one receives them again.
    EXPECT_EQ(outer.count(), 1);
    EXPECT_NE(outer.last().find("outer"), std::string::npos);
}

// Developer and sanitizer builds stop on a broken contract; a player's build
// logs it and goes on (the caller refuses).
TEST(Contract, OnlyACheckedBuildStops) {
    if constexpr (Contract::CHECKED) {
        // This style runs the test binary anew for the child process instead of only forking,
        // which matters if other threads exist.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(QEL_ASSERT(false, "stop here"), "CONTRACT .*: false: stop here");
    } else {
        LogCapture log;
        EXPECT_FALSE(QEL_ASSERT(false, "go on"));
        EXPECT_EQ(log.count(LogLevel::ERROR), 1u);
    }
}

}  // namespace
}  // namespace qel
