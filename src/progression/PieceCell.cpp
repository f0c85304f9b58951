/*
 * Draws one selectable cell and reports presses on it. The constructor uploads the thumbnail and
 * measures its visible box once; each draw then fits that box into the current size. Whether the
 * cell is locked is fixed at construction, while the chosen mark and the recolouring can change
 * later and ask for a redraw. The texture belongs to the cell from creation to destruction.
 */
#include "progression/PieceCell.h"

#include <algorithm>

#include "platform/gfx/TextureRegistry.h"
#include "platform/ui/StyleBoxFlat.h"
#include "platform/ui/UiEvent.h"
#include "ui/Padlock.h"
#include "ui/UiKit.h"

namespace qel {

namespace {

// The opaque box of a picture; the whole picture when it has none.
Rect2 visible_area(const Image& img) {
    // The box starts inside out, so the first visible pixel sets all four sides, and x1 still at
    // -1 means there was none. Both ends are inclusive, hence the + 1: columns 10 to 19 are 10
    // wide.
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.get_pixel(x, y).a > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {{0, 0}, {float(img.width()), float(img.height())}};
    return {{float(x0), float(y0)}, {float(x1 - x0 + 1), float(y1 - y0 + 1)}};
}

}  // namespace

PieceCell::PieceCell(std::shared_ptr<const Image> thumb, std::string empty_text, bool locked)
    : Control("PieceCell"), _thumb(std::move(thumb)), _empty_text(std::move(empty_text)), _locked(locked) {
    set_custom_minimum_size({SIDE, SIDE});
    // Without a usable picture the texture stays invalid, which is what makes _draw() show the
    // text instead.
    if (_thumb && !_thumb->empty()) {
        _texture = TextureRegistry::shared().create(*_thumb);
        _visible = visible_area(*_thumb);
    }
    if (_locked) {
        _padlock = make_child<Padlock>();
        _padlock->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        set_cursor_shape(CursorShape::ARROW);
    } else {
        set_cursor_shape(CursorShape::POINTING_HAND);
    }
}

PieceCell::~PieceCell() {
    // The handle came from create() in the constructor and is given back once; a cell without a
    // picture has nothing to release.
    if (_texture.valid()) TextureRegistry::shared().release(_texture);
}

void PieceCell::set_chosen(bool on) {
    _chosen = on;
    queue_redraw();
}

void PieceCell::set_material(const ShaderMaterial& recolour) {
    _material = recolour;
    queue_redraw();
}

// Scales by the tighter side to keep the proportions, then centres. In a 56 x 56 cell the room is
// 42 x 42, so a 20 x 30 box gets k = 1.4, is drawn 28 x 42 and starts at (14, 7).
Rect2 PieceCell::picture_rect() const {
    if (!_texture.valid() || _visible.size.x <= 0 || _visible.size.y <= 0) return {};
    const Vector2 room{std::max(0.0f, size().x - 2 * INSET), std::max(0.0f, size().y - 2 * INSET)};
    const float k = std::min(room.x / _visible.size.x, room.y / _visible.size.y);
    const Vector2 drawn = _visible.size * k;
    return {Vector2{INSET, INSET} + (room - drawn) / 2.0f, drawn};
}

// A locked cell calls on_press too, so the owner has to ask locked() if a press should mean
// something else there. The press counts as handled even with no callback set.
bool PieceCell::_gui_input(const UiEvent& event) {
    if (event.kind != UiEvent::Kind::POINTER_BUTTON || event.button != PointerButton::LEFT || !event.pressed)
        return false;
    if (on_press) on_press();
    return true;
}

void PieceCell::_draw(CanvasCommandList& canvas) {
    const Rect2 r{{0, 0}, size()};
    StyleBoxFlat box;
    box.set_corner_radius_all(6);
    if (_chosen) {
        box.bg_color = Color(UiKit::GOLD.r, UiKit::GOLD.g, UiKit::GOLD.b, 0.16f);
        box.border_color = UiKit::GOLD;
        box.set_border_width_all(2);
    } else {
        box.bg_color = Color(0, 0, 0, 0.25f);
        box.border_color = Color(1, 1, 1, is_hovered() ? 0.3f : 0.06f);
        box.set_border_width_all(1);
    }
    box.draw(canvas, r);
    if (_texture.valid()) {
        // The material is set for the picture alone and cleared right after, so the veil is not
        // drawn through the recolouring shader.
        if (_material.shader.valid()) canvas.set_material(_material);
        TextureDrawOptions opts;
        opts.filter = TextureFilter::NEAREST;
        canvas.draw_texture_rect_region(_texture, picture_rect(), _visible, opts);
        if (_material.shader.valid()) canvas.clear_material();
    } else {
        TextStyle style;
        style.size = UiKit::fs(12);
        style.color = UiKit::MUTED;
        style.align = TextAlign::CENTER;
        style.max_width = r.size.x;
        canvas.draw_text(UiKit::body_font(), {0.0f, r.size.y / 2.0f + 4.0f}, _empty_text, style);
    }
    // Drawn last so that it darkens the frame and the picture or text alike.
    if (_locked) canvas.draw_rect(r, Color(0, 0, 0, VEIL));
}

}  // namespace qel
