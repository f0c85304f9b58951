#pragma once
// The coloured bubble disc around each unit, and the whole-number circle
// fill it (and other pictures) are made with. Pictures are cached per
// diameter for the process.
#include "platform/gfx/Node2D.h"
#include "platform/image/Image.h"

namespace qel {

// A picture drawn centred on the node (the bubble and its glow).
class BubbleSprite : public Node2D {
public:
    explicit BubbleSprite(std::string name, TextureHandle texture, int size);
    TextureHandle texture() const { return _texture; }

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    TextureHandle _texture;
    int _size;
};

class BubbleUtil {
public:
    static constexpr float DISC_ALPHA = 128.0f / 255.0f;
    static constexpr float GLOW_PEAK = 128.0f / 255.0f;
    static constexpr int MAX_DIAMETER = 1024;

    // The disc sprite with its additive child "Glow"; no pictures for a
    // diameter of 0 or less (or above MAX_DIAMETER).
    static std::unique_ptr<BubbleSprite> build_bubble_sprites(int diameter);
    static Image disc_image(int diameter);
    static Image glow_image(int diameter);
    // Fills the circle of whole-number centre and radius, clipped to the
    // picture, by a scan-line walk without roots.
    static void fill_circle_de_i(Image& img, int cx, int cy, int r, Color8 color);
};

}  // namespace qel
