// The committed figure and wave pictures are exactly what the drawing tool
// writes: it is run into a fresh folder and every file compared byte for byte.

#include <gtest/gtest.h>

#include "ToolOutputCheck.h"

namespace {

TEST(LooksContent, TheToolRewritesTheCommittedPicturesByteForByte) {
    EXPECT_GT(qel::test::compare_tool_output(QEL_LOOKS_ART, "", "looks_art"), 400);
}

}  // namespace
