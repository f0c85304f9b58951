/*
 * Groups children into wrapped lines and places them. _break_lines() turns the child list into
 * index ranges, and both the minimum size and the placement are computed from those ranges. The
 * minimum height depends on the current width, so a resize has to trigger a new measurement.
 */
#include "platform/ui/FlowContainer.h"

#include <algorithm>

namespace qel {

std::vector<FlowContainer::Line> FlowContainer::_break_lines(const std::vector<Control*>& kids, float width) const {
    const float hs = static_cast<float>(get_theme_constant("h_separation"));
    std::vector<Line> lines;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const Vector2 m = kids[i]->combined_minimum_size();
        // A child that starts a line is accepted whatever its width, so no line is empty. With
        // width 100, gap 4 and minimums 40, 40 and 30, the second child reaches 84 and stays,
        // while the third would reach 118 and opens a new line.
        if (lines.empty() || (lines.back().count > 0 && lines.back().width + hs + m.x > width)) {
            lines.push_back({i, 0, 0.0f, 0.0f, 0});
        }
        Line& line = lines.back();
        line.width += (line.count > 0 ? hs : 0.0f) + m.x;
        line.height = std::max(line.height, m.y);
        line.expanders += (kids[i]->h_size_flags() & SizeFlags::EXPAND) ? 1 : 0;
        ++line.count;
    }
    return lines;
}

Vector2 FlowContainer::_minimum_size() const {
    const std::vector<Control*> kids = _layout_children_list();
    float widest = 0.0f;
    for (const Control* c : kids) widest = std::max(widest, c->combined_minimum_size().x);
    // With no width yet, everything is taken to fit on one line.
    const float width = size().x > 0.0f ? std::max(size().x, widest) : 1e30f;
    const std::vector<Line> lines = _break_lines(kids, width);
    float height = 0.0f;
    for (const Line& l : lines) height += l.height;
    if (!lines.empty()) height += static_cast<float>(get_theme_constant("v_separation")) *
                                  static_cast<float>(lines.size() - 1);
    return {widest, height};
}

void FlowContainer::_sort_children() {
    const std::vector<Control*> kids = _layout_children_list();
    const std::vector<Line> lines = _break_lines(kids, size().x);
    _lines = static_cast<int>(lines.size());
    const float hs = static_cast<float>(get_theme_constant("h_separation"));
    const float vs = static_cast<float>(get_theme_constant("v_separation"));
    float y = 0.0f;
    for (const Line& line : lines) {
        const float extra =
            line.expanders > 0 ? std::max(0.0f, size().x - line.width) / static_cast<float>(line.expanders) : 0.0f;
        float x = 0.0f;
        for (std::size_t k = 0; k < line.count; ++k) {
            Control* c = kids[line.first + k];
            float w = c->combined_minimum_size().x;
            if (c->h_size_flags() & SizeFlags::EXPAND) w += extra;
            fit_child_in_rect(*c, {x, y, w, line.height});
            x += w + hs;
        }
        y += line.height + vs;
    }
}

}  // namespace qel
