// The gallery's command line: what it takes, and a clear line for what it refuses.

#include <gtest/gtest.h>

#include "GalleryOptions.h"

namespace qel {
namespace {

// Parses argument lists and checks the options that come back, or the message when none do. The
// folder may stand before or after the options, and a choice by book leaves the list of ids empty.
TEST(GalleryOptions, ReadsTheFolderAndTheChoiceOfSpells) {
    std::string error;
    auto o = GalleryOptions::parse({"out", "--spells", "3,15,200"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->out_folder, "out");
    EXPECT_EQ(o->ids, (std::vector<int>{3, 15, 200}));
    o = GalleryOptions::parse({"--per-book", "2", "out"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->per_book, 2);
    EXPECT_TRUE(o->ids.empty());
}

TEST(GalleryOptions, RefusesWhatDoesNotRead) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Each row breaks one rule, and only a part of the message is compared, so its wording may
    // grow around that part. For the count per book, 0 and 13 are refused as out of range and 2x
    // because text follows the number.
    const Case cases[] = {
        {{}, "no output folder"},
        {{"--per-book", "2"}, "no output folder"},
        {{"out", "--per-book"}, "--per-book takes"},
        {{"out", "--per-book", "0"}, "--per-book takes"},
        {{"out", "--per-book", "13"}, "--per-book takes"},
        {{"out", "--per-book", "2x"}, "--per-book takes"},
        {{"out", "--spells"}, "--spells takes"},
        {{"out", "--spells", "1,,2"}, "--spells takes"},
        {{"out", "--spells", "1,-2"}, "--spells takes"},
        {{"out", "--spells", "1000"}, "--spells takes"},
        {{"out", "--spells", "1", "--per-book", "1"}, "exclude each other"},
        {{"out", "other"}, "one output folder"},
        {{"out", "--fast"}, "unknown option --fast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::string error;
        EXPECT_FALSE(GalleryOptions::parse(c.args, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::vector<std::string> many = {"out", "--spells", "0"};
    // The list starts with one id and gains MAX_IDS more, so it ends exactly one over the limit.
    for (int i = 1; i <= GalleryOptions::MAX_IDS; ++i) many.back() += ",1";
    std::string error;
    EXPECT_FALSE(GalleryOptions::parse(many, error)) << "more ids than a run takes";
}

}  // namespace
}  // namespace qel
