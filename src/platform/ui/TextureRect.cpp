/*
 * Shows a texture inside a control. Each setter stores its value and requests what that value
 * affects: a new minimum size, a redraw, or both for the texture itself. Drawing asks placement
 * for a target rectangle in the control's own coordinates and a source rectangle in texture
 * pixels, then passes both to the canvas with the flip, filter and tile options.
 */
#include "platform/ui/TextureRect.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/TextureRegistry.h"

namespace qel {

TextureRect::TextureRect(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::PASS); }

void TextureRect::set_texture(TextureHandle texture) {
    _texture = texture;
    update_minimum_size();
    queue_redraw();
}

void TextureRect::set_expand_mode(TextureExpand m) {
    _expand = m;
    update_minimum_size();
}

void TextureRect::set_stretch_mode(TextureStretch m) {
    _stretch = m;
    queue_redraw();
}

void TextureRect::set_flip_h(bool on) {
    _flip_h = on;
    queue_redraw();
}

void TextureRect::set_flip_v(bool on) {
    _flip_v = on;
    queue_redraw();
}

void TextureRect::set_filter(TextureFilter f) {
    _filter = f;
    queue_redraw();
}

Vector2 TextureRect::_texture_size() const {
    const TextureRegistry& reg = TextureRegistry::shared();
    if (!reg.is_valid(_texture)) return {};
    return {static_cast<float>(reg.width(_texture)), static_cast<float>(reg.height(_texture))};
}

Vector2 TextureRect::_minimum_size() const {
    return _expand == TextureExpand::KEEP_SIZE ? _texture_size() : Vector2{};
}

bool TextureRect::placement(Rect2& where, Rect2& source) const {
    const Vector2 tex = _texture_size();
    // The negated comparisons also refuse NaN sizes, and the scale divisions below rely on sizes
    // above zero.
    if (!(tex.x > 0.0f && tex.y > 0.0f) || !(size().x > 0.0f && size().y > 0.0f)) return false;
    source = {{}, tex};
    where = {{}, size()};
    switch (_stretch) {
        case TextureStretch::SCALE:
        case TextureStretch::TILE:
            break;
        case TextureStretch::KEEP:
            where = {{}, tex};
            break;
        // Flooring keeps the corner on whole units: a texture 5 wide in a control 10 wide lands at
        // x 2, not 2.5.
        case TextureStretch::KEEP_CENTERED:
            where = {((size() - tex) * 0.5f).floor(), tex};
            break;
        case TextureStretch::KEEP_ASPECT:
        case TextureStretch::KEEP_ASPECT_CENTERED: {
            // The smaller ratio lets both axes fit: 100x50 in a 50x50 control gives s = 0.5 and a
            // 50x25 picture.
            const float s = std::min(size().x / tex.x, size().y / tex.y);
            const Vector2 fit = tex * s;
            const Vector2 at = _stretch == TextureStretch::KEEP_ASPECT_CENTERED ? (size() - fit) * 0.5f : Vector2{};
            where = {at, fit};
            break;
        }
        case TextureStretch::KEEP_ASPECT_COVERED: {
            // The larger ratio covers both axes: 100x50 in a 50x50 control gives s = 1, so the
            // 50x50 pixels starting at x 25 are shown.
            const float s = std::max(size().x / tex.x, size().y / tex.y);
            const Vector2 shown = size() / s;
            source = {(tex - shown) * 0.5f, shown};
            break;
        }
    }
    return true;
}

void TextureRect::_draw(CanvasCommandList& canvas) {
    Rect2 where, source;
    if (!placement(where, source)) return;
    TextureDrawOptions options;
    options.flip_h = _flip_h;
    options.flip_v = _flip_v;
    options.filter = _filter;
    options.tile = _stretch == TextureStretch::TILE;
    canvas.draw_texture_rect_region(_texture, where, source, options);
}

}  // namespace qel
