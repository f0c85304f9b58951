/*
 * Checks how text is measured, wrapped, shortened and laid out with a scalable system font, and
 * how glyph pictures are packed into texture pages. The font tests share a fixture whose library
 * works on its own two registries, and they are skipped on a machine without the needed font.
 * Since glyph sizes depend on the installed font, they compare measurements with each other
 * instead of with fixed pixel counts. The atlas test at the end needs no font and works on plain
 * pictures.
 */
#include <gtest/gtest.h>

#include "platform/gfx/FontRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/text/FontLibrary.h"
#include "platform/gfx/text/GlyphAtlas.h"
#include "platform/gfx/text/FontLocator.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

class FontLibraryTest : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so the tests may rely on `font` being
    // set.
    void SetUp() override {
        if (FontLocator::find({"DejaVu Sans"}).empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        // The family is a list separated by commas. The first name is not expected to exist, so
        // every test here also goes through the step to the next name.
        font = registry.add({FontKind::SYSTEM, "Qel No Such Family, DejaVu Sans"});
    }
    TextureRegistry textures;
    FontRegistry registry;
    // Built from references to the two registries, so it has to be declared after them: members
    // are made in this order and destroyed in reverse.
    FontLibrary library{textures, registry};
    FontHandle font;
};

TEST_F(FontLibraryTest, MeasuresScaleWithSizeAndCountLines) {
    const float w16 = library.line_width(font, 16, "Wendrels duel");
    const float w32 = library.line_width(font, 32, "Wendrels duel");
    EXPECT_GT(w16, 50);
    // Twice the size gives about twice the width, not exactly, so the ratio has some room.
    EXPECT_NEAR(w32 / w16, 2.0f, 0.15f);
    const Vector2 one = library.measure(font, 16, "Wendrels duel");
    const Vector2 two = library.measure(font, 16, "Wendrels\nduel");
    EXPECT_FLOAT_EQ(one.x, w16);
    EXPECT_FLOAT_EQ(two.y, 2 * one.y);
    // The width of a text with several lines is that of its widest line, and either word alone is
    // narrower than both together.
    EXPECT_LT(two.x, one.x);
    EXPECT_EQ(library.line_width(font, 16, ""), 0.0f);
}

TEST_F(FontLibraryTest, WrapsAtBlanksBreaksLongWordsAndKeepsNewlines) {
    // The box is just wide enough for the wider of the two expected lines, so both fit. The blank
    // at which the text is broken belongs to neither line.
    const float box = std::max(library.line_width(font, 16, "the quick"), library.line_width(font, 16, "brown fox"));
    EXPECT_EQ(library.wrap(font, 16, "the quick brown fox", box),
              (std::vector<std::string>{"the quick", "brown fox"}));
    EXPECT_EQ(library.wrap(font, 16, "one\n\ntwo", 1000), (std::vector<std::string>{"one", "", "two"}));
    // A single word with no blank to break at, in a box as wide as its first five letters. Joining
    // the pieces must give the word back, which shows that no letter is lost and no hyphen added.
    const auto broken = library.wrap(font, 16, "Supercalifragilistic", library.line_width(font, 16, "Super"));
    ASSERT_GE(broken.size(), 3u);
    std::string joined;
    for (const auto& l : broken) {
        EXPECT_LE(library.line_width(font, 16, l), library.line_width(font, 16, "Super"));
        joined += l;
    }
    EXPECT_EQ(joined, "Supercalifragilistic");
    // A box narrower than one letter still makes progress, one letter a line.
    EXPECT_EQ(library.wrap(font, 16, "abc", 1).size(), 3u);
}

TEST_F(FontLibraryTest, EllipsisOnlyWhenTheTextDoesNotFit) {
    EXPECT_EQ(library.ellipsize(font, 16, "short", 1000), "short");
    // The box would hold the first 16 characters, but the ellipsis has to fit in it as well, so
    // less of the name than that is kept.
    const float box = library.line_width(font, 16, "A rather long na");
    const std::string cut = library.ellipsize(font, 16, "A rather long name for a spell", box);
    EXPECT_LT(cut.size(), std::string("A rather long name for a spell").size());
    EXPECT_EQ(cut.substr(cut.size() - 3), FontLibrary::ELLIPSIS);
    EXPECT_LE(library.line_width(font, 16, cut), box);
    // When not even the ellipsis fits, it is returned alone, although it is wider than the box.
    EXPECT_EQ(library.ellipsize(font, 16, "Wendrel", 1), FontLibrary::ELLIPSIS);
}

TEST_F(FontLibraryTest, UnusableFontsFallBackToTheDefaultAndLogOnce) {
    std::vector<std::string> lines;
    const int sink = Log::add_sink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    const FontHandle missing = registry.add({FontKind::TTF_FILE, "/nowhere/qel.ttf"});
    const float w = library.line_width(missing, 16, "abc");
    // A second size of the same broken font must not log again: the single mention counted below
    // is for the font, not for each size.
    library.line_width(missing, 20, "abc");
    // The sink writes to the local `lines`, so it must be gone before that vector is.
    Log::remove_sink(sink);
    EXPECT_FLOAT_EQ(w, library.line_width(library.default_font(), 16, "abc"));
    int mentions = 0;
    // Each comparison adds 1 for a line with the word and 0 for others.
    for (const auto& l : lines) mentions += l.find("unusable") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    EXPECT_GT(library.line_width(FontHandle{999}, 16, "abc"), 0.0f);  // unknown handle
}

TEST_F(FontLibraryTest, QuadsAreAlignedInTheirBoxAndOutlinesAreLarger) {
    std::vector<GlyphQuad> left, centre, outlined;
    // The three layouts differ in one thing at a time: the second only in alignment, the third
    // only in its outline of 2.
    library.layout_quads(font, 20, "Qel", TextAlign::LEFT, 200, 0, left);
    library.layout_quads(font, 20, "Qel", TextAlign::CENTER, 200, 0, centre);
    library.layout_quads(font, 20, "Qel", TextAlign::LEFT, 200, 2, outlined);
    ASSERT_EQ(left.size(), 3u);
    ASSERT_EQ(centre.size(), 3u);
    const float w = library.line_width(font, 20, "Qel");
    // Centring moves the text right by half of the space left over in the 200 wide box.
    EXPECT_NEAR(centre[0].dest.position.x - left[0].dest.position.x, (200 - w) / 2, 0.01f);
    EXPECT_GT(outlined[0].dest.size.x, left[0].dest.size.x);
    // Glyphs hang above the baseline.
    EXPECT_LT(left[0].dest.position.y, 0);
    // Unknown characters draw a replacement, spaces draw nothing.
    std::vector<GlyphQuad> spaced;
    library.layout_quads(font, 20, "a b", TextAlign::LEFT, -1, 0, spaced);
    EXPECT_EQ(spaced.size(), 2u);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

TEST(GlyphAtlas, PacksShelvesOpensPagesAndStopsAtItsBound) {
    TextureRegistry textures;
    GlyphAtlas atlas(textures);
    TextureHandle a, b;
    Rect2 ra, rb;
    // The handle and the rectangle are outputs: the page the picture went to and its place on it.
    ASSERT_TRUE(atlas.add(Image(10, 20, {255, 255, 255, 255}), a, ra));
    ASSERT_TRUE(atlas.add(Image(10, 5, {255, 0, 0, 255}), b, rb));
    EXPECT_EQ(a, b);
    EXPECT_EQ(ra, Rect2(0, 0, 10, 20));
    EXPECT_EQ(rb, Rect2(11, 0, 10, 5));  // one pixel apart, so linear filtering never bleeds
    // Column 12 is the second column of the picture placed at x = 11, so its pixels have reached
    // the registry's copy of the page.
    EXPECT_EQ(textures.pixels(a)->get_pixel(12, 1).r, 255);
    // A picture wider than a page can never be placed, and an empty one is refused too.
    EXPECT_FALSE(atlas.add(Image(GlyphAtlas::PAGE_SIDE + 1, 4), a, ra));
    EXPECT_FALSE(atlas.add(Image(), a, ra));
    // Page-sized pictures fill one page each until the bound.
    const Image big(GlyphAtlas::PAGE_SIDE - 1, GlyphAtlas::PAGE_SIDE - 1, {1, 1, 1, 255});
    // Counts the pictures that went in. The second condition ends the loop even if the atlas never
    // refused one.
    size_t added = 0;
    while (atlas.add(big, a, ra) && added < GlyphAtlas::MAX_PAGES + 2) ++added;
    EXPECT_EQ(atlas.page_count(), GlyphAtlas::MAX_PAGES);
    // One less than the number of pages, because the first page already holds the two small
    // pictures and has no room for a big one.
    EXPECT_EQ(added, GlyphAtlas::MAX_PAGES - 1);
}

}  // namespace
}  // namespace qel
