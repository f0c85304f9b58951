/*
 * Draws a nine-slice picture, settling the source region and the grown target rectangle before
 * handing both to the canvas.
 */
#include "platform/ui/StyleBoxTexture.h"

#include "platform/gfx/TextureRegistry.h"

namespace qel {

void StyleBoxTexture::draw(CanvasCommandList& canvas, Rect2 r) const {
    if (!texture.valid()) return;
    Rect2 source = region;
    if (!source.has_area()) {
        const TextureRegistry& textures = TextureRegistry::shared();
        source = {0.0f, 0.0f, static_cast<float>(textures.width(texture)),
                  static_cast<float>(textures.height(texture))};
        if (!source.has_area()) return;
    }
    // Growing by 4 on the left and 6 on the right moves x back 4 and widens by 10, so the right
    // edge moves out 6.
    const Rect2 at{r.position.x - expand[0], r.position.y - expand[1], r.size.x + expand[0] + expand[2],
                   r.size.y + expand[1] + expand[3]};
    canvas.draw_nine_slice(texture, at, source, slice[0], slice[1], slice[2], slice[3], draw_center, modulate,
                           filter);
}

}  // namespace qel
