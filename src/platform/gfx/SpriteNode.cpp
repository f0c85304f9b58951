/*
 * Setters only store a value and queue a redraw; on_draw later turns the stored state into one
 * textured-rectangle command. drawn_rect works out where that rectangle lies, so its public result
 * and what is painted agree. The sprite holds a texture handle, not pixels, and asks the shared
 * TextureRegistry for the size when neither a region nor a size is set.
 */
#include "platform/gfx/SpriteNode.h"

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"

namespace qel {

SpriteNode::SpriteNode(std::string name) : Node2D(std::move(name)) {}

// The sprite's own fields are copied directly and the Node2D state goes through its setters. Both
// sprites then refer to the same texture handle, so releasing it affects both. A field added to
// the class must be added here too.
std::unique_ptr<SpriteNode> SpriteNode::duplicate() const {
    auto copy = std::make_unique<SpriteNode>(name());
    copy->_texture = _texture;
    copy->_size = _size;
    copy->_region = _region;
    copy->_centered = _centered;
    copy->_offset = _offset;
    copy->_flip_h = _flip_h;
    copy->_flip_v = _flip_v;
    copy->_filter = _filter;
    copy->set_position(position());
    copy->set_rotation(rotation());
    copy->set_scale(scale());
    copy->set_visible(is_visible());
    copy->set_modulate(modulate());
    copy->set_self_modulate(self_modulate());
    copy->set_z_index(z_index());
    copy->set_z_as_relative(z_as_relative());
    copy->set_top_level(is_top_level());
    copy->set_blend_mode(blend_mode());
    copy->set_material(material());
    copy->queue_redraw();
    return copy;
}

void SpriteNode::set_texture(TextureHandle texture, std::optional<Vector2> size) {
    _texture = texture;
    _size = size;
    queue_redraw();
}
void SpriteNode::set_region(std::optional<Rect2> region) {
    _region = region;
    queue_redraw();
}
void SpriteNode::set_centered(bool on) {
    _centered = on;
    queue_redraw();
}
void SpriteNode::set_offset(Vector2 offset) {
    _offset = offset;
    queue_redraw();
}
void SpriteNode::set_flip_h(bool on) {
    _flip_h = on;
    queue_redraw();
}
void SpriteNode::set_flip_v(bool on) {
    _flip_v = on;
    queue_redraw();
}
void SpriteNode::set_filter(TextureFilter filter) {
    _filter = filter;
    queue_redraw();
}

Rect2 SpriteNode::drawn_rect() const {
    Vector2 size;
    // A region's size wins over the set size: a 32 x 16 region is drawn 32 x 16 even when the size
    // is 64 x 64.
    if (_region) size = _region->size;
    else if (_size) size = *_size;
    else {
        const TextureRegistry& t = TextureRegistry::shared();
        // The registry reports 0 x 0 for a handle it does not know, and on_draw skips such a
        // rectangle.
        size = {static_cast<float>(t.width(_texture)), static_cast<float>(t.height(_texture))};
    }
    Vector2 at = _offset;
    // The offset moves the centre: offset (10, 0) with size 32 x 16 puts the top-left corner at
    // (-6, -8).
    if (_centered) at = {at.x - size.x / 2, at.y - size.y / 2};
    return Rect2{at, size};
}

void SpriteNode::on_draw(CanvasCommandList& c) {
    if (!_texture.valid()) return;
    const Rect2 r = drawn_rect();
    // Written as negated comparisons so that a NaN size is refused along with zero and negative
    // ones.
    if (!(r.size.x > 0) || !(r.size.y > 0)) return;
    TextureDrawOptions o;
    o.flip_h = _flip_h;
    o.flip_v = _flip_v;
    o.filter = _filter;
    if (_region) c.draw_texture_rect_region(_texture, r, *_region, o);
    else c.draw_texture_rect(_texture, r, o);
}

}  // namespace qel
