/*
 * Checks a play log's desync flag: the first mark returns true, repeats return false, and clearing
 * it makes the next mark news again.
 */
#include "match/PlayLog.h"

#include <gtest/gtest.h>

namespace qel {

TEST(PlayLog, ADifferenceIsMarkedOnceUntilAResyncClearsIt) {
    PlayLog log;
    EXPECT_FALSE(log.desynced());
    EXPECT_TRUE(log.mark_desynced()) << "the first difference is news";
    EXPECT_FALSE(log.mark_desynced()) << "later ones are not";
    EXPECT_TRUE(log.desynced());
    log.clear_desync();
    EXPECT_FALSE(log.desynced());
    EXPECT_TRUE(log.mark_desynced());
}

}  // namespace qel
