/*
 * Turns the kit's widget factories and painted frames into themes that widgets can use by
 * variation name. build() and build_popups() make a fresh theme on each call, while menu_theme()
 * and popup_theme() keep one of each until reset_shared(). Button looks are not written twice: a
 * temporary factory button is made and its overrides are copied across. Colours are taken at build
 * time, so the cached themes keep the look in force when they were first requested.
 */
#include "ui/UiThemeBuilder.h"

#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/StyleBoxEmpty.h"
#include "platform/ui/StyleBoxFlat.h"
#include "platform/ui/StyleBoxLine.h"
#include "platform/ui/StyleBoxTexture.h"
#include "platform/ui/LineEdit.h"
#include "ui/UiFrames.h"
#include "ui/UiKit.h"

namespace qel {
namespace {

constexpr const char* STATES[] = {"normal", "hover", "pressed", "disabled"};
constexpr const char* COLOURS[] = {"font_color", "font_hover_color", "font_pressed_color", "font_disabled_color"};

std::shared_ptr<StyleBoxFlat> flat(Color fill, float radius) {
    auto b = std::make_shared<StyleBoxFlat>();
    b->bg_color = fill;
    b->set_corner_radius_all(radius);
    return b;
}

// Sets the margins on the box it is given, not on a copy, and returns it as the base type.
std::shared_ptr<StyleBox> with_margins(std::shared_ptr<StyleBoxTexture> box, float x, float y) {
    box->set_content_margins(x, y, x, y);
    return box;
}

// A flat box of the "Thumb" tile.
std::shared_ptr<StyleBoxFlat> _box(Color border, float width) {
    auto b = flat({0.1f, 0.05f, 0.16f}, 6);
    b->set_content_margins(12, 6, 12, 6);
    b->set_border_width_all(width);
    b->border_color = border;
    return b;
}

// Both pointers start null, which is how the accessors know a theme has not been built.
struct Shared {
    std::shared_ptr<Theme> menu;
    std::shared_ptr<Theme> popups;
};

Shared& shared() {
    static Shared s;
    return s;
}

}  // namespace

// Copies a state box or font colour only where the button overrides it, so whatever a factory
// leaves out is left unset in the variation. Font and size are copied without a check, since both
// button factories set them. The theme shares the style boxes with the button and keeps them alive
// after it is gone.
void UiThemeBuilder::_copy_button(Theme& theme, const char* variation, const Button& button) {
    for (const char* state : STATES)
        if (button.has_theme_stylebox_override(state)) theme.set_stylebox(state, variation, button.get_theme_stylebox(state));
    theme.set_stylebox("focus", variation, std::make_shared<StyleBoxEmpty>());
    for (const char* colour : COLOURS)
        if (button.has_theme_color_override(colour)) theme.set_color(colour, variation, button.get_theme_color(colour));
    theme.set_font("font", variation, button.get_theme_font("font"));
    theme.set_font_size("font_size", variation, button.get_theme_font_size("font_size"));
}

// Type variations name a base type, so a Card is a PanelContainer with its own panel, and a Muted
// label sets only size and colour here. The same names must be used by the scenes that pick them.
std::shared_ptr<Theme> UiThemeBuilder::build() {
    auto t = std::make_shared<Theme>();
    t->set_default_font(UiKit::body_font());
    t->set_default_font_size(16);
    t->set_color("font_color", "Label", UiKit::TEXT);

    t->set_type_variation("Card", "PanelContainer");
    t->set_stylebox("panel", "Card", UiKit::card_style());
    t->set_type_variation("Modal", "PanelContainer");
    t->set_stylebox("panel", "Modal", UiKit::card_style(UiKit::INK));

    t->set_type_variation("Heading", "Label");
    t->set_font("font", "Heading", UiKit::display_font());
    t->set_font_size("font_size", "Heading", UiKit::DISPLAY_1X);
    t->set_color("font_color", "Heading", UiKit::GOLD);
    t->set_type_variation("Subheading", "Label");
    t->set_font("font", "Subheading", UiKit::bold_font());
    t->set_font_size("font_size", "Subheading", 14);
    t->set_color("font_color", "Subheading", UiKit::MUTED);
    t->set_type_variation("Muted", "Label");
    t->set_font_size("font_size", "Muted", 15);
    t->set_color("font_color", "Muted", UiKit::MUTED);

    for (const char* v : {"GoldButton", "GhostButton", "TextLink", "Chip", "Thumb"}) t->set_type_variation(v, "Button");
    // The temporary button lives until the end of the full statement, so the reference stays valid
    // throughout the copy. The text is empty because only the styling is read.
    _copy_button(*t, "GoldButton", *UiKit::button("", 26, true));
    _copy_button(*t, "GhostButton", *UiKit::button("", 26, false));
    _copy_button(*t, "TextLink", *UiKit::link("", 16));
    // link() overrides no state boxes, so the copy above brings none. Explicit empty ones give the
    // link no frame in any of the four states.
    for (const char* state : STATES) t->set_stylebox(state, "TextLink", std::make_shared<StyleBoxEmpty>());

    const int r8 = UiFrames::radius(8);
    t->set_stylebox("normal", "Chip", with_margins(UiFrames::button(false, "normal", r8), 12, 6));
    t->set_stylebox("hover", "Chip", with_margins(UiFrames::button(false, "hover", r8), 12, 6));
    // A pressed chip borrows the primary button's normal frame, so a chip that is toggled on reads
    // as selected. The hover_pressed slot gets the same look, which keeps a selected chip from
    // changing under the pointer. The dark text set below for both states belongs with this frame.
    t->set_stylebox("pressed", "Chip", with_margins(UiFrames::button(true, "normal", r8), 12, 6));
    t->set_stylebox("hover_pressed", "Chip", with_margins(UiFrames::button(true, "normal", r8), 12, 6));
    t->set_stylebox("focus", "Chip", std::make_shared<StyleBoxEmpty>());
    t->set_color("font_color", "Chip", UiKit::TEXT);
    t->set_color("font_hover_color", "Chip", UiKit::GOLD);
    t->set_color("font_pressed_color", "Chip", {0.18f, 0.06f, 0.02f});
    t->set_color("font_hover_pressed_color", "Chip", {0.18f, 0.06f, 0.02f});
    t->set_font_size("font_size", "Chip", 15);

    // Only the border tells the thumb states apart: faint white at rest, stronger white on hover,
    // and gold one pixel wider when pressed.
    t->set_stylebox("normal", "Thumb", _box({1, 1, 1, 0.1f}, 2));
    t->set_stylebox("hover", "Thumb", _box({1, 1, 1, 0.45f}, 2));
    t->set_stylebox("pressed", "Thumb", _box(UiKit::GOLD, 3));
    t->set_stylebox("hover_pressed", "Thumb", _box(UiKit::GOLD, 3));
    t->set_stylebox("focus", "Thumb", std::make_shared<StyleBoxEmpty>());

    // Built only to lend its two boxes, which outlive it through shared ownership. The colours
    // below repeat those set in UiKit::field, so the two places must be changed together.
    const auto field = UiKit::field("");
    t->set_stylebox("normal", "LineEdit", field->get_theme_stylebox("normal"));
    t->set_stylebox("focus", "LineEdit", field->get_theme_stylebox("focus"));
    t->set_color("font_color", "LineEdit", UiKit::TEXT);
    t->set_color("font_placeholder_color", "LineEdit", UiKit::darken(UiKit::MUTED, 0.25f));
    t->set_color("caret_color", "LineEdit", UiKit::GOLD);
    return t;
}

std::shared_ptr<Theme> UiThemeBuilder::build_popups() {
    auto t = std::make_shared<Theme>();
    StyleBoxRef panel = UiKit::card_style(UiKit::INK.with_alpha(0.98f));
    // The cast gives write access to the same box, not a duplicate, so the margin of 6 applies to
    // both the menu and the panel entry set from it below.
    if (auto copy = std::const_pointer_cast<StyleBox>(panel)) copy->set_content_margin_all(6);
    t->set_stylebox("panel", "PopupMenu", panel);
    t->set_stylebox("panel", "PopupPanel", panel);
    auto hover = flat(UiKit::GOLD.with_alpha(0.16f), static_cast<float>(UiFrames::radius(6)));
    hover->set_border_width_all(1);
    hover->border_color = UiKit::GOLD.with_alpha(0.45f);
    t->set_stylebox("hover", "PopupMenu", hover);
    auto line = std::make_shared<StyleBoxLine>();
    line->color = UiKit::MUTED.with_alpha(0.3f);
    line->thickness = 1;
    t->set_stylebox("separator", "PopupMenu", line);
    t->set_font("font", "PopupMenu", UiKit::body_font());
    t->set_font_size("font_size", "PopupMenu", 15);
    t->set_font("font_separator", "PopupMenu", UiKit::bold_font());
    t->set_color("font_color", "PopupMenu", UiKit::TEXT);
    t->set_color("font_hover_color", "PopupMenu", UiKit::GOLD);
    t->set_color("font_disabled_color", "PopupMenu", UiKit::MUTED.with_alpha(0.55f));
    t->set_color("font_separator_color", "PopupMenu", UiKit::MUTED);
    t->set_constant("v_separation", "PopupMenu", 8);
    t->set_constant("item_start_padding", "PopupMenu", 12);
    t->set_constant("item_end_padding", "PopupMenu", 18);
    t->set_stylebox("panel", "TooltipPanel", UiFrames::rings({0.05f, 0.02f, 0.09f, 0.96f}, 8, 4));
    t->set_font("font", "TooltipLabel", UiKit::body_font());
    t->set_font_size("font_size", "TooltipLabel", 14);
    t->set_color("font_color", "TooltipLabel", UiKit::TEXT);
    t->set_color("font_shadow_color", "TooltipLabel", Color::transparent());
    return t;
}

// The result refers to the cached slot itself. Copy the pointer if the theme must outlive
// reset_shared(), because the slot becomes null then.
const std::shared_ptr<Theme>& UiThemeBuilder::menu_theme() {
    auto& s = shared();
    if (!s.menu) {
        s.menu = build();
        // Records the interface colour the boxes were built under. This accessor does not compare
        // it later: a changed colour alone does not cause a rebuild here.
        s.menu->set_meta("_ui_theme", UiKit::ui_theme());
    }
    return s.menu;
}

const std::shared_ptr<Theme>& UiThemeBuilder::popup_theme() {
    auto& s = shared();
    if (!s.popups) {
        s.popups = build_popups();
        s.popups->set_meta("_ui_theme", UiKit::ui_theme());
        // The first call has an effect on the whole project, not just the caller: popups are
        // styled from here on. Later calls return early with the cached theme and do not install
        // it again.
        Theme::set_project_theme(s.popups);
    }
    return s.popups;
}

void UiThemeBuilder::reset_shared() {
    // Must come before the slots are cleared, since the comparison needs the old pointer. The
    // project theme is removed only if it is still this one, so a theme installed by other code
    // stays in place.
    if (shared().popups && Theme::project_theme() == shared().popups.get()) Theme::set_project_theme(nullptr);
    shared() = Shared{};
}

}  // namespace qel
