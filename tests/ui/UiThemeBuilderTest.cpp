// The two shared themes: their entries, and retinting that swaps style
// boxes only.

#include "platform/ui/StyleBoxEmpty.h"
#include "platform/ui/StyleBoxFlat.h"
#include "platform/ui/StyleBoxTexture.h"
#include "platform/ui/Theme.h"
#include "ui/UiColour.h"
#include "ui/UiKitFixture.h"

namespace qel::test {
namespace {

class UiThemeBuilderTest : public UiKitFixture {};

// Null comes back in two cases, a missing entry and a box of another class, so one comparison with
// nullptr checks both presence and kind. The pointer is borrowed from the theme and lasts no
// longer than the box it points to.
template <typename T>
const T* box_of(const Theme& t, const char* name, const char* type) {
    const StyleBoxRef* b = t.stylebox(name, type);
    return b ? dynamic_cast<const T*>(b->get()) : nullptr;
}

TEST_F(UiThemeBuilderTest, MenuThemeEntries) {
    use_theme("amethyst");
    const auto t = UiThemeBuilder::build();
    EXPECT_EQ(t->default_font(), UiKit::body_font());
    EXPECT_EQ(t->default_font_size(), 16);
    EXPECT_EQ(*t->color("font_color", "Label"), UiKit::TEXT);
    EXPECT_EQ(t->variation_base("Card"), "PanelContainer");
    EXPECT_EQ(*t->font_size("font_size", "Heading"), 26);
    EXPECT_EQ(*t->font("font", "Heading"), UiKit::display_font());
    EXPECT_EQ(*t->color("font_color", "Subheading"), UiKit::MUTED);
    EXPECT_EQ(*t->font_size("font_size", "Muted"), 15);
    // Each state is looked up by name on its own, and the streamed state says which one failed.
    // GoldButton must have a painted box in all four, while TextLink must have an explicit empty
    // box, which is not the same as having no entry.
    for (const char* state : {"normal", "hover", "pressed", "disabled"}) {
        EXPECT_NE(box_of<StyleBoxTexture>(*t, state, "GoldButton"), nullptr) << state;
        EXPECT_NE(box_of<StyleBoxEmpty>(*t, state, "TextLink"), nullptr) << state;
    }
    EXPECT_NE(box_of<StyleBoxEmpty>(*t, "focus", "GhostButton"), nullptr);
    EXPECT_EQ(*t->color("font_color", "TextLink"), UiKit::MUTED);
    EXPECT_EQ(*t->color("font_hover_color", "TextLink"), UiKit::GOLD);
    EXPECT_EQ(t->color("font_disabled_color", "TextLink"), nullptr);  // a link carries none
    EXPECT_EQ(*t->font_size("font_size", "GoldButton"), 26);
    EXPECT_EQ(*t->color("font_pressed_color", "Chip"), Color(0.18f, 0.06f, 0.02f));
    EXPECT_EQ(box_of<StyleBoxTexture>(*t, "normal", "Chip")->content_margin(Side::TOP), 6.0f);
    const auto* thumb = box_of<StyleBoxFlat>(*t, "pressed", "Thumb");
    // Asserted rather than expected, because the next lines read through the pointer.
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->border[0], 3.0f);
    EXPECT_EQ(thumb->border_color, UiKit::GOLD);
    EXPECT_EQ(*t->color("caret_color", "LineEdit"), UiKit::GOLD);
    EXPECT_NE(box_of<StyleBoxTexture>(*t, "focus", "LineEdit"), nullptr);
}

TEST_F(UiThemeBuilderTest, CardsAreFramedWhenSquaredAndPanelsWhenRounded) {
    use_theme("amethyst");
    const auto squared = UiThemeBuilder::build();
    EXPECT_EQ(box_of<StyleBoxTexture>(*squared, "panel", "Card")->content_margin(Side::LEFT), 22.0f);
    EXPECT_EQ(box_of<StyleBoxTexture>(*squared, "panel", "Modal")->content_margin(Side::LEFT), 22.0f);
    ::setenv("QEL_UI_FRAME", "rounded", 1);
    // The variable changes between two builds in one process, so the builder has to pick the frame
    // shape up at build time. The Card's left margin tells the shapes apart: 22 squared, 20
    // rounded.
    const auto rounded = UiThemeBuilder::build();
    EXPECT_EQ(box_of<StyleBoxTexture>(*rounded, "panel", "Card")->content_margin(Side::LEFT), 20.0f);
    const auto popups = UiThemeBuilder::build_popups();
    EXPECT_EQ(box_of<StyleBoxTexture>(*popups, "panel", "PopupMenu")->content_margin(Side::LEFT), 6.0f);
}

TEST_F(UiThemeBuilderTest, PopupThemeEntries) {
    const auto t = UiThemeBuilder::build_popups();
    EXPECT_EQ(*t->constant("v_separation", "PopupMenu"), 8);
    EXPECT_EQ(*t->constant("item_end_padding", "PopupMenu"), 18);
    EXPECT_EQ(*t->font_size("font_size", "PopupMenu"), 15);
    EXPECT_EQ(*t->font("font_separator", "PopupMenu"), UiKit::bold_font());
    EXPECT_EQ(*t->color("font_disabled_color", "PopupMenu"), UiKit::MUTED.with_alpha(0.55f));
    // Compared by address: the two popup types must hold the very same box, not two that look
    // alike.
    EXPECT_EQ(t->stylebox("panel", "PopupPanel")->get(), t->stylebox("panel", "PopupMenu")->get());
    EXPECT_EQ(box_of<StyleBoxTexture>(*t, "panel", "TooltipPanel")->content_margin(Side::LEFT), 12.0f);
    EXPECT_EQ(*t->color("font_shadow_color", "TooltipLabel"), Color::transparent());
    // Identity again: the shared popup theme has to be the object installed as the project theme,
    // whereas build_popups() above is used for a separate build.
    const Theme* shared = UiThemeBuilder::popup_theme().get();
    EXPECT_EQ(shared, Theme::project_theme());
}

TEST_F(UiThemeBuilderTest, RetintSwapsBoxesOnly) {
    use_theme("amethyst");
    auto theme = UiThemeBuilder::build();  // untagged: reads as amethyst
    // The builder gives Muted a size of 15, so 19 marks this theme: if retinting copied font sizes
    // from a fresh build, the check below would read 15.
    theme->set_font_size("font_size", "Muted", 19);
    // Holding a reference keeps the old box alive after the swap, so a new box cannot land on the
    // same address and spoil the pointer comparisons.
    const StyleBoxRef before = *theme->stylebox("normal", "GhostButton");
    UiKit::retint_theme(theme.get());
    EXPECT_EQ(theme->stylebox("normal", "GhostButton")->get(), before.get());  // nothing to do
    use_theme("iron");
    UiKit::retint_theme(theme.get());
    EXPECT_NE(theme->stylebox("normal", "GhostButton")->get(), before.get());
    EXPECT_EQ(theme->meta("_ui_theme"), "iron");
    EXPECT_EQ(*theme->font_size("font_size", "Muted"), 19);  // fonts untouched
    const auto* thumb = box_of<StyleBoxFlat>(*theme, "normal", "Thumb");
    const Hsv fill = UiColour::to_hsv(thumb->bg_color);
    // Saturation runs low for greys, so this bound separates the iron fill from a violet one
    // without fixing an exact colour.
    EXPECT_LT(fill.s, 0.2);  // violet turned grey-blue
    EXPECT_EQ(box_of<StyleBoxFlat>(*theme, "pressed", "Thumb")->border_color, UiKit::GOLD);
    // The theme now carries the iron tag, so a second retint under the same palette must leave the
    // box pointer alone.
    const StyleBoxRef tagged = *theme->stylebox("normal", "GhostButton");
    UiKit::retint_theme(theme.get());
    EXPECT_EQ(theme->stylebox("normal", "GhostButton")->get(), tagged.get());
    // No expectation follows: a null theme just has to be accepted without a crash.
    UiKit::retint_theme(nullptr);
}

TEST_F(UiThemeBuilderTest, TheProjectThemeIsRetintedFromThePopupBuild) {
    use_theme("amethyst");
    Theme* popups = UiThemeBuilder::popup_theme().get();
    use_theme("ember");
    UiKit::retint_theme(popups);
    EXPECT_EQ(popups->meta("_ui_theme"), "ember");
    EXPECT_NE(popups->stylebox("panel", "TooltipPanel"), nullptr);
    // GhostButton belongs to the menu build. Its absence shows that retinting added no menu
    // entries to the popup theme, which is changed in place through the same pointer.
    EXPECT_EQ(popups->stylebox("normal", "GhostButton"), nullptr);
}

}  // namespace
}  // namespace qel::test
