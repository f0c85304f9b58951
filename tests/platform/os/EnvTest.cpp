/*
 * Each test sets a variable, reads it through Env and checks the value or the fallback. The
 * environment belongs to the whole process, so every variable is removed again at the end of its
 * test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {
namespace {

TEST(Env, ValuesAndFlags) {
    ::unsetenv("QEL_TEST_UNSET");
    EXPECT_EQ(Env::get("QEL_TEST_UNSET"), "");
    EXPECT_FALSE(Env::has("QEL_TEST_UNSET"));
    EXPECT_FALSE(Env::flag("QEL_TEST_UNSET"));

    struct Case { const char* value; bool flag; };
    const Case cases[] = {
        {"1", true}, {"yes", true}, {"true", true}, {"on", true}, {"anything", true}, {" ", true},
        {"", false}, {"0", false}, {"false", false}, {"FALSE", false}, {"No", false}, {"off", false},
    };
    for (const Case& c : cases) {
        ::setenv("QEL_TEST_FLAG", c.value, 1);
        EXPECT_EQ(Env::get("QEL_TEST_FLAG"), c.value);
        // True even for the empty value, where flag is false: being set and being on are different
        // questions.
        EXPECT_TRUE(Env::has("QEL_TEST_FLAG"));
        EXPECT_EQ(Env::flag("QEL_TEST_FLAG"), c.flag) << "'" << c.value << "'";
    }
    ::unsetenv("QEL_TEST_FLAG");
}

TEST(Env, Integers) {
    ::unsetenv("QEL_TEST_INT");
    EXPECT_EQ(Env::integer("QEL_TEST_INT", 20), 20);
    struct Case { const char* value; int64_t expected; bool logs; };
    // The whole text has to be a number that fits, so "12ms", a leading space and twenty nines all
    // give the default 20 and one log line.
    const Case cases[] = {
        {"30", 30, false}, {"-5", -5, false}, {"0", 0, false},
        {"", 20, true}, {"12ms", 20, true}, {" 12", 20, true}, {"1.5", 20, true},
        {"99999999999999999999", 20, true},
    };
    for (const Case& c : cases) {
        ::setenv("QEL_TEST_INT", c.value, 1);
        // Made anew in each round, so its count starts from zero.
        LogCapture log;
        EXPECT_EQ(Env::integer("QEL_TEST_INT", 20), c.expected) << "'" << c.value << "'";
        EXPECT_EQ(log.errors_and_warnings(), c.logs ? 1u : 0u) << "'" << c.value << "'";
    }
    ::unsetenv("QEL_TEST_INT");
}

TEST(Env, DeveloperSwitchesFollowTheBuild) {
    ::setenv("QEL_TEST_DEV", "7", 1);
#ifdef QEL_DEVELOPER_BUILD
    EXPECT_EQ(Env::dev_get("QEL_TEST_DEV"), "7");
    EXPECT_TRUE(Env::dev_has("QEL_TEST_DEV"));
    EXPECT_TRUE(Env::dev_flag("QEL_TEST_DEV"));
    EXPECT_EQ(Env::dev_integer("QEL_TEST_DEV", 1), 7);
#endif
    ::unsetenv("QEL_TEST_DEV");
    // Holds in both kinds of build, as the variable is gone.
    EXPECT_FALSE(Env::dev_flag("QEL_TEST_DEV"));
}

}  // namespace
}  // namespace qel
