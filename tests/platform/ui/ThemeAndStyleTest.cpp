// Theme lookups, variations, metadata and iteration; what each style box
// records.

#include "UiFixture.h"

#include "platform/gfx/TextureRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/StyleBoxEmpty.h"
#include "platform/ui/StyleBoxFlat.h"
#include "platform/ui/StyleBoxLine.h"
#include "platform/ui/StyleBoxTexture.h"
#include "platform/ui/VBoxContainer.h"

namespace qel::test {
namespace {

using Themes = UiFixture;

// Holds a single entry, so the colour a lookup returns shows which theme it came from.
std::shared_ptr<Theme> theme_with_label_colour(Color c) {
    auto t = std::make_shared<Theme>();
    t->set_color("font_color", "Label", c);
    return t;
}

TEST_F(Themes, LookupGoesOverrideOwnAncestorProjectThenDefault) {
    auto* outer = add<VBoxContainer>();
    auto* label = outer->make_child<Label>("x");
    // One shade for each level. All levels are set at once and then taken away from the strongest
    // down, so each check also proves that the level above it had been hiding it.
    const Color o{0.1f, 0, 0}, own{0.2f, 0, 0}, anc{0.3f, 0, 0}, proj{0.4f, 0, 0};
    Theme::set_project_theme(theme_with_label_colour(proj));
    outer->set_theme(theme_with_label_colour(anc));
    label->set_theme(theme_with_label_colour(own));
    label->add_theme_color_override("font_color", o);
    EXPECT_EQ(label->get_theme_color("font_color"), o);
    label->remove_theme_overrides();
    EXPECT_EQ(label->get_theme_color("font_color"), own);
    label->set_theme(nullptr);
    EXPECT_EQ(label->get_theme_color("font_color"), anc);
    outer->set_theme(nullptr);
    EXPECT_EQ(label->get_theme_color("font_color"), proj);
    // The project theme is static and outlives this test's tree. Left set, it would colour the
    // lookups of later tests.
    Theme::set_project_theme(nullptr);
    EXPECT_EQ(label->get_theme_color("font_color"), Color(0.88f, 0.88f, 0.9f));  // built in

    // Items no theme has.
    EXPECT_EQ(label->get_theme_color("no_such"), Color::white());
    EXPECT_EQ(label->get_theme_constant("no_such"), 0);
    EXPECT_EQ(label->get_theme_font_size("no_such"), 10);  // the screen's default size
    CanvasCommandList list;
    // A style box that no theme has still comes back as an object that can be drawn and records
    // nothing, so the caller here needs no null check.
    label->get_theme_stylebox("no_such")->draw(list, {0, 0, 10, 10});
    EXPECT_TRUE(list.empty());
}

TEST_F(Themes, VariationsFallBackToTheirBaseWithinATheme) {
    auto theme = std::make_shared<Theme>();
    // Each item sits at a different depth: the colour in Label and HeaderLabel, the constant in
    // Label only, and nothing in BigHeaderLabel itself.
    theme->set_color("font_color", "Label", {0.5f, 0.5f, 0.5f});
    theme->set_constant("outline_size", "Label", 1);
    theme->set_color("font_color", "HeaderLabel", {1, 0.8f, 0});
    EXPECT_TRUE(theme->set_type_variation("HeaderLabel", "Label"));
    EXPECT_TRUE(theme->set_type_variation("BigHeaderLabel", "HeaderLabel"));
    // A loop would leave the walk from variation to base without an end. The refused calls must
    // change nothing, which the chain checked below confirms.
    EXPECT_FALSE(theme->set_type_variation("Label", "BigHeaderLabel"));  // would loop
    EXPECT_FALSE(theme->set_type_variation("Label", "Label"));
    EXPECT_EQ(theme->type_chain("BigHeaderLabel"),
              (std::vector<std::string>{"BigHeaderLabel", "HeaderLabel", "Label"}));
    screen->set_theme(theme);
    auto* label = add<Label>("x");
    label->set_theme_type_variation("BigHeaderLabel");
    // The search starts at BigHeaderLabel and stops at the first type that has the item:
    // HeaderLabel for the colour, Label for the constant. Naming a type in the call, as in the
    // last check, starts there and bypasses the label's variation.
    EXPECT_EQ(label->get_theme_color("font_color"), Color(1, 0.8f, 0));
    EXPECT_EQ(label->get_theme_constant("outline_size"), 1);
    EXPECT_EQ(label->get_theme_color("font_color", "Label"), Color(0.5f, 0.5f, 0.5f));
}

TEST_F(Themes, ThemeChangesReachTheSizesBelow) {
    auto* column = add<VBoxContainer>();
    auto* label = column->make_child<Label>("abc");
    layout();
    EXPECT_EQ(column->size(), Vector2(18, 10));
    auto bigger = std::make_shared<Theme>();
    bigger->set_default_font_size(20);
    // Set on the column only. The label must pick it up from its parent and measure again: three
    // characters of 12 px make 36, and the line becomes 20 high.
    column->set_theme(bigger);
    layout();
    EXPECT_EQ(label->size(), Vector2(36, 20));
    EXPECT_EQ(column->size(), Vector2(36, 20));
}

TEST_F(Themes, ChangingASharedThemeInPlaceReachesControlsOnRefresh) {
    auto shared = std::make_shared<Theme>();
    shared->set_default_font_size(10);
    screen->set_theme(shared);
    auto* label = add<Label>("abc");
    layout();
    EXPECT_EQ(label->size(), Vector2(18, 10));
    // Rescaling every font size entry, as a text-scale change does.
    shared->set_font_size("font_size", "Label", 20);
    std::vector<std::string> sizes;
    shared->for_each_font_size([&](const std::string& type, const std::string& name, int size) {
        sizes.push_back(type + "/" + name + "=" + std::to_string(size));
    });
    // The default size is not an entry and is not listed, so code that rescales the entries has to
    // treat it separately.
    EXPECT_EQ(sizes, (std::vector<std::string>{"Label/font_size=20"}));
    vp->refresh_themes();
    layout();
    EXPECT_EQ(label->size(), Vector2(36, 20));
}

TEST(ThemeData, KeepsMetadataAndListsItsStyleBoxesInOrder) {
    Theme theme;
    theme.set_meta("squared", true);
    theme.set_meta("frame", "gold");
    EXPECT_TRUE(theme.meta("squared").get<bool>());
    EXPECT_EQ(theme.meta("frame"), "gold");
    EXPECT_TRUE(theme.meta("missing").is_null());
    EXPECT_FALSE(theme.has_meta("missing"));
    // One box under several names, so the comparison in the callback checks that the very same
    // object comes back and not a copy.
    const auto box = std::make_shared<StyleBoxEmpty>();
    theme.set_stylebox("normal", "Button", box);
    theme.set_stylebox("hover", "Button", box);
    theme.set_stylebox("panel", "PanelContainer", box);
    theme.set_stylebox("gone", "Button", box);
    theme.set_stylebox("gone", "Button", nullptr);  // removes
    std::vector<std::string> seen;
    theme.for_each_stylebox([&](const std::string& type, const std::string& name, const StyleBoxRef& b) {
        seen.push_back(type + "/" + name);
        EXPECT_EQ(b, box);
    });
    // Sorted by type and then by name, not in the order of adding: "normal" went in before
    // "hover".
    EXPECT_EQ(seen, (std::vector<std::string>{"Button/hover", "Button/normal", "PanelContainer/panel"}));
    EXPECT_EQ(theme.stylebox_names("Button"), (std::vector<std::string>{"hover", "normal"}));
}

TEST(StyleBoxes, SquareFlatBoxFillsInsideItsBorders) {
    StyleBoxFlat box;
    box.bg_color = {0.2f, 0.2f, 0.2f, 0.5f};
    // Left, top, right, bottom, all different so that swapped sides show up. The fill is 100 - 1 -
    // 3 = 96 wide and 50 - 2 - 4 = 44 high.
    box.border = {1, 2, 3, 4};
    box.border_color = {1, 1, 1};
    EXPECT_EQ(box.content_margin(Side::TOP), 2.0f);  // borders are the default margins
    box.set_content_margin(Side::TOP, 9);
    EXPECT_EQ(box.content_margin(Side::TOP), 9.0f);
    // Widths 1 + 3 and heights 9 + 4. The margin set by hand replaces the top border in this sum,
    // while the border is still drawn 2 high.
    EXPECT_EQ(box.minimum_size(), Vector2(4, 13));
    CanvasCommandList list;
    box.draw(list, {0, 0, 100, 50});
    const auto rects = list.of_kind<canvas::RectShape>();
    ASSERT_EQ(rects.size(), 5u);
    EXPECT_EQ(rects[0]->rect, Rect2(1, 2, 96, 44));
    EXPECT_EQ(rects[0]->color, box.bg_color);
    // The top and bottom strips run the full width and the side strips fill only the 44 between
    // them, so no corner is painted twice.
    EXPECT_EQ(rects[1]->rect, Rect2(0, 0, 100, 2));
    EXPECT_EQ(rects[2]->rect, Rect2(0, 46, 100, 4));
    EXPECT_EQ(rects[3]->rect, Rect2(0, 2, 1, 44));
    EXPECT_EQ(rects[4]->rect, Rect2(97, 2, 3, 44));
}

TEST(StyleBoxes, RoundedFlatBoxClampsRadiiAndDrawsItsBorderOnce) {
    // Radii of 100 cannot fit in 40 x 20, where two equal corners have at most 10 each, so they
    // must shrink instead of pushing the outline outside. Four segments per corner need five
    // points, and four corners make 20.
    const auto outline = StyleBoxFlat::rounded_outline({0, 0, 40, 20}, {100, 100, 100, 100}, 4);
    ASSERT_EQ(outline.size(), 20u);
    // Starts at a real point of the outline. An empty rectangle at the origin would count the
    // origin as part of the shape.
    Rect2 bounds{outline[0], {}};
    for (Vector2 p : outline) bounds = bounds.expand(p);
    EXPECT_NEAR(bounds.position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(bounds.end().x, 40.0f, 1e-4f);
    EXPECT_NEAR(bounds.end().y, 20.0f, 1e-4f);

    StyleBoxFlat box;
    box.set_corner_radius_all(6);
    box.set_border_width_all(2);
    box.corner_detail = 8;
    CanvasCommandList opaque;
    box.draw(opaque, {0, 0, 100, 40});
    ASSERT_EQ(opaque.of_kind<canvas::Polygon>().size(), 2u);  // border shape, then the fill over it
    EXPECT_EQ(opaque.of_kind<canvas::Polygon>()[0]->colors.front(), box.border_color);

    box.bg_color.a = 0.5f;  // see-through: fill and a ring, never overlapping
    CanvasCommandList clear;
    box.draw(clear, {0, 0, 100, 40});
    // One fill and a ring of quads. With a detail of 8 each corner has 9 points, and the 36 points
    // around the box give 36 quads. A border shape laid under a see-through fill, as in the opaque
    // case, would show through it.
    EXPECT_EQ(clear.of_kind<canvas::Polygon>().size(), 1u + 4u * 9u);
    EXPECT_EQ(clear.of_kind<canvas::Polygon>()[0]->colors.front(), box.bg_color);
}

TEST(StyleBoxes, ShadowFadesOutFromUnderTheBox) {
    StyleBoxFlat box;
    box.shadow_size = 4;
    box.shadow_offset = {2, 2};
    CanvasCommandList list;
    box.draw(list, {0, 0, 50, 20});
    const auto polys = list.of_kind<canvas::Polygon>();
    ASSERT_GE(polys.size(), 2u);
    // The solid middle of the shadow comes first, and the polygons after it are the fading edge.
    // Each quad runs from alpha 0 on the outside to the full shadow colour on the inside.
    EXPECT_EQ(polys[0]->colors.front(), box.shadow_color);
    EXPECT_EQ(polys[0]->points.front(), Vector2(2, 2));  // top-left corner, moved by the offset
    ASSERT_EQ(polys[1]->colors.size(), 4u);
    EXPECT_EQ(polys[1]->colors[0].a, 0.0f);  // outer edge transparent
    EXPECT_EQ(polys[1]->colors[2], box.shadow_color);
    // The box itself has square corners and is recorded as a rectangle, at its own place without
    // the shadow's offset.
    EXPECT_EQ(list.of_kind<canvas::RectShape>().back()->rect, Rect2(0, 0, 50, 20));  // box over its shadow
}

TEST(StyleBoxes, TextureBoxSlicesNineWays) {
    const TextureHandle tex = TextureRegistry::shared().create_blank(32, 32);
    StyleBoxTexture box;
    box.texture = tex;
    // Left, top, right, bottom. The slices serve as content margins too, so the minimum size is 4
    // + 6 by 5 + 7; the expansion is not part of it.
    box.set_slice(4, 5, 6, 7);
    box.expand = {1, 1, 1, 1};
    EXPECT_EQ(box.content_margin(Side::RIGHT), 6.0f);
    EXPECT_EQ(box.minimum_size(), Vector2(10, 12));
    CanvasCommandList list;
    box.draw(list, {10, 10, 100, 50});
    const auto slices = list.of_kind<canvas::NineSlice>();
    ASSERT_EQ(slices.size(), 1u);
    // Grown by 1 on each side: it starts at 9 and measures 100 + 2 by 50 + 2.
    EXPECT_EQ(slices[0]->rect, Rect2(9, 9, 102, 52));
    EXPECT_EQ(slices[0]->source, Rect2(0, 0, 32, 32));
    EXPECT_EQ(slices[0]->margin_bottom, 7.0f);
    // The box keeps its handle after the release. Drawing with the stale handle must record
    // nothing.
    TextureRegistry::shared().release(tex);
    CanvasCommandList none;
    box.draw(none, {0, 0, 10, 10});
    EXPECT_TRUE(none.empty());
}

TEST(StyleBoxes, LineBoxDrawsAcrossTheMiddle) {
    StyleBoxLine line;
    line.thickness = 2;
    line.color = {1, 0, 0};
    EXPECT_EQ(line.minimum_size(), Vector2(0, 2));
    CanvasCommandList list;
    line.draw(list, {0, 0, 100, 10});
    ASSERT_EQ(list.of_kind<canvas::RectShape>().size(), 1u);
    // Centred across the height, (10 - 2) / 2 = 4, and running 1 px past both ends, hence -1 and
    // 102.
    EXPECT_EQ(list.of_kind<canvas::RectShape>()[0]->rect, Rect2(-1, 4, 102, 2));
    line.vertical = true;
    EXPECT_EQ(line.minimum_size(), Vector2(2, 0));
}

}  // namespace
}  // namespace qel::test
