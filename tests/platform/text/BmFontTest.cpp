/*
 * Checks bitmap fonts described in the BMFont text format, from the bare description up to placed
 * glyphs. One small description serves two of the tests: the first parses it and reads the values
 * back, the last writes it to disk beside a page picture and measures text through FontLibrary.
 * Between them, a table of broken descriptions must each give a null font. The expected widths and
 * rectangles are written as sums of the numbers in the description, so a change there has to be
 * carried into the tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gfx/FontRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/text/BmFont.h"
#include "platform/gfx/text/FontLibrary.h"
#include "platform/image/ImageIO.h"

namespace qel {
namespace {

// Small enough to work out by hand: A and B lie side by side on the page, at x 0 to 8 and 8 to 15.
// The space has no picture but still advances by 4, and the pair A, B is drawn 2 closer.
const char* SMALL_FONT = R"(info face="Small" size=15 bold=0 italic=0 charset="" unicode=1 stretchH=100
common lineHeight=17 base=13 scaleW=64 scaleH=64 pages=1 packed=0
page id=0 file="small_0.png"
chars count=3
char id=65   x=0     y=0     width=8     height=10    xoffset=0     yoffset=3     xadvance=9     page=0  chnl=15
char id=66   x=8     y=0     width=7     height=10    xoffset=1     yoffset=3     xadvance=8     page=0  chnl=15
char id=32   x=0     y=0     width=0     height=0     xoffset=0     yoffset=13    xadvance=4     page=0  chnl=15
kernings count=1
kerning first=65  second=66  amount=-2
)";

TEST(BmFont, ReadsMetricsGlyphsAndKerning) {
    auto font = BmFont::parse(SMALL_FONT);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->size(), 15);
    EXPECT_EQ(font->line_height(), 17);
    EXPECT_EQ(font->ascent(), 13);
    // Not a field of the description but derived from it: line height 17 less base 13.
    EXPECT_EQ(font->descent(), 4);
    EXPECT_EQ(font->page_files(), std::vector<std::string>{"small_0.png"});
    const BmFont::Char* b = font->find('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 8);
    EXPECT_EQ(b->xoffset, 1);
    EXPECT_EQ(font->kerning('A', 'B'), -2);
    // Kerning belongs to the ordered pair; the reverse pair is not listed and gives 0.
    EXPECT_EQ(font->kerning('B', 'A'), 0);
    EXPECT_EQ(font->find('Z'), nullptr);
}

// Parsing is all or nothing: one bad line or one missing part gives null, not a font with gaps.
TEST(BmFont, MalformedDescriptionsAreRefused) {
    struct Case {
        const char* why;
        std::string text;
    } cases[] = {
        {"no common line", "page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 xadvance=1\n"},
        {"no chars", "common lineHeight=17 base=13 pages=1\npage id=0 file=\"a.png\"\n"},
        {"page outside the folder", "common lineHeight=17 base=13\npage id=0 file=\"../secret.png\"\n"
                                    "char id=65 x=0 y=0 width=1 height=1 xadvance=1\n"},
        {"absolute page", "common lineHeight=17 base=13\npage id=0 file=\"/etc/a.png\"\n"
                          "char id=65 x=0 y=0 width=1 height=1 xadvance=1\n"},
        {"char on a missing page", "common lineHeight=17 base=13\npage id=0 file=\"a.png\"\n"
                                   "char id=65 x=0 y=0 width=1 height=1 xadvance=1 page=3\n"},
        {"number that is not one", "common lineHeight=17 base=13\npage id=0 file=\"a.png\"\n"
                                   "char id=65 x=abc y=0 width=1 height=1 xadvance=1\n"},
        {"absurd size", "common lineHeight=17 base=13\npage id=0 file=\"a.png\"\n"
                        "char id=65 x=0 y=0 width=99999 height=1 xadvance=1\n"},
        {"zero line height", "common lineHeight=0 base=13\npage id=0 file=\"a.png\"\n"
                             "char id=65 x=0 y=0 width=1 height=1 xadvance=1\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(BmFont::parse(c.text), nullptr) << c.why;
}

TEST(BmFont, LoadsItsPageAndLaysOutThroughTheLibrary) {
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "bmfont";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "small.fnt") << SMALL_FONT;
    // The description names its page without a folder, so the picture has to sit beside the .fnt
    // file.
    ASSERT_TRUE(ImageIO::save_png((dir / "small_0.png").string(), Image(64, 64, {255, 255, 255, 255})));

    TextureRegistry textures;
    FontRegistry registry;
    FontLibrary library(textures, registry);
    const FontHandle font = registry.add({FontKind::BITMAP, (dir / "small.fnt").string()});
    // A advances 9, the pair A, B takes back 2, B adds 8, the space 4 and the last A 9, which
    // makes 28.
    EXPECT_FLOAT_EQ(library.line_width(font, 15, "AB A"), 9 - 2 + 8 + 4 + 9);
    EXPECT_FLOAT_EQ(library.line_width(font, 30, "AB"), 2 * (9 - 2 + 8));  // scaled from its own size
    EXPECT_FLOAT_EQ(library.line_height(font, 15), 17);
    std::vector<GlyphQuad> quads;
    // The width of -1 sets no box to align in, and the 0 after it asks for no outline.
    library.layout_quads(font, 15, "AB", TextAlign::LEFT, -1, 0, quads);
    ASSERT_EQ(quads.size(), 2u);
    // Vertical places count from the baseline: offset 3 less base 13 puts the top at -10, and the
    // height of 10 brings the bottom to 0.
    EXPECT_EQ(quads[0].dest, Rect2(0, 3 - 13, 8, 10));
    // B starts at A's advance of 9, less 2 for kerning, plus its own offset of 1: x = 8.
    EXPECT_EQ(quads[1].dest, Rect2(9 - 2 + 1, 3 - 13, 7, 10));
    EXPECT_EQ(quads[1].source, Rect2(8, 0, 7, 10));
    EXPECT_TRUE(textures.is_valid(quads[0].texture));
    // A file that is not there gives null, like a malformed one.
    EXPECT_EQ(BmFont::load((dir / "missing.fnt").string(), textures), nullptr);
}

}  // namespace
}  // namespace qel
