// UiKit: the widget factories every screen builds from.

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/StyleBoxEmpty.h"
#include "platform/ui/StyleBoxFlat.h"
#include "platform/ui/Utf8.h"
#include "ui/UiFrames.h"
#include "ui/UiKit.h"

namespace qel {
namespace {

std::string upper(const std::string& text) { return Utf8::to_upper(text); }

}  // namespace

// Picks one of three looks from size and `display`. A display label under 20 px drops the display
// face and shows capitals in the bold font at `fs(size_px)`; from 20 px up it keeps its own case
// in the display font at `display_size(size_px)`; any other label uses the body font. So `display`
// at 14 gives bold capitals and at 20 the display face. The threshold is tested on the size asked
// for, before scaling.
std::unique_ptr<Label> UiKit::label(std::string text, int size_px, Color color, bool display) {
    auto l = std::make_unique<Label>();
    if (display && size_px < 20) {
        l->set_text(upper(std::move(text)));
        l->add_theme_font_override("font", bold_font());
        l->add_theme_font_size_override("font_size", fs(size_px));
    } else if (display) {
        l->set_text(std::move(text));
        l->add_theme_font_override("font", display_font());
        l->add_theme_font_size_override("font_size", display_size(size_px));
    } else {
        l->set_text(std::move(text));
        l->add_theme_font_override("font", body_font());
        l->add_theme_font_size_override("font_size", fs(size_px));
    }
    l->add_theme_color_override("font_color", color);
    return l;
}

// Primary and plain buttons share fonts and sizing and differ in frames and text colours:
// near-black text on the primary frame, light text turning gold on the plain one. UiThemeBuilder
// copies these overrides into theme variations, so a change here reaches themed buttons too.
std::unique_ptr<Button> UiKit::button(std::string text, int size_px, bool primary) {
    auto b = std::make_unique<Button>(std::move(text));
    b->set_focus_mode(FocusMode::NONE);
    b->set_cursor_shape(CursorShape::POINTING_HAND);
    b->add_theme_font_override("font", display_font());
    b->add_theme_font_size_override("font_size", display_size(size_px));
    const int r = UiFrames::radius(12);
    // The state name serves twice, as the theme slot and as the argument that selects the painted
    // frame, so both sides must keep the same spelling.
    for (const char* state : {"normal", "hover", "pressed", "disabled"})
        b->add_theme_stylebox_override(state, UiFrames::button(primary, state, r));
    b->add_theme_stylebox_override("focus", std::make_shared<StyleBoxEmpty>());
    const Color disabled = darken(MUTED, 0.3f);
    if (primary) {
        b->add_theme_color_override("font_color", {0.18f, 0.06f, 0.02f});
        b->add_theme_color_override("font_hover_color", {0.1f, 0.03f, 0.0f});
        b->add_theme_color_override("font_pressed_color", {0.1f, 0.03f, 0.0f});
    } else {
        b->add_theme_color_override("font_color", TEXT);
        b->add_theme_color_override("font_hover_color", GOLD);
        b->add_theme_color_override("font_pressed_color", GOLD);
    }
    b->add_theme_color_override("font_disabled_color", disabled);
    return b;
}

// Sets no boxes for the normal, hover, pressed or disabled states, relying on the flat setting
// instead. A theme variation copied from a link therefore has to supply those boxes itself.
std::unique_ptr<Button> UiKit::link(std::string text, int size_px) {
    auto b = std::make_unique<Button>(std::move(text));
    b->set_flat(true);
    b->set_focus_mode(FocusMode::NONE);
    b->set_cursor_shape(CursorShape::POINTING_HAND);
    b->add_theme_font_override("font", body_font());
    b->add_theme_font_size_override("font_size", fs(size_px));
    b->add_theme_color_override("font_color", MUTED);
    b->add_theme_color_override("font_hover_color", GOLD);
    b->add_theme_color_override("font_pressed_color", GOLD);
    b->add_theme_stylebox_override("focus", std::make_shared<StyleBoxEmpty>());
    return b;
}

std::unique_ptr<LineEdit> UiKit::field(std::string placeholder, bool secret) {
    auto f = std::make_unique<LineEdit>();
    f->set_placeholder(std::move(placeholder));
    f->set_secret(secret);
    f->set_custom_minimum_size({0.0f, 42.0f});
    f->add_theme_font_override("font", body_font());
    f->add_theme_font_size_override("font_size", fs(17));
    f->add_theme_color_override("font_color", TEXT);
    f->add_theme_color_override("font_placeholder_color", darken(MUTED, 0.25f));
    f->add_theme_color_override("caret_color", GOLD);
    const int r = UiFrames::radius(8);
    // The flag selects the focused frame. Both boxes take the same radius, so the corners keep
    // their shape when focus arrives.
    f->add_theme_stylebox_override("normal", UiFrames::field(false, r));
    f->add_theme_stylebox_override("focus", UiFrames::field(true, r));
    return f;
}

std::unique_ptr<OptionButton> UiKit::option(const std::vector<std::string>& items, int selected) {
    auto o = std::make_unique<OptionButton>();
    for (const auto& item : items) o->add_item(item);
    // Brings a stale index into range: with three items, 7 selects 2 and -1 selects 0. The empty
    // check must stay, because with no items the upper bound would be -1, below the lower bound,
    // which std::clamp does not allow.
    if (!items.empty()) o->select(std::clamp(selected, 0, static_cast<int>(items.size()) - 1));
    o->set_focus_mode(FocusMode::NONE);
    o->set_custom_minimum_size({0.0f, 38.0f});
    o->add_theme_font_override("font", body_font());
    o->add_theme_font_size_override("font_size", fs(16));
    // One box object is shared by the three states, so the control looks the same in them and a
    // later edit to the box shows in all three.
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = FIELD;
    box->set_corner_radius_all(8);
    box->set_border_width_all(1);
    box->border_color = Color{1.0f, 1.0f, 1.0f, 0.12f};
    box->set_content_margins(12, -1, 12, -1);
    for (const char* state : {"normal", "hover", "pressed"}) o->add_theme_stylebox_override(state, box);
    return o;
}

// Under a squared frame style, fills with alpha 0.3 or more get the painted frame and `radius` is
// ignored. Fainter fills, such as alpha 0.2, stay plain panels even then, with the radius passed
// through UiFrames.
StyleBoxRef UiKit::card_style(Color fill, int radius) {
    if (UiFrames::squared() && fill.a >= 0.3f) return UiFrames::framed(fill, UiFrames::style());
    return UiFrames::panel(fill, UiFrames::radius(radius));
}

}  // namespace qel
