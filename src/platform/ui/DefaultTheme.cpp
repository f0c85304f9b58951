/*
 * Fills one Theme with the style boxes, colours, fonts and constants that widgets look up by item
 * name and type name. The first get() runs _build() on a local theme and keeps the result in a
 * static, so later calls return the same const object. Small helpers make the filled and bordered
 * boxes and register the font files. The keys are plain strings, so an item or type name here has
 * to match the text a widget passes to its theme lookups.
 */
#include "platform/ui/DefaultTheme.h"

#include <memory>
#include <string>

#include "platform/gfx/FontRegistry.h"
#include "platform/ui/StyleBoxEmpty.h"
#include "platform/ui/StyleBoxFlat.h"
#include "platform/ui/StyleBoxLine.h"

namespace qel {

namespace {

// Allocates a separate box on each call, so a caller may go on changing the result, as bordered()
// does, without altering an entry already stored.
std::shared_ptr<StyleBoxFlat> flat(Color fill, float radius = 3.0f, float margin_h = 8.0f, float margin_v = 4.0f) {
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = fill;
    box->set_corner_radius_all(radius);
    box->set_content_margins(margin_h, margin_v, margin_h, margin_v);
    return box;
}

// Builds on flat() and adds an edge of equal width on all sides. The concrete StyleBoxFlat type is
// returned so that callers can still switch off draw_center before storing the box.
std::shared_ptr<StyleBoxFlat> bordered(Color fill, Color edge, float width, float radius, float mh, float mv) {
    auto box = flat(fill, radius, mh, mv);
    box->set_border_width_all(width);
    box->border_color = edge;
    return box;
}

// The two strings are joined as they are, so FONT_DIR has to keep its trailing slash; without it
// the directory and file name would run together.
FontHandle font_file(const char* file) {
    return FontRegistry::shared().add({FontKind::TTF_FILE, std::string(DefaultTheme::FONT_DIR) + file});
}

}  // namespace

const Theme& DefaultTheme::get() {
    // The language runs this initialiser once, on the first call, and makes other threads wait for
    // it. The lambda lets the theme be filled in while the static itself stays const. _build()
    // must not call get(), since re-entering the initialisation is undefined behaviour.
    static const Theme theme = [] {
        Theme t;
        _build(t);
        return t;
    }();
    return theme;
}

void DefaultTheme::_build(Theme& t) {
    const Color text{0.88f, 0.88f, 0.9f};
    const Color bright{1.0f, 1.0f, 1.0f};
    const Color dim{0.55f, 0.55f, 0.6f};
    const Color accent{0.44f, 0.73f, 0.98f};
    const Color panel{0.13f, 0.14f, 0.17f};
    // This one box is shared by the ScrollContainer, Label and RichTextLabel entries, so setting a
    // property on it would affect all three.
    const auto empty = std::make_shared<StyleBoxEmpty>();

    t.set_default_font(font_file("DejaVuSans.ttf"));
    t.set_default_font_size(FONT_SIZE);

    t.set_constant("separation", "VBoxContainer", 4);
    t.set_constant("separation", "HBoxContainer", 4);
    // These containers place children along both axes, so they read two gaps where the box
    // containers have one. Three grid columns, for example, have two gaps and add 2 * 4 = 8 to the
    // minimum width.
    for (const char* type : {"GridContainer", "FlowContainer"}) {
        t.set_constant("h_separation", type, 4);
        t.set_constant("v_separation", type, 4);
    }

    t.set_stylebox("panel", "Panel", flat(panel, 0.0f, 0.0f, 0.0f));
    t.set_stylebox("panel", "PanelContainer", flat(panel, 0.0f, 0.0f, 0.0f));

    t.set_stylebox("panel", "ScrollContainer", empty);
    t.set_stylebox("scroll", "ScrollContainer", flat({0.1f, 0.1f, 0.12f}, 2.0f, 0.0f, 0.0f));
    t.set_stylebox("grabber", "ScrollContainer", flat({0.4f, 0.4f, 0.45f}, 2.0f, 0.0f, 0.0f));
    t.set_stylebox("grabber_pressed", "ScrollContainer", flat({0.6f, 0.6f, 0.65f}, 2.0f, 0.0f, 0.0f));
    t.set_constant("scrollbar_width", "ScrollContainer", 10);
    t.set_constant("wheel_step", "ScrollContainer", 40);

    t.set_color("font_color", "Label", text);
    t.set_color("font_outline_color", "Label", Color::black());
    // Label::_draw() zeroes the shadow offset when this colour has no alpha, so the offsets of 1
    // below matter only once another theme supplies a visible shadow colour.
    t.set_color("font_shadow_color", "Label", Color::transparent());
    t.set_constant("shadow_offset_x", "Label", 1);
    t.set_constant("shadow_offset_y", "Label", 1);
    t.set_stylebox("normal", "Label", empty);

    // Buttons and the widgets drawn like them.
    for (const char* type : {"Button", "OptionButton"}) {
        // The four state boxes use the same border width, radius and margins and differ only in
        // colour, so a change of state does not shift or resize the button's contents.
        t.set_stylebox("normal", type, bordered({0.2f, 0.21f, 0.25f}, {0.3f, 0.31f, 0.36f}, 1.0f, 3.0f, 8.0f, 4.0f));
        t.set_stylebox("hover", type, bordered({0.26f, 0.27f, 0.32f}, {0.4f, 0.41f, 0.47f}, 1.0f, 3.0f, 8.0f, 4.0f));
        t.set_stylebox("pressed", type, bordered({0.12f, 0.13f, 0.16f}, accent, 1.0f, 3.0f, 8.0f, 4.0f));
        t.set_stylebox("disabled", type, bordered({0.16f, 0.16f, 0.18f}, {0.2f, 0.2f, 0.22f}, 1.0f, 3.0f, 8.0f, 4.0f));
        // With the centre off only the 2 unit edge is drawn, so this box can lie over a state box
        // without hiding it. A new box is made for each type, which keeps the edit below local to
        // it.
        auto focus = bordered(Color::transparent(), accent, 2.0f, 3.0f, 8.0f, 4.0f);
        focus->draw_center = false;
        t.set_stylebox("focus", type, focus);
        t.set_color("font_color", type, text);
        t.set_color("font_hover_color", type, bright);
        t.set_color("font_pressed_color", type, accent);
        t.set_color("font_hover_pressed_color", type, accent);
        t.set_color("font_focus_color", type, bright);
        t.set_color("font_disabled_color", type, dim);
        t.set_color("font_outline_color", type, Color::black());
        t.set_constant("outline_size", type, 0);
    }
    t.set_constant("arrow_margin", "OptionButton", 6);
    t.set_color("arrow_color", "OptionButton", text);

    t.set_color("font_color", "LinkButton", accent);
    t.set_color("font_hover_color", "LinkButton", bright);
    t.set_color("font_pressed_color", "LinkButton", bright);
    t.set_color("font_hover_pressed_color", "LinkButton", bright);
    t.set_color("font_focus_color", "LinkButton", bright);
    t.set_color("font_disabled_color", "LinkButton", dim);
    t.set_constant("underline_spacing", "LinkButton", 2);
    // Zero margins and square corners keep the ring tight around the link text, unlike the padded
    // ring of the buttons.
    auto link_focus = bordered(Color::transparent(), accent, 1.0f, 0.0f, 0.0f, 0.0f);
    link_focus->draw_center = false;
    t.set_stylebox("focus", "LinkButton", link_focus);

    // The normal and focus boxes differ only in edge colour, so gaining focus does not move the
    // text being edited.
    t.set_stylebox("normal", "LineEdit", bordered({0.09f, 0.09f, 0.11f}, {0.3f, 0.31f, 0.36f}, 1.0f, 3.0f, 6.0f, 4.0f));
    t.set_stylebox("focus", "LineEdit", bordered({0.09f, 0.09f, 0.11f}, accent, 1.0f, 3.0f, 6.0f, 4.0f));
    t.set_stylebox("read_only", "LineEdit", bordered({0.12f, 0.12f, 0.14f}, {0.2f, 0.2f, 0.22f}, 1.0f, 3.0f, 6.0f, 4.0f));
    t.set_color("font_color", "LineEdit", text);
    t.set_color("font_placeholder_color", "LineEdit", dim);
    t.set_color("font_selected_color", "LineEdit", bright);
    t.set_color("font_uneditable_color", "LineEdit", dim);
    t.set_color("caret_color", "LineEdit", bright);
    t.set_color("selection_color", "LineEdit", accent.with_alpha(0.4f));
    t.set_constant("caret_width", "LineEdit", 1);
    t.set_constant("minimum_character_width", "LineEdit", 4);

    t.set_stylebox("panel", "PopupMenu", bordered({0.11f, 0.12f, 0.14f}, {0.3f, 0.31f, 0.36f}, 1.0f, 2.0f, 4.0f, 4.0f));
    t.set_stylebox("hover", "PopupMenu", flat(accent.with_alpha(0.35f), 2.0f, 6.0f, 2.0f));
    auto separator = std::make_shared<StyleBoxLine>();
    separator->color = {0.3f, 0.31f, 0.36f};
    separator->grow_begin = separator->grow_end = 0.0f;
    t.set_stylebox("separator", "PopupMenu", separator);
    t.set_color("font_color", "PopupMenu", text);
    t.set_color("font_hover_color", "PopupMenu", bright);
    t.set_color("font_disabled_color", "PopupMenu", dim);
    t.set_color("font_separator_color", "PopupMenu", dim);
    t.set_font("font_separator", "PopupMenu", font_file("DejaVuSans-Bold.ttf"));
    t.set_constant("v_separation", "PopupMenu", 4);
    t.set_constant("item_start_padding", "PopupMenu", 6);
    t.set_constant("item_end_padding", "PopupMenu", 6);

    t.set_stylebox("background", "ProgressBar", flat({0.09f, 0.09f, 0.11f}, 3.0f, 0.0f, 0.0f));
    t.set_stylebox("fill", "ProgressBar", flat(accent, 3.0f, 0.0f, 0.0f));
    t.set_color("font_color", "ProgressBar", bright);

    // HSlider::_draw() takes the height of both the track and the filled area from the "slider"
    // box, so changing the margins of the area boxes alone does not make the filled part thicker.
    t.set_stylebox("slider", "HSlider", flat({0.09f, 0.09f, 0.11f}, 2.0f, 0.0f, 2.0f));
    t.set_stylebox("grabber_area", "HSlider", flat(accent.with_alpha(0.6f), 2.0f, 0.0f, 2.0f));
    t.set_stylebox("grabber_area_highlight", "HSlider", flat(accent, 2.0f, 0.0f, 2.0f));
    // The grabber's size comes from the "grabber_width" and "grabber_height" constants below, not
    // from these boxes.
    t.set_stylebox("grabber", "HSlider", flat({0.85f, 0.85f, 0.9f}, 3.0f, 0.0f, 0.0f));
    t.set_stylebox("grabber_highlight", "HSlider", flat(bright, 3.0f, 0.0f, 0.0f));
    t.set_stylebox("grabber_disabled", "HSlider", flat(dim, 3.0f, 0.0f, 0.0f));
    // HSlider draws this box last and over its whole rectangle, so the centre has to stay off for
    // the track and grabber to remain visible.
    auto slider_focus = bordered(Color::transparent(), accent, 1.0f, 2.0f, 0.0f, 0.0f);
    slider_focus->draw_center = false;
    t.set_stylebox("focus", "HSlider", slider_focus);
    t.set_constant("grabber_width", "HSlider", 10);
    t.set_constant("grabber_height", "HSlider", 18);

    t.set_stylebox("panel", "TooltipPanel", bordered({0.07f, 0.07f, 0.09f, 0.95f}, {0.35f, 0.35f, 0.4f}, 1.0f, 2.0f, 6.0f, 4.0f));
    t.set_color("font_color", "TooltipLabel", text);
    t.set_font_size("font_size", "TooltipLabel", 14);
    // Only the colour and font size are entered under TooltipLabel itself; its other items depend
    // on this link to Label.
    t.set_type_variation("TooltipLabel", "Label");

    // Reads back the default font, so this has to come after set_default_font() at the top.
    t.set_font("normal_font", "RichTextLabel", t.default_font());
    t.set_font("bold_font", "RichTextLabel", font_file("DejaVuSans-Bold.ttf"));
    t.set_font("italics_font", "RichTextLabel", font_file("DejaVuSans-Oblique.ttf"));
    t.set_font("bold_italics_font", "RichTextLabel", font_file("DejaVuSans-BoldOblique.ttf"));
    t.set_color("default_color", "RichTextLabel", text);
    t.set_constant("line_separation", "RichTextLabel", 0);
    t.set_stylebox("normal", "RichTextLabel", empty);

    // With ordinary alpha blending, black at 0.55 leaves 45% of the brightness of what lies
    // beneath.
    t.set_color("veil_color", "ModalDialog", {0.0f, 0.0f, 0.0f, 0.55f});
    t.set_type_variation("DialogPanel", "PanelContainer");
    // Uses the same "panel" key as PanelContainer, but under the variation's name, so dialogs get
    // an edge and wider margins while plain panel containers keep their flat box.
    t.set_stylebox("panel", "DialogPanel", bordered(panel, {0.3f, 0.31f, 0.36f}, 1.0f, 6.0f, 16.0f, 12.0f));
}

}  // namespace qel
