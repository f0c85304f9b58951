/*
 * Draws a Range's ratio as a bar filled from the left, with the percentage optionally centred on
 * top. fill_rect() turns the ratio into pixels and percentage_text() into a whole number; _draw()
 * paints background, fill and text in that order, so each lies over the one before.
 */
#include "platform/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/TextLayout.h"

namespace qel {

ProgressBar::ProgressBar(std::string name) : Range(std::move(name)) { set_step(0.0); }

void ProgressBar::set_show_percentage(bool on) {
    _show_percentage = on;
    update_minimum_size();
    queue_redraw();
}

std::string ProgressBar::percentage_text() const {
    // Rounds down, so 99.9 still reads 99%. The small addend makes up for binary error: 0.29 × 100
    // falls just short of 29 and would show 28.
    return std::to_string(static_cast<int>(std::floor(ratio() * 100.0 + 1e-9))) + "%";
}

Rect2 ProgressBar::fill_rect() const {
    const double r = ratio();
    if (r <= 0.0) return {};
    const float min_w = get_theme_stylebox("fill")->minimum_size().x;
    // A small ratio is widened to the box's minimum: 0.01 of 200 px is 2, but a 6 px minimum gives
    // 6. The result is then capped at the bar's width.
    const float w = std::max(min_w, std::round(static_cast<float>(r) * size().x));
    return {0.0f, 0.0f, std::min(w, size().x), size().y};
}

Vector2 ProgressBar::_minimum_size() const {
    const Vector2 bg = get_theme_stylebox("background")->minimum_size();
    const Vector2 fill = get_theme_stylebox("fill")->minimum_size();
    Vector2 m{std::max(bg.x, fill.x), std::max(bg.y, fill.y)};
    if (_show_percentage) {
        const TextFont font{get_theme_font("font"), get_theme_font_size("font_size")};
        // Measures the text of a full bar, so the minimum width does not change with the value.
        m.x = std::max(m.x, std::ceil(font.width("100%")));
        m.y = std::max(m.y, std::ceil(font.metrics().line_height()));
    }
    return m;
}

void ProgressBar::_draw(CanvasCommandList& canvas) {
    get_theme_stylebox("background")->draw(canvas, {{}, size()});
    const Rect2 fill = fill_rect();
    if (fill.has_area()) get_theme_stylebox("fill")->draw(canvas, fill);
    if (!_show_percentage) return;
    const TextFont font{get_theme_font("font"), get_theme_font_size("font_size")};
    const std::string text = percentage_text();
    const FontMetrics m = font.metrics();
    const Vector2 at{std::floor((size().x - font.width(text)) * 0.5f),
                     std::floor((size().y - m.line_height()) * 0.5f) + m.ascent};
    TextStyle style;
    style.size = font.size;
    style.color = get_theme_color("font_color");
    canvas.draw_text(font.font, at, text, style);
}

}  // namespace qel
