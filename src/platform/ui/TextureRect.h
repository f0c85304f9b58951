#pragma once
// Shows a texture in its rectangle. Expand KEEP_SIZE makes the texture's
// pixel size the minimum size; IGNORE_SIZE leaves the size to the layout.
// Stretch: SCALE fills the rectangle, TILE repeats, KEEP draws at pixel size
// at the top-left (KEEP_CENTERED centred), KEEP_ASPECT fits the whole
// picture with its proportions (KEEP_ASPECT_CENTERED centred),
// KEEP_ASPECT_COVERED fills the rectangle and crops what overflows.

#include "platform/gfx/GfxHandles.h"
#include "platform/ui/Control.h"

namespace qel {

enum class TextureExpand { KEEP_SIZE = 0, IGNORE_SIZE = 1 };
enum class TextureStretch { SCALE, TILE, KEEP, KEEP_CENTERED, KEEP_ASPECT, KEEP_ASPECT_CENTERED, KEEP_ASPECT_COVERED };

class TextureRect : public Control {
public:
    explicit TextureRect(std::string name = "TextureRect");

    void set_texture(TextureHandle texture);
    TextureHandle texture() const { return _texture; }
    void set_expand_mode(TextureExpand m);
    void set_stretch_mode(TextureStretch m);
    void set_flip_h(bool on);
    void set_flip_v(bool on);
    void set_filter(TextureFilter f);
    // Where the picture lands and which part of it (texture pixels) is shown;
    // false without a usable texture.
    bool placement(Rect2& where, Rect2& source) const;

    std::string_view theme_class() const override { return "TextureRect"; }

protected:
    Vector2 _minimum_size() const override;
    void _draw(CanvasCommandList& canvas) override;

private:
    Vector2 _texture_size() const;

    TextureHandle _texture;
    TextureExpand _expand = TextureExpand::KEEP_SIZE;
    TextureStretch _stretch = TextureStretch::SCALE;
    bool _flip_h = false;
    bool _flip_v = false;
    TextureFilter _filter = TextureFilter::LINEAR;
};

}  // namespace qel
