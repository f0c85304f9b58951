#pragma once
// A picture placed as a node: a texture (or a region of it), centred on the
// node or from its top-left corner, moved by an offset, mirrored, sampled
// nearest or linear, tinted by the item's modulate and drawn under the item's
// own material when it has one.

#include <memory>
#include <optional>

#include "platform/gfx/CanvasCommand.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"
#include "platform/gfx/Rect2.h"

namespace qel {

class SpriteNode : public Node2D {
public:
    explicit SpriteNode(std::string name = "Sprite");

    // The drawn size of the picture is `size` (the texture's own pixels when
    // not set): a picture baked at another resolution keeps its place.
    void set_texture(TextureHandle texture, std::optional<Vector2> size = std::nullopt);
    TextureHandle texture() const { return _texture; }
    void set_region(std::optional<Rect2> region);
    const std::optional<Rect2>& region() const { return _region; }
    void set_centered(bool on);
    bool centered() const { return _centered; }
    void set_offset(Vector2 offset);
    Vector2 offset() const { return _offset; }
    void set_flip_h(bool on);
    bool flip_h() const { return _flip_h; }
    void set_flip_v(bool on);
    bool flip_v() const { return _flip_v; }
    void set_filter(TextureFilter filter);
    TextureFilter filter() const { return _filter; }
    // The rectangle the picture covers in the node's own space.
    Rect2 drawn_rect() const;
    // A new sprite showing the same picture the same way, at the same place,
    // rotation and scale, with the same tint, depth, blend, material and
    // visibility; without this one's children.
    std::unique_ptr<SpriteNode> duplicate() const;

protected:
    void on_draw(CanvasCommandList& c) override;

private:
    TextureHandle _texture;
    std::optional<Vector2> _size;
    std::optional<Rect2> _region;
    bool _centered = true;
    Vector2 _offset;
    bool _flip_h = false;
    bool _flip_v = false;
    TextureFilter _filter = TextureFilter::NEAREST;
};

}  // namespace qel
