// The kit's packaged content: what the code reads of each file is there and
// has the sizes the cuts and samplings rely on.

#include <filesystem>

#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/text/BmFont.h"
#include "platform/gfx/text/GlyphAtlas.h"
#include "platform/gfx/text/TtfFace.h"
#include "platform/image/ImageIO.h"
#include "platform/io/Files.h"
#include "ui/ClassicButton.h"
#include "ui/UiKitFixture.h"

namespace qel::test {
namespace {

// QEL_CONTENT_DIR is fixed at build time, so these tests read the real content folder whatever the
// working directory.
std::string content(const std::string& rel) { return std::string(QEL_CONTENT_DIR) + "/" + rel; }

TEST(UiContent, DisplayFontOpensAtBothSizes) {
    TextureRegistry textures;
    GlyphAtlas atlas(textures);
    // Both sizes are opened on one atlas, so their glyphs must fit side by side in it.
    for (int size : {26, 53}) {
        auto face = TtfFace::open(content(UiKit::DISPLAY_FONT), size, atlas);
        ASSERT_NE(face, nullptr) << size;
        // Codes 32 to 126 are the printable ASCII characters. The space is among them, so it too
        // needs a glyph with a positive advance, or words would run together.
        for (char32_t cp = 32; cp < 127; ++cp) {
            const GlyphInfo* g = face->glyph(cp, 0);
            ASSERT_NE(g, nullptr) << int(cp);
            EXPECT_GT(g->advance, 0.0f) << int(cp);
        }
        // The ascent must pass 15.6 at size 26 and 31.8 at size 53, which catches a face opened at
        // the wrong scale.
        EXPECT_GT(face->ascent(), size * 0.6f);
    }
}

TEST(UiContent, BitmapFontsHaveTheirSizesAndPages) {
    struct Case {
        const char* file;
        int size, base;
    } cases[] = {{"UI/Classic HUD/fonts/font.fnt", 28, 24}, {"UI/Classic HUD/fonts/smallfont.fnt", 15, 12}};
    for (const Case& c : cases) {
        const auto text = Files::read(content(c.file), BmFont::MAX_FILE_BYTES);
        ASSERT_TRUE(text) << c.file;
        auto font = BmFont::parse(*text, c.file);
        ASSERT_NE(font, nullptr) << c.file;
        EXPECT_EQ(font->size(), c.size);
        // The base is the distance from the top of the line to the baseline, so it must come back
        // as the ascent; the line height equals the size in both fonts.
        EXPECT_EQ(font->ascent(), static_cast<float>(c.base));
        EXPECT_EQ(font->line_height(), static_cast<float>(c.size));
        for (char32_t cp = 32; cp < 127; ++cp) EXPECT_NE(font->find(cp), nullptr) << c.file << " " << int(cp);
        ASSERT_EQ(font->page_files().size(), 1u);
        // The page name in a .fnt file is relative to that file's own folder, so the path is built
        // from there.
        const Image page = ImageIO::load((std::filesystem::path(content(c.file)).parent_path() / font->page_files()[0]).string());
        ASSERT_FALSE(page.empty());
        const BmFont::Char* a = font->find('A');
        // The glyph's rectangle has to end within the page, or sampling it would read past the
        // picture.
        EXPECT_LE(a->x + a->width, page.width());
        EXPECT_LE(a->y + a->height, page.height());
    }
}

TEST(UiContent, PicturesHaveTheSizesTheCodeReads) {
    const Image corner = ImageIO::load(content(UiFrames::PIECE_CORNER));
    const Image h = ImageIO::load(content(UiFrames::PIECE_H));
    const Image v = ImageIO::load(content(UiFrames::PIECE_V));
    ASSERT_FALSE(corner.empty() || h.empty() || v.empty());
    EXPECT_GE(h.width(), 13);
    EXPECT_GE(v.height(), 13);
    EXPECT_GE(v.width(), h.height());
    const Image stars = ImageIO::load(content(ClassicButton::STARS));
    // Row 44 is the last one read and rows count from 0, so 45 rows are the least that will do.
    EXPECT_GE(stars.height(), 45);  // rows 17..44 are read
    const Image big = ImageIO::load(content(UiKit::STAR_PICTURE));
    ASSERT_FALSE(big.empty());
    // The picture must fit a whole number of times into 256: a width of 64 or 128 passes, 100
    // leaves 56 and 512 leaves 256. The check for an empty picture above also keeps this from
    // dividing by zero.
    EXPECT_EQ(256 % big.width(), 0);
    EXPECT_EQ(256 % big.height(), 0);
    const Image logo = ImageIO::load(content(UiKit::LOGO));
    EXPECT_FALSE(logo.empty());
}

TEST(UiContent, ElementPicturesLieInsideTheirBounds) {
    const Image sheet = ImageIO::load(content(UiIcons::ELEMENTS));
    ASSERT_EQ(sheet.width(), UiIcons::ELEMENT_COLUMNS * UiIcons::ELEMENT_CELL_W);
    ASSERT_GE(sheet.height(), 4 * UiIcons::ELEMENT_CELL_H);
    for (int f = 0; f < UiIcons::ELEMENT_FRAMES; ++f) {
        const IconBounds b = UiIcons::ELEMENT_BOUNDS[static_cast<size_t>(f)];
        // Frames run left to right, four to a row: frame 6 is in column 2 of row 1.
        const int cx = (f % 4) * UiIcons::ELEMENT_CELL_W, cy = (f / 4) * UiIcons::ELEMENT_CELL_H;
        // The used rectangle is measured from the cell's own corner, so cx and cy are added below
        // to compare it with bounds given in sheet coordinates.
        const RectI used = sheet.sub_image({cx, cy, UiIcons::ELEMENT_CELL_W, UiIcons::ELEMENT_CELL_H}).get_used_rect();
        ASSERT_GT(used.w, 0) << f;
        EXPECT_GE(used.x + cx, b.x) << f;
        EXPECT_GE(used.y + cy, b.y) << f;
        EXPECT_LE(used.x + cx + used.w, b.x + b.w) << f;
        EXPECT_LE(used.y + cy + used.h, b.y + b.h) << f;
    }
    const Image strip = ImageIO::load(content(UiIcons::OUTFITS));
    ASSERT_FALSE(strip.empty());
    for (const auto& o : UiIcons::OUTFIT_BOUNDS) {
        const Rect2 r = UiIcons::square_on_sheet(o.bounds, 58, strip.width(), strip.height());
        // Getting the full 58 x 58 back shows that the square fits on the strip without being cut
        // at an edge.
        EXPECT_EQ(r.size, Vector2(58, 58)) << o.key;
    }
}

TEST(UiContent, ArenaIconsAndShadersArePackaged) {
    // Folder and picture name are joined with nothing between them, so the constants must bring
    // any slash themselves.
    for (const auto& m : UiIcons::MAP_ICONS)
        EXPECT_FALSE(ImageIO::load(content(std::string(UiIcons::MAP_ICON_FOLDER) + std::string(m.picture))).empty())
            << m.picture;
    EXPECT_FALSE(ImageIO::load(content(UiIcons::EMPTY_FRAME)).empty());
    for (const char* s : {UiKit::SKY_SHADER, UiKit::STAR_SHADER, ClassicButton::SHARP_BILINEAR}) {
        const auto text = Files::read(content(s), 1 << 16);
        ASSERT_TRUE(text) << s;
        // The entry point is searched for as exact text, so even another space before the brackets
        // would fail here.
        EXPECT_NE(text->find("void fragment()"), std::string::npos) << s;
    }
}

}  // namespace
}  // namespace qel::test
