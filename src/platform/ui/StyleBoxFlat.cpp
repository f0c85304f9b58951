/*
 * Draws a box as a shadow, a fill and a border, in that order from the back. Square boxes are made
 * of plain rectangles; rounded ones and shadows are built from outlines that rounded_outline
 * generates with a fixed number of points. Because two outlines of the same detail match point for
 * point, ring can join them into a band, which serves both as the border and as the shadow's
 * fading edge.
 */
#include "platform/ui/StyleBoxFlat.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

constexpr float PI = 3.14159265358979f;

// cos and sin of k / detail of a quarter turn, k = 0..detail, made once per
// detail: boxes are drawn often and their corners never change shape.
const std::vector<Vector2>& quarter_arc(int detail) {
    // The detail is the index and also a divisor, so it must be within 1..64; rounded_outline
    // clamps it before calling. A table is filled on first use and then left alone, so the
    // returned reference stays valid.
    static std::vector<Vector2> tables[65];
    std::vector<Vector2>& t = tables[detail];
    if (t.empty()) {
        for (int k = 0; k <= detail; ++k) {
            const float a = 0.5f * PI * static_cast<float>(k) / static_cast<float>(detail);
            t.push_back({std::cos(a), std::sin(a)});
        }
    }
    return t;
}

std::array<float, 4> clamp_radii(Rect2 r, const std::array<float, 4>& radii) {
    // Half the shorter side is the most two neighbouring corners can share without their arcs
    // crossing: in a 40 by 20 box a radius of 16 becomes 10. The outer max keeps the upper bound
    // from falling below 0, which std::clamp does not allow.
    const float limit = std::max(0.0f, std::min(r.size.x, r.size.y) * 0.5f);
    std::array<float, 4> out{};
    for (int i = 0; i < 4; ++i) out[i] = std::clamp(radii[i], 0.0f, limit);
    return out;
}

// Both outlines need the same number of points in the same order, since point i of one is joined
// to point i of the other. The last quad wraps round to point 0.
void ring(CanvasCommandList& canvas, const std::vector<Vector2>& outer, const std::vector<Vector2>& inner,
          Color outer_color, Color inner_color) {
    const std::size_t n = outer.size();
    const bool gradient = !(outer_color == inner_color);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        if (outer[i] == outer[j] && inner[i] == inner[j]) continue;  // a square corner's repeats
        std::vector<Vector2> quad{outer[i], outer[j], inner[j], inner[i]};
        if (gradient) {
            canvas.draw_polygon(std::move(quad), {outer_color, outer_color, inner_color, inner_color});
        } else {
            canvas.draw_colored_polygon(std::move(quad), outer_color);
        }
    }
}

}  // namespace

std::vector<Vector2> StyleBoxFlat::rounded_outline(Rect2 r, const std::array<float, 4>& radii_in, int detail) {
    detail = std::clamp(detail, 1, 64);
    const std::array<float, 4> rad = clamp_radii(r, radii_in);
    const float x0 = r.position.x, y0 = r.position.y, x1 = r.end().x, y1 = r.end().y;
    // Corner centres and the angle each arc starts at (clockwise on screen).
    const Vector2 centres[4] = {{x0 + rad[0], y0 + rad[0]},
                                {x1 - rad[1], y0 + rad[1]},
                                {x1 - rad[2], y1 - rad[2]},
                                {x0 + rad[3], y1 - rad[3]}};
    // Each corner's arc is the quarter turn rotated by a multiple of 90
    // degrees: (c, s) becomes (-c, -s), (s, -c), (c, s), (-s, c).
    const std::vector<Vector2>& arc = quarter_arc(detail);
    std::vector<Vector2> pts;
    // A corner with radius 0 still gets its detail + 1 points, all in one place. The count
    // therefore depends on the detail alone (20 points at detail 4), which is what ring relies on.
    pts.reserve(static_cast<std::size_t>(4 * (detail + 1)));
    for (int c = 0; c < 4; ++c) {
        for (const Vector2& u : arc) {
            Vector2 d;
            switch (c) {
                case 0: d = {-u.x, -u.y}; break;
                case 1: d = {u.y, -u.x}; break;
                case 2: d = {u.x, u.y}; break;
                default: d = {-u.y, u.x}; break;
            }
            pts.push_back({centres[c].x + d.x * rad[c], centres[c].y + d.y * rad[c]});
        }
    }
    return pts;
}

bool StyleBoxFlat::_rounded() const {
    return std::any_of(corner_radius.begin(), corner_radius.end(), [](float r) { return r > 0.0f; });
}

void StyleBoxFlat::draw(CanvasCommandList& canvas, Rect2 rect) const {
    // expand pushes the edges outward in the order left, top, right, bottom. The shadow, border
    // and corner radii all work on this larger rectangle.
    const Rect2 r{rect.position.x - expand[0], rect.position.y - expand[1], rect.size.x + expand[0] + expand[2],
                  rect.size.y + expand[1] + expand[3]};
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    if (shadow_size > 0.0f && shadow_color.a > 0.0f) _draw_shadow(canvas, r);
    if (_rounded()) {
        _draw_rounded(canvas, r);
    } else {
        _draw_square(canvas, r);
    }
}

void StyleBoxFlat::_draw_square(CanvasCommandList& canvas, Rect2 r) const {
    // Borders that do not fit are cut: the left one is served first and the right one gets what
    // remains, as do top and then bottom. With a width of 10, borders of 8 and 6 become 8 and 2.
    const float bl = std::min(border[0], r.size.x), br = std::min(border[2], r.size.x - bl);
    const float bt = std::min(border[1], r.size.y), bb = std::min(border[3], r.size.y - bt);
    const float x = r.position.x, y = r.position.y, w = r.size.x, h = r.size.y;
    if (draw_center && bg_color.a > 0.0f && w - bl - br > 0.0f && h - bt - bb > 0.0f)
        canvas.draw_rect({x + bl, y + bt, w - bl - br, h - bt - bb}, bg_color);
    if (border_color.a <= 0.0f) return;
    // Top and bottom run the full width and the sides fill only the gap between them, so a
    // translucent border is not painted twice at the corners.
    if (bt > 0.0f) canvas.draw_rect({x, y, w, bt}, border_color);
    if (bb > 0.0f) canvas.draw_rect({x, y + h - bb, w, bb}, border_color);
    if (bl > 0.0f && h - bt - bb > 0.0f) canvas.draw_rect({x, y + bt, bl, h - bt - bb}, border_color);
    if (br > 0.0f && h - bt - bb > 0.0f) canvas.draw_rect({x + w - br, y + bt, br, h - bt - bb}, border_color);
}

void StyleBoxFlat::_draw_rounded(CanvasCommandList& canvas, Rect2 r) const {
    const bool has_border = border_color.a > 0.0f &&
                            std::any_of(border.begin(), border.end(), [](float b) { return b > 0.0f; });
    const bool fill = draw_center && bg_color.a > 0.0f;
    const std::vector<Vector2> outer = rounded_outline(r, corner_radius, corner_detail);
    if (!has_border) {
        if (fill) canvas.draw_colored_polygon(outer, bg_color);
        return;
    }
    const Rect2 in{r.position.x + border[0], r.position.y + border[1], r.size.x - border[0] - border[2],
                   r.size.y - border[1] - border[3]};
    const std::array<float, 4> outer_r = clamp_radii(r, corner_radius);
    // An inner corner is the outer one less the thicker of its two borders: radius 10 with borders
    // of 4 and 2 leaves 6. The clamped radii are used so that the result fits the outline actually
    // drawn.
    const std::array<float, 4> inner_r{std::max(0.0f, outer_r[0] - std::max(border[0], border[1])),
                                       std::max(0.0f, outer_r[1] - std::max(border[2], border[1])),
                                       std::max(0.0f, outer_r[2] - std::max(border[2], border[3])),
                                       std::max(0.0f, outer_r[3] - std::max(border[0], border[3]))};
    // The borders meet and leave no centre, so the whole shape takes the border colour.
    if (in.size.x <= 0.0f || in.size.y <= 0.0f) {
        canvas.draw_colored_polygon(outer, border_color);
        return;
    }
    const std::vector<Vector2> inner = rounded_outline(in, inner_r, corner_detail);
    // An opaque fill hides what lies under it, so two stacked polygons are enough. With a
    // translucent or missing fill the border colour would show through the centre, and the border
    // is drawn as a ring instead.
    if (fill && bg_color.a >= 1.0f) {
        canvas.draw_colored_polygon(outer, border_color);
        canvas.draw_colored_polygon(inner, bg_color);
        return;
    }
    if (fill) canvas.draw_colored_polygon(inner, bg_color);
    ring(canvas, outer, inner, border_color, border_color);
}

void StyleBoxFlat::_draw_shadow(CanvasCommandList& canvas, Rect2 r) const {
    const Rect2 core{r.position + shadow_offset, r.size};
    const Rect2 grown = core.grow(shadow_size);
    // Adding the shadow size to the clamped radii keeps both arcs of a corner on the same centre,
    // so the fade is equally wide all round. Radius 8 and size 6 give 14, and even a square corner
    // gets a rounded fade of 6.
    std::array<float, 4> grown_r = clamp_radii(core, corner_radius);
    for (float& g : grown_r) g += shadow_size;
    const std::vector<Vector2> inner = rounded_outline(core, corner_radius, corner_detail);
    const std::vector<Vector2> outer = rounded_outline(grown, grown_r, corner_detail);
    // The core is painted in the full shadow colour, and the ring carries on from that colour at
    // its inner edge down to alpha 0 at its outer edge.
    canvas.draw_colored_polygon(inner, shadow_color);
    ring(canvas, outer, inner, shadow_color.with_alpha(0.0f), shadow_color);
}

}  // namespace qel
