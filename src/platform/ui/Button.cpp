/*
 * Measures and paints one line of text inside a themed box. The box and the text colour follow
 * from the draw state and are looked up by name at each draw. Setters store a value and queue a
 * redraw, and also update the minimum size where the text's width counts towards it. Measuring and
 * painting keep the same extra room free on the right.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

namespace qel {

Button::Button(std::string text, std::string name) : BaseButton(std::move(name)), _text(std::move(text)) {}

void Button::set_text(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    update_minimum_size();
    queue_redraw();
}

void Button::set_flat(bool flat) {
    _flat = flat;
    queue_redraw();
}

void Button::set_text_alignment(HAlign a) {
    _align = a;
    queue_redraw();
}

void Button::set_text_overrun(OverrunBehavior mode) {
    _overrun = mode;
    update_minimum_size();
    queue_redraw();
}

const char* Button::state_box_name() const {
    switch (draw_mode()) {
        case ButtonDrawMode::NORMAL: return "normal";
        case ButtonDrawMode::HOVER: return "hover";
        case ButtonDrawMode::PRESSED: return "pressed";
        case ButtonDrawMode::HOVER_PRESSED: return "hover_pressed";
        case ButtonDrawMode::DISABLED: return "disabled";
    }
    return "normal";
}

const char* Button::state_color_name() const {
    switch (draw_mode()) {
        // Focus changes the text colour only in the normal state; the hover, pressed and disabled
        // colours win over it.
        case ButtonDrawMode::NORMAL: return has_focus() ? "font_focus_color" : "font_color";
        case ButtonDrawMode::HOVER: return "font_hover_color";
        case ButtonDrawMode::PRESSED: return "font_pressed_color";
        case ButtonDrawMode::HOVER_PRESSED: return "font_hover_pressed_color";
        case ButtonDrawMode::DISABLED: return "font_disabled_color";
    }
    return "font_color";
}

StyleBoxRef Button::_state_box() const {
    const char* name = state_box_name();
    if (draw_mode() == ButtonDrawMode::HOVER_PRESSED && !has_theme_stylebox(name)) name = "pressed";
    return get_theme_stylebox(name);
}

Vector2 Button::_minimum_size() const {
    const TextFont font = _font();
    // A text that may be cut claims no width, leaving only the extra room and the box's own
    // minimum.
    const float text_w = _overrun == OverrunBehavior::NONE ? font.width(_text) : 0.0f;
    const Vector2 text{std::ceil(text_w + _extra_right()), std::ceil(font.metrics().line_height())};
    // The normal box is measured whatever the state, so the minimum does not shift as the pointer
    // comes and goes.
    return text + get_theme_stylebox("normal")->minimum_size();
}

void Button::_draw(CanvasCommandList& canvas) {
    const Rect2 whole({}, size());
    const StyleBoxRef box = _state_box();
    if (!_flat) box->draw(canvas, whole);
    Rect2 area = box->content_rect(whole);
    area.size.x -= _extra_right();
    const TextFont font = _font();
    const std::string shown = TextLayout::fit_line(font, _text, area.size.x, _overrun);
    if (!shown.empty()) {
        const FontMetrics m = font.metrics();
        const float w = font.width(shown);
        float x = area.position.x;
        // In an area 100 wide, a text of 37 leaves 63; half is 31.5, floored to an offset of 31.
        if (_align == HAlign::CENTER) x += std::floor((area.size.x - w) * 0.5f);
        if (_align == HAlign::RIGHT) x += area.size.x - w;
        // This is the baseline: the top of the vertically centred line plus the font's ascent.
        const float y = area.position.y + std::floor((area.size.y - m.line_height()) * 0.5f) + m.ascent;
        TextStyle style;
        style.size = font.size;
        style.color = get_theme_color(state_color_name());
        style.outline_size = get_theme_constant("outline_size");
        style.outline_color = get_theme_color("font_outline_color");
        canvas.draw_text(font.font, {x, y}, shown, style);
    }
    // Comes after the text so that it lies over that too, and is drawn even when the text is
    // empty.
    if (has_focus()) get_theme_stylebox("focus")->draw(canvas, whole);
}

}  // namespace qel
