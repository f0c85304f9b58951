/*
 * Checks how a font family list is parsed into names and a weight, and how such names are resolved
 * to a font file on the machine. Parsing needs no fonts; the lookup test skips itself where DejaVu
 * Sans is missing, because its expected file names belong to that family.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gfx/text/FontLocator.h"

namespace qel {
namespace {

std::string file_name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// A weight above the range is clamped, 1200 to 900, a word such as bold gives the default 400, and
// blank entries vanish.
TEST(FontLocator, FamilyListsParseWithAnOptionalWeight) {
    struct Case {
        const char* text;
        std::vector<std::string> families;
        int weight;
    } cases[] = {
        {"Segoe UI, Noto Sans, Helvetica Neue, Arial, sans-serif",
         {"Segoe UI", "Noto Sans", "Helvetica Neue", "Arial", "sans-serif"},
         400},
        {"'Noto Sans', \"Arial\":700", {"Noto Sans", "Arial"}, 700},
        {"DejaVu Sans:1200", {"DejaVu Sans"}, 900},
        {"DejaVu Sans:bold", {"DejaVu Sans"}, 400},
        {" , ,", {}, 400},
    };
    for (const Case& c : cases) {
        // Zero is no expected weight, so a parser that never wrote it would fail.
        int weight = 0;
        EXPECT_EQ(FontLocator::parse_family_list(c.text, weight), c.families) << c.text;
        EXPECT_EQ(weight, c.weight) << c.text;
    }
}

TEST(FontLocator, TheFirstInstalledFamilyWinsNotASubstitute) {
    const std::string dejavu = FontLocator::find({"DejaVu Sans"});
    if (dejavu.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_EQ(file_name(dejavu), "DejaVuSans.ttf");
    EXPECT_EQ(FontLocator::find({"Qel No Such Family", "DejaVu Sans"}), dejavu);
    EXPECT_EQ(FontLocator::find({"Qel No Such Family", "Qel Nor This"}), "");
    EXPECT_FALSE(FontLocator::find({"Qel No Such Family", "sans-serif"}).empty());
    EXPECT_EQ(file_name(FontLocator::find({"DejaVu Sans"}, 700)), "DejaVuSans-Bold.ttf");
}

}  // namespace
}  // namespace qel
