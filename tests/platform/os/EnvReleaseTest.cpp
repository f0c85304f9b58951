/*
 * With Env::DEVELOPER false, the dev_ readers must act as if the variable were unset, though it is
 * set throughout.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/os/Env.h"

namespace qel {
namespace {

TEST(EnvOutsideDeveloperBuilds, DeveloperSwitchesAreIgnored) {
    static_assert(!Env::DEVELOPER);
    ::setenv("QEL_TEST_DEV", "7", 1);
    EXPECT_EQ(Env::dev_get("QEL_TEST_DEV"), "");
    EXPECT_FALSE(Env::dev_has("QEL_TEST_DEV"));
    EXPECT_FALSE(Env::dev_flag("QEL_TEST_DEV"));
    // The result is the default 1, not the 7 that is set.
    EXPECT_EQ(Env::dev_integer("QEL_TEST_DEV", 1), 1);
    // Ordinary switches still work.
    EXPECT_EQ(Env::get("QEL_TEST_DEV"), "7");
    EXPECT_TRUE(Env::flag("QEL_TEST_DEV"));
    ::unsetenv("QEL_TEST_DEV");
}

}  // namespace
}  // namespace qel
