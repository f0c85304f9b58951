/*
 * Lays children out in rows and columns. _measure() finds the minimum track sizes and which tracks
 * expand; _minimum_size() adds them up, while _sort_children() first hands out spare space and
 * then turns sizes into positions. Both work from the child order, so the index alone decides a
 * child's cell.
 */
#include "platform/ui/GridContainer.h"

#include <algorithm>
#include <cmath>

namespace qel {

void GridContainer::set_columns(int columns) {
    // _measure() divides by the column count, so it must never reach zero.
    _columns = std::max(1, columns);
    update_minimum_size();
}

void GridContainer::_measure(std::vector<float>& widths, std::vector<float>& heights, std::vector<bool>& expand_col,
                             std::vector<bool>& expand_row) const {
    const std::vector<Control*> kids = _layout_children_list();
    const std::size_t cols = static_cast<std::size_t>(_columns);
    // Rounds up so that a partly filled last row counts: 7 children in 3 columns give (7 + 2) / 3
    // = 3 rows, and no children give 0.
    const std::size_t rows = (kids.size() + cols - 1) / cols;
    // With fewer children than columns only the occupied columns are kept, so the unused ones add
    // no gaps.
    widths.assign(std::min(cols, kids.size()), 0.0f);
    heights.assign(rows, 0.0f);
    expand_col.assign(widths.size(), false);
    expand_row.assign(rows, false);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const std::size_t c = i % cols, r = i / cols;
        const Vector2 m = kids[i]->combined_minimum_size();
        widths[c] = std::max(widths[c], m.x);
        heights[r] = std::max(heights[r], m.y);
        if (kids[i]->h_size_flags() & SizeFlags::EXPAND) expand_col[c] = true;
        if (kids[i]->v_size_flags() & SizeFlags::EXPAND) expand_row[r] = true;
    }
}

Vector2 GridContainer::_minimum_size() const {
    std::vector<float> w, h;
    std::vector<bool> ec, er;
    _measure(w, h, ec, er);
    const float hs = static_cast<float>(get_theme_constant("h_separation"));
    const float vs = static_cast<float>(get_theme_constant("v_separation"));
    Vector2 m;
    for (float x : w) m.x += x;
    for (float y : h) m.y += y;
    if (!w.empty()) m.x += hs * static_cast<float>(w.size() - 1);
    if (!h.empty()) m.y += vs * static_cast<float>(h.size() - 1);
    return m;
}

void GridContainer::_sort_children() {
    const std::vector<Control*> kids = _layout_children_list();
    // share() subtracts 1 from an unsigned size, which would wrap around for an empty grid.
    if (kids.empty()) return;
    std::vector<float> w, h;
    std::vector<bool> ec, er;
    _measure(w, h, ec, er);
    const float hs = static_cast<float>(get_theme_constant("h_separation"));
    const float vs = static_cast<float>(get_theme_constant("v_separation"));
    const auto share = [](std::vector<float>& sizes, const std::vector<bool>& expand, float extent, float sep) {
        float used = sep * static_cast<float>(sizes.size() - 1);
        int count = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            used += sizes[i];
            count += expand[i] ? 1 : 0;
        }
        // Sizes 30 and 50 with a gap of 4 use 84; an extent of 104 leaves 20, or 10 each if both
        // expand. When nothing is left over, the minimums stand and the grid may overflow.
        const float extra = extent - used;
        if (count == 0 || extra <= 0.0f) return;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            if (expand[i]) sizes[i] += extra / static_cast<float>(count);
    };
    share(w, ec, size().x, hs);
    share(h, er, size().y, vs);
    std::vector<float> xs(w.size()), ys(h.size());
    float acc = 0.0f;
    for (std::size_t c = 0; c < w.size(); ++c) {
        xs[c] = acc;
        acc += w[c] + hs;
    }
    acc = 0.0f;
    for (std::size_t r = 0; r < h.size(); ++r) {
        ys[r] = acc;
        acc += h[r] + vs;
    }
    const std::size_t cols = static_cast<std::size_t>(_columns);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const std::size_t c = i % cols, r = i / cols;
        // Edges are rounded instead of sizes, so rounding errors do not add up across the grid. A
        // cell from 10.4 to 20.8 becomes 10 to 21, 11 wide.
        const float x0 = std::round(xs[c]), y0 = std::round(ys[r]);
        fit_child_in_rect(*kids[i], {x0, y0, std::round(xs[c] + w[c]) - x0, std::round(ys[r] + h[r]) - y0});
    }
}

}  // namespace qel
