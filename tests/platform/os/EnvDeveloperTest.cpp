/*
 * In a build where Env::DEVELOPER is true, the dev_ readers must return what the environment
 * holds.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {
namespace {

TEST(EnvInDeveloperBuilds, DeveloperSwitchesAreRead) {
    // Stops the compile if this test is built without the developer setting.
    static_assert(Env::DEVELOPER);
    ::setenv("QEL_TEST_DEV", "7", 1);
    EXPECT_EQ(Env::dev_get("QEL_TEST_DEV"), "7");
    EXPECT_TRUE(Env::dev_has("QEL_TEST_DEV"));
    EXPECT_TRUE(Env::dev_flag("QEL_TEST_DEV"));
    EXPECT_EQ(Env::dev_integer("QEL_TEST_DEV", 1), 7);
    LogCapture log;
    ::setenv("QEL_TEST_DEV", "seven", 1);
    // Text that is no number gives the default and one log line.
    EXPECT_EQ(Env::dev_integer("QEL_TEST_DEV", 1), 1);
    EXPECT_EQ(log.errors_and_warnings(), 1u);
    ::unsetenv("QEL_TEST_DEV");
    EXPECT_FALSE(Env::dev_has("QEL_TEST_DEV"));
}

}  // namespace
}  // namespace qel
