#pragma once
// A style box of flat colour: a fill, borders of their own widths, rounded
// corners, and an optional soft shadow. The border widths are the default
// content margins.
//
// Drawing: without rounding, plain rectangles (the fill inside the borders, so
// a translucent fill never doubles under a border). With rounding, the fill is
// one convex polygon; the border is drawn as a ring of quads, or, when the
// fill is opaque, as the outer shape under the inner one (two polygons). The
// shadow is a solid shape fading to transparent over `shadow_size`.

#include <array>
#include <vector>

#include "platform/ui/StyleBox.h"

namespace qel {

class StyleBoxFlat : public StyleBox {
public:
    Color bg_color{0.6f, 0.6f, 0.6f, 1.0f};
    bool draw_center = true;
    std::array<float, 4> border{0.0f, 0.0f, 0.0f, 0.0f};         // left, top, right, bottom
    Color border_color{0.8f, 0.8f, 0.8f, 1.0f};
    std::array<float, 4> corner_radius{0.0f, 0.0f, 0.0f, 0.0f};  // by Corner
    int corner_detail = 8;                                        // points per corner arc
    std::array<float, 4> expand{0.0f, 0.0f, 0.0f, 0.0f};         // grows the drawn rect, not the layout
    Color shadow_color{0.0f, 0.0f, 0.0f, 0.6f};
    float shadow_size = 0.0f;
    Vector2 shadow_offset;

    void set_border_width_all(float w) { border.fill(w); }
    void set_corner_radius_all(float r) { corner_radius.fill(r); }

    void draw(CanvasCommandList& canvas, Rect2 rect) const override;

    // The outline of a rectangle with the given corner radii (clamped to half
    // the shorter side), clockwise from the top-left corner, `detail` + 1
    // points per corner (a corner of radius 0 repeats its point).
    static std::vector<Vector2> rounded_outline(Rect2 rect, const std::array<float, 4>& radii, int detail);

protected:
    float _default_margin(Side side) const override { return border[side_index(side)]; }

private:
    bool _rounded() const;
    void _draw_square(CanvasCommandList& canvas, Rect2 r) const;
    void _draw_rounded(CanvasCommandList& canvas, Rect2 r) const;
    void _draw_shadow(CanvasCommandList& canvas, Rect2 r) const;
};

}  // namespace qel
