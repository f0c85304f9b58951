/*
 * Draws a button as bare text, taking its state from BaseButton and turning it into a text colour
 * and an optional underline. Text changes affect both size and drawing, while the underline mode
 * affects drawing alone.
 */
#include "platform/ui/LinkButton.h"

#include <cmath>

namespace qel {

LinkButton::LinkButton(std::string text, std::string name) : BaseButton(std::move(name)), _text(std::move(text)) {}

void LinkButton::set_text(std::string text) {
    _text = std::move(text);
    // The minimum size is measured from the text, so it has to be refreshed along with the
    // drawing.
    update_minimum_size();
    queue_redraw();
}

void LinkButton::set_underline_mode(UnderlineMode m) {
    _underline = m;
    queue_redraw();
}

bool LinkButton::underline_shown() const {
    if (_underline == UnderlineMode::ALWAYS) return true;
    if (_underline == UnderlineMode::NEVER) return false;
    // In ON_HOVER mode keyboard focus also shows the underline, so the link stands out without a
    // pointer.
    return is_hovered() || has_focus();
}

Vector2 LinkButton::_minimum_size() const {
    const TextFont font = _font();
    return {std::ceil(font.width(_text)), std::ceil(font.metrics().line_height())};
}

void LinkButton::_draw(CanvasCommandList& canvas) {
    const TextFont font = _font();
    const FontMetrics m = font.metrics();
    const char* colour = "font_color";
    switch (draw_mode()) {
        // Focus changes the colour only in the normal state; hover, press and disabled take
        // precedence.
        case ButtonDrawMode::NORMAL: colour = has_focus() ? "font_focus_color" : "font_color"; break;
        case ButtonDrawMode::HOVER: colour = "font_hover_color"; break;
        case ButtonDrawMode::PRESSED: colour = "font_pressed_color"; break;
        case ButtonDrawMode::HOVER_PRESSED: colour = "font_hover_pressed_color"; break;
        case ButtonDrawMode::DISABLED: colour = "font_disabled_color"; break;
    }
    const Color c = get_theme_color(colour);
    // The line is centred vertically, then the ascent leads down to the baseline that draw_text is
    // given.
    const float y = std::floor((size().y - m.line_height()) * 0.5f) + m.ascent;
    TextStyle style;
    style.size = font.size;
    style.color = c;
    if (!_text.empty()) canvas.draw_text(font.font, {0.0f, y}, _text, style);
    if (underline_shown() && !_text.empty()) {
        const float uy = y + static_cast<float>(get_theme_constant("underline_spacing"));
        canvas.draw_rect({0.0f, uy, std::ceil(font.width(_text)), 1.0f}, c);
    }
    // Drawn last, so the focus box lies over the text.
    if (has_focus()) get_theme_stylebox("focus")->draw(canvas, {{}, size()});
}

}  // namespace qel
