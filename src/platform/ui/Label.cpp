/*
 * Measures, wraps and draws a block of text. _wrapped() splits the displayed text for both the
 * minimum size and visible_lines(), which also trims lines for the overrun mode before _draw()
 * places them. Setters that affect measurement request a new minimum size as well as a redraw.
 * With wrapping on, the height depends on the width, so _on_resized() asks for another
 * measurement.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Utf8.h"

namespace qel {

Label::Label(std::string text, std::string name) : Control(std::move(name)), _text(std::move(text)) {
    set_mouse_filter(MouseFilter::IGNORE);
}

void Label::set_text(std::string text) {
    // Setting the same text again costs no new layout or redraw.
    if (text == _text) return;
    _text = std::move(text);
    update_minimum_size();
    queue_redraw();
}

// Measuring and drawing both use this form, since upper-case text can differ in width from the
// stored text.
std::string Label::displayed_text() const { return _uppercase ? Utf8::to_upper(_text) : _text; }

void Label::set_uppercase(bool on) {
    _uppercase = on;
    update_minimum_size();
    queue_redraw();
}

void Label::set_autowrap(AutowrapMode mode) {
    _autowrap = mode;
    update_minimum_size();
    queue_redraw();
}

void Label::set_overrun(OverrunBehavior mode) {
    _overrun = mode;
    update_minimum_size();
    queue_redraw();
}

void Label::set_horizontal_alignment(HAlign a) {
    // Alignment only moves lines within the content area, so the minimum size is left alone.
    _halign = a;
    queue_redraw();
}

void Label::set_vertical_alignment(VAlign a) {
    _valign = a;
    queue_redraw();
}

TextFont Label::_font() const { return {get_theme_font("font"), get_theme_font_size("font_size")}; }

float Label::line_height() const { return _font().metrics().line_height(); }

std::vector<std::string> Label::_wrapped(float width) const {
    return TextLayout::break_lines(_font(), displayed_text(), width, _autowrap);
}

Vector2 Label::_minimum_size() const {
    const StyleBoxRef box = get_theme_stylebox("normal");
    const TextFont font = _font();
    const float spacing = static_cast<float>(get_theme_constant("line_spacing"));
    const float content_w = size().x - box->minimum_size().x;
    // A width of -1 stands for no limit. It is also used for a wrapping label that has no width
    // yet, which would otherwise be broken against a negative or zero width.
    const std::vector<std::string> lines =
        _wrapped(_autowrap == AutowrapMode::OFF ? -1.0f : (size().x > 0.0f ? content_w : -1.0f));
    const float lh = font.metrics().line_height();
    const float height = lh * static_cast<float>(lines.size()) + spacing * static_cast<float>(lines.size() - 1);
    float width = 0.0f;
    // A wrapping or clipped label can take any width, so it asks for none beyond its box. The
    // ellipsis mode reserves room for the ellipsis alone, and otherwise the widest line decides.
    if (_autowrap != AutowrapMode::OFF) {
        width = 0.0f;
    } else if (_overrun == OverrunBehavior::CLIP) {
        width = 0.0f;
    } else if (_overrun == OverrunBehavior::ELLIPSIS) {
        width = font.width(TextLayout::ELLIPSIS);
    } else {
        for (const std::string& l : lines) width = std::max(width, font.width(l));
    }
    return Vector2{std::ceil(width), std::ceil(height)} + box->minimum_size();
}

void Label::_on_resized() {
    // Remembering the width stops a loop: the new minimum may change the height and cause another
    // resize, which is ignored while the width stays the same.
    if (_autowrap != AutowrapMode::OFF && size().x != _wrapped_width) {
        _wrapped_width = size().x;
        update_minimum_size();
    }
}

std::vector<std::string> Label::visible_lines() const {
    const StyleBoxRef box = get_theme_stylebox("normal");
    const float width = size().x - box->minimum_size().x;
    std::vector<std::string> lines = _wrapped(_autowrap == AutowrapMode::OFF ? -1.0f : width);
    if (_overrun != OverrunBehavior::NONE) {
        const TextFont font = _font();
        for (std::string& l : lines) l = TextLayout::fit_line(font, l, width, _overrun);
    }
    return lines;
}

void Label::_draw(CanvasCommandList& canvas) {
    const StyleBoxRef box = get_theme_stylebox("normal");
    box->draw(canvas, {{}, size()});
    const Rect2 area = box->content_rect({{}, size()});
    const TextFont font = _font();
    const FontMetrics m = font.metrics();
    const float spacing = static_cast<float>(get_theme_constant("line_spacing"));
    const std::vector<std::string> lines = visible_lines();
    // The size is unsigned, so an empty list needs its own case. Three lines of height 20 with
    // spacing 2 total 64; in an area 100 high, centring starts them 18 down and bottom alignment
    // 36.
    const float total = m.line_height() * static_cast<float>(lines.size()) +
                        spacing * static_cast<float>(lines.size() > 0 ? lines.size() - 1 : 0);
    float y = area.position.y;
    if (_valign == VAlign::CENTER) y += std::floor((area.size.y - total) * 0.5f);
    if (_valign == VAlign::BOTTOM) y += area.size.y - total;

    TextStyle style;
    style.size = font.size;
    style.color = get_theme_color("font_color");
    style.outline_size = get_theme_constant("outline_size");
    style.outline_color = get_theme_color("font_outline_color");
    style.shadow_color = get_theme_color("font_shadow_color");
    style.shadow_offset = {static_cast<float>(get_theme_constant("shadow_offset_x")),
                           static_cast<float>(get_theme_constant("shadow_offset_y"))};
    if (style.shadow_color.a <= 0.0f) style.shadow_offset = {};
    for (const std::string& line : lines) {
        // An empty line draws nothing but still advances y, which preserves blank lines in the
        // text.
        if (!line.empty()) {
            float x = area.position.x;
            const float w = font.width(line);
            if (_halign == HAlign::CENTER) x += std::floor((area.size.x - w) * 0.5f);
            if (_halign == HAlign::RIGHT) x += area.size.x - w;
            // y is the top of the line, and adding the ascent moves it down to the baseline.
            canvas.draw_text(font.font, {x, y + m.ascent}, line, style);
        }
        y += m.line_height() + spacing;
    }
}

}  // namespace qel
