// Painted frames: pixels the painting rules fix, the frame style and its
// override, the box table and the cache that follows the interface colour.

#include <cmath>

#include "platform/gfx/TextureRegistry.h"
#include "ui/UiColour.h"
#include "ui/UiKitFixture.h"

namespace qel::test {
namespace {

// The tests paint frames through UiFrames and compare single pixels with fixed colours or with
// colours worked out again through UiKit. Images come straight from the paint functions, or from
// TextureRegistry by way of the texture a box holds. SetUp selects "amethyst" after the fixture's
// own reset, so the squared frame style is in force and the palette is untinted. Tests change the
// style through QEL_UI_FRAME in mid-body, and the fixture unsets it again afterwards.
class UiFramesTest : public UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        use_theme("amethyst");
    }
    // Returns a reference into the shared registry and dereferences the lookup unchecked, so the
    // box must hold a registered texture.
    static const Image& picture(const UiFrames::Box& box) { return *TextureRegistry::shared().pixels(box->texture); }
};

::testing::AssertionResult near(Color8 got, Color want, int tolerance = 2) {
    // The wanted colour goes through to_rgba8 first, so the tolerance counts 8-bit steps per
    // channel, alpha included. An alpha of 0.94 is 239.7 of 255, and the default of 2 absorbs such
    // rounding.
    uint8_t w[4];
    want.to_rgba8(w);
    if (std::abs(got.r - w[0]) <= tolerance && std::abs(got.g - w[1]) <= tolerance &&
        std::abs(got.b - w[2]) <= tolerance && std::abs(got.a - w[3]) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << " wanted " << int(w[0]) << "," << int(w[1]) << ","
                                         << int(w[2]) << "," << int(w[3]);
}

TEST_F(UiFramesTest, RadiusFollowsTheStyle) {
    EXPECT_TRUE(UiFrames::squared());
    // A squared style caps the radius at 4 and leaves smaller ones alone: 14 becomes 4, 3 stays 3.
    EXPECT_EQ(UiFrames::radius(14), 4);
    EXPECT_EQ(UiFrames::radius(3), 3);
    ::setenv("QEL_UI_FRAME", "rounded", 1);
    // No cache is cleared after the setenv, so the override has to be read anew on this call.
    EXPECT_FALSE(UiFrames::squared());
    EXPECT_EQ(UiFrames::radius(14), 14);
}

TEST_F(UiFramesTest, TheEnvironmentForcesTheStyle) {
    struct Case {
        const char* env;
        const char* style;
    } cases[] = {{"plum", "plum"}, {"rounded", "rounded"}, {"gold", "gold"}, {"silver", "silver"},
                 {"Plum", "amethyst"}, {"", "amethyst"}, {"../x", "amethyst"}, {"rounded ", "amethyst"}};
    // The override must match a style name exactly. Another case, an empty value, a path or a
    // trailing space is ignored, and the style of the interface colour stays in force.
    for (const Case& c : cases) {
        ::setenv("QEL_UI_FRAME", c.env, 1);
        EXPECT_EQ(UiFrames::style(), c.style) << "'" << c.env << "'";
    }
    // Forced "plum": cards are plum classic frames whatever the colour.
    ::setenv("QEL_UI_FRAME", "plum", 1);
    use_theme("ember");
    const auto card = std::dynamic_pointer_cast<const StyleBoxTexture>(UiKit::card_style());
    // Whole images are compared. The const cast is there because card_style() hands out a const
    // box while picture() takes the mutable kind.
    EXPECT_EQ(picture(std::const_pointer_cast<StyleBoxTexture>(card)), UiFrames::paint_framed(UiKit::CARD, "plum"));
    ::unsetenv("QEL_UI_FRAME");
    use_theme("ocean");
    // A style need not share its name with the colour: "ocean" is framed in "frost".
    EXPECT_EQ(UiFrames::style(), "frost");
}

TEST_F(UiFramesTest, TooltipRingsTakeThePaletteOfTheStyle) {
    struct Case {
        const char* env;
        Color8 inner;
        Color8 second;
    } cases[] = {
        {"gold", {0, 0, 0, 255}, {179, 146, 40, 255}},
        {"plum", {18, 4, 22, 255}, {149, 92, 145, 255}},
        {"rounded", {20, 4, 30, 255}, {175, 116, 213, 255}},
    };
    for (const Case& c : cases) {
        ::setenv("QEL_UI_FRAME", c.env, 1);
        // Emptying the cache makes each case paint afresh, so a picture made under the previous
        // style cannot be returned.
        UiFrames::clear_cache();
        const auto box = UiFrames::rings({0.05f, 0.02f, 0.09f, 0.96f});
        const Image& img = picture(box);
        ASSERT_EQ(img.width(), 12);
        // Reading inwards along row 5, x = 0 has the inner colour, x = 2 the second colour, x = 3
        // the inner colour again and x = 5 the fill. The rings are thus four pixels deep, which is
        // also the box's slice.
        EXPECT_EQ(img.get_pixel(3, 3), c.inner) << c.env;
        EXPECT_EQ(img.get_pixel(2, 5), c.second) << c.env;
        EXPECT_EQ(img.get_pixel(0, 0), img.get_pixel(3, 5)) << c.env;  // outermost ring is the inner colour
        EXPECT_TRUE(near(img.get_pixel(5, 5), {0.05f, 0.02f, 0.09f, 0.96f}, 1)) << c.env;
        EXPECT_EQ(box->content_margin(Side::LEFT), 14.0f);
        EXPECT_EQ(box->content_margin(Side::TOP), 10.0f);
    }
}

TEST_F(UiFramesTest, PanelsHaveAnEdgeRimAndATileHasNoOrnament) {
    // paint_panel uses the radius as given: 14 yields 48 pixels here although the squared style is
    // in force. The cap shows up in card_style(), tested further down.
    const Image ornate = UiFrames::paint_panel(UiKit::CARD, 14);
    ASSERT_EQ(ornate.width(), 48);
    // The outer line: EDGE, a little lighter where the gold rim rings in.
    EXPECT_TRUE(near(ornate.get_pixel(24, 0), UiFrames::EDGE.with_alpha(ornate.get_pixel(24, 0).a / 255.0f), 12));
    // The middle band of a panel is the fill lightened by 0.05, darkened by 0.06.
    const Color middle = UiKit::darken(UiKit::lighten(UiKit::CARD, 0.05f), 0.06f);
    EXPECT_TRUE(near(ornate.get_pixel(24, 24), middle));
    // The corner diamond is gold on an ornate panel; a tile has none.
    const Color8 stud = ornate.get_pixel(6, 6);
    EXPECT_GT(stud.r, 150);
    // The same colour at alpha 0.2 is painted as a tile; the fill's opacity alone makes the
    // difference, since the radius is unchanged.
    const Image tile = UiFrames::paint_panel(UiKit::CARD.with_alpha(0.2f), 14);
    EXPECT_LT(tile.get_pixel(6, 6).r, 100);
    EXPECT_TRUE(near(tile.get_pixel(24, 24), middle.with_alpha(0.2f)));
    // The tile's rim is white at 0.16 over EDGE, without a gold band.
    const Color rim = UiColour::over({1, 1, 1, 0.16f}, UiFrames::EDGE);
    EXPECT_TRUE(near(tile.get_pixel(24, 1), rim, 24));
    // Row 2 tells the two kinds apart: the gold band lifts red above 150 on the ornate panel,
    // while the tile stays below 120.
    EXPECT_LT(tile.get_pixel(24, 2).r, 120);
    EXPECT_GT(ornate.get_pixel(24, 2).r, 150);
}

TEST_F(UiFramesTest, ButtonBodiesByState) {
    const Image disabled = UiFrames::paint_button(false, "disabled", 12);
    ASSERT_EQ(disabled.width(), 40);
    EXPECT_TRUE(near(disabled.get_pixel(20, 20), {0.16f, 0.12f, 0.2f, 0.86f}));
    const Image hover = UiFrames::paint_button(false, "hover", 12);
    // The centre pixel lies halfway between the two body colours: red is (0.36 + 0.18) / 2 = 0.27,
    // and hovering lightens it to 0.27 + 0.73 * 0.12 = 0.358.
    const Color hover_body = UiKit::lighten(UiKit::blend({0.36f, 0.2f, 0.52f}, {0.18f, 0.09f, 0.29f}, 0.5f), 0.12f);
    EXPECT_TRUE(near(hover.get_pixel(20, 20), hover_body.with_alpha(0.92f)));
    const Image pressed = UiFrames::paint_button(false, "pressed", 12);
    EXPECT_EQ(pressed.get_pixel(20, 20).a, 255);
    const Image gold = UiFrames::paint_button(true, "normal", 12);
    const Color gold_body = UiKit::blend({1.0f, 0.86f, 0.47f}, {0.86f, 0.55f, 0.15f}, 0.5f);
    EXPECT_TRUE(near(gold.get_pixel(20, 20), gold_body));
    const Image gold_off = UiFrames::paint_button(true, "disabled", 12);
    EXPECT_EQ(gold_off.get_pixel(20, 20).a, 140);  // 0.55
    // The outer line is EDGE, at half alpha when disabled.
    EXPECT_LT(gold_off.get_pixel(20, 0).a, gold.get_pixel(20, 0).a * 0.7);
}

TEST_F(UiFramesTest, FieldsShadeUnderTheTopEdge) {
    const Image f = UiFrames::paint_field(false, 8);
    ASSERT_EQ(f.width(), 32);
    EXPECT_TRUE(near(f.get_pixel(16, 20), {0.035f, 0.015f, 0.07f, 0.94f}));
    // Blue is the fill's strongest channel, 0.07 * 255 or about 18, so it leaves the most room to
    // see a darkening.
    EXPECT_GT(f.get_pixel(16, 20).b, f.get_pixel(16, 4).b);  // the shadow darkens the top
    const Image focused = UiFrames::paint_field(true, 8);
    EXPECT_GT(focused.get_pixel(16, 1).r, 150);  // a gold ring when focused
}

TEST_F(UiFramesTest, TheBoxTable) {
    ::setenv("QEL_UI_FRAME", "rounded", 1);
    // The boxes are built while this table is initialised, so the override above has to be set
    // first; otherwise radius 14 would be capped at 4.
    struct Case {
        UiFrames::Box box;
        // The side is twice the slice plus a middle: 8 pixels for panels, buttons and fields (2 *
        // 20 + 8 = 48), 4 for framed boxes and rings (2 * 4 + 4 = 12).
        int side;
        float slice, cx, cy;
    } cases[] = {
        {UiFrames::panel(UiKit::CARD, 14), 48, 20, 20, 16},
        {UiFrames::panel(UiKit::CARD, 4), 40, 16, 20, 16},
        {UiFrames::button(true, "hover", 12), 40, 16, 28, 8},
        {UiFrames::field(true, 8), 32, 12, 12, 0},
        {UiFrames::framed(UiKit::CARD, "gold"), 36, 16, 22, 18},
        {UiFrames::rings(UiKit::INK, 12, 12), 12, 4, 16, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture(c.box).width(), c.side);
        EXPECT_EQ(c.box->slice[0], c.slice);
        EXPECT_EQ(c.box->content_margin(Side::LEFT), c.cx);
        EXPECT_EQ(c.box->content_margin(Side::RIGHT), c.cx);
        EXPECT_EQ(c.box->content_margin(Side::BOTTOM), c.cy);
    }
}

TEST_F(UiFramesTest, OnePictureFreshBoxes) {
    auto a = UiFrames::button(false, "normal");
    auto b = UiFrames::button(false, "normal");
    EXPECT_NE(a.get(), b.get());
    // Boxes share the picture but not their margins, so one widget can change its padding without
    // moving another's content.
    EXPECT_EQ(a->texture, b->texture);
    a->set_content_margin_all(3);
    EXPECT_EQ(b->content_margin(Side::LEFT), 28.0f);
    // An unknown state gets the picture of the normal one.
    auto odd = UiFrames::button(false, "sideways");
    EXPECT_EQ(odd->texture, a->texture);
}

TEST_F(UiFramesTest, AChangeOfColourRepaints) {
    const auto before = UiFrames::button(false, "normal", 12);
    // Copied by value before the colour changes, so the later check does not depend on the old
    // picture still being registered.
    const Color8 violet = picture(before).get_pixel(20, 20);
    const std::size_t count = UiFrames::cached_pictures();
    use_theme("emerald");
    const auto after = UiFrames::button(false, "normal", 12);
    EXPECT_NE(after->texture, before->texture);
    // The test never calls clear_cache(), so the cache itself must notice the new colour and drop
    // the old pictures; what remains is the button just painted.
    EXPECT_EQ(UiFrames::cached_pictures(), 1u);
    EXPECT_GE(count, 1u);
    const Color8 green = picture(after).get_pixel(20, 20);
    EXPECT_GT(green.g, green.r);
    EXPECT_GT(violet.r, violet.g);
    // The tint is applied here while "emerald" is in force, to the same half blend that gave
    // violet before.
    const Color want = UiKit::tint(UiKit::blend({0.36f, 0.2f, 0.52f}, {0.18f, 0.09f, 0.29f}, 0.5f).with_alpha(0.86f));
    EXPECT_TRUE(near(green, want));
}

TEST_F(UiFramesTest, ClassicFramesRecolourTheirPieces) {
    const Image gold = UiFrames::paint_framed(UiKit::CARD, "gold");
    ASSERT_FALSE(gold.empty());
    const int c = UiFrames::piece(UiFrames::PIECE_CORNER, "gold").width();
    // Two corners and a middle of 4: with 16-pixel corners the picture is 36 wide, as in the box
    // table.
    ASSERT_EQ(gold.width(), 2 * c + 4);
    const Image plum = UiFrames::paint_framed(UiKit::CARD, "plum");
    // The edge midway along the top is the piece's column 12, recoloured.
    const Image& h = UiFrames::piece(UiFrames::PIECE_H, "plum");
    EXPECT_EQ(plum.get_pixel(gold.width() / 2, 0), h.get_pixel(12, 0));
    // The bottom edge is the top edge flipped, so its last row equals row 0 of the piece.
    EXPECT_EQ(plum.get_pixel(gold.width() / 2, gold.height() - 1), h.get_pixel(12, 0));
    EXPECT_NE(plum.get_pixel(gold.width() / 2, 2), gold.get_pixel(gold.width() / 2, 2));
    const Color8 mid = plum.get_pixel(gold.width() / 2, gold.height() / 2);
    EXPECT_TRUE(near(mid, UiKit::CARD, 1));
    // Corners are mirrored copies.
    EXPECT_EQ(plum.get_pixel(1, 7), plum.get_pixel(plum.width() - 2, 7));
    EXPECT_EQ(plum.get_pixel(7, 1), plum.get_pixel(7, plum.height() - 2));
}

TEST_F(UiFramesTest, MissingPiecesFallBackToAPanel) {
    UserPaths::set_content_root(dir);
    // The content root now points at the test's empty folder, and the reset drops pieces already
    // loaded from the real content.
    reset_kit();
    use_theme("amethyst");
    EXPECT_TRUE(UiFrames::paint_framed(UiKit::CARD, "gold").empty());
    // paint_framed reports missing pieces with an empty image, and framed() then builds a panel.
    // Its margin of 20 shows this, as a framed box has 22.
    const auto box = UiFrames::framed(UiKit::CARD);
    EXPECT_TRUE(box->texture.valid());
    EXPECT_EQ(box->content_margin(Side::LEFT), 20.0f);
}

TEST_F(UiFramesTest, CardStyleFollowsSquaredAndOpacity) {
    const auto framed = std::dynamic_pointer_cast<const StyleBoxTexture>(UiKit::card_style());
    EXPECT_EQ(framed->content_margin(Side::LEFT), 22.0f);
    // A faint card becomes a panel even in a squared style.
    const auto faint = std::dynamic_pointer_cast<const StyleBoxTexture>(UiKit::card_style(UiKit::CARD.with_alpha(0.2f)));
    EXPECT_EQ(faint->content_margin(Side::LEFT), 20.0f);
    EXPECT_EQ(TextureRegistry::shared().width(faint->texture), 40);  // radius(14) = 4 while squared
    ::setenv("QEL_UI_FRAME", "rounded", 1);
    const auto rounded = std::dynamic_pointer_cast<const StyleBoxTexture>(UiKit::card_style());
    EXPECT_EQ(TextureRegistry::shared().width(rounded->texture), 48);
}

}  // namespace
}  // namespace qel::test
