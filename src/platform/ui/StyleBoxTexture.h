#pragma once
// A style box cut from a texture in nine parts: the corners keep their pixel
// size, the edges and the centre stretch. The slice margins are also the
// default content margins. An empty region means the whole texture.

#include <array>

#include "platform/gfx/GfxHandles.h"
#include "platform/ui/StyleBox.h"

namespace qel {

class StyleBoxTexture : public StyleBox {
public:
    TextureHandle texture;
    Rect2 region;
    std::array<float, 4> slice{0.0f, 0.0f, 0.0f, 0.0f};  // left, top, right, bottom
    std::array<float, 4> expand{0.0f, 0.0f, 0.0f, 0.0f};
    bool draw_center = true;
    Color modulate = Color::white();
    TextureFilter filter = TextureFilter::LINEAR;

    void set_slice(float left, float top, float right, float bottom) { slice = {left, top, right, bottom}; }
    void draw(CanvasCommandList& canvas, Rect2 rect) const override;

protected:
    float _default_margin(Side side) const override { return slice[side_index(side)]; }
};

}  // namespace qel
