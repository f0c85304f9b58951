#pragma once
// The two pictures of a tower placement preview, for wendrels and minions
// alike, baked on the CPU so every backend draws the same pixels: a glow
// (the glow colour at the mean of the picture's alpha over the 7 x 7 texels
// centred on each texel, times the colour's alpha) and the picture mixed half
// way with a tint whose alpha multiplies the picture's. Both keep the
// picture's size, as the glow and tint shaders drawn over the picture would:
// texels beyond the edge count as clear and the glow stays inside it.

#include "platform/image/Image.h"

namespace qel {

class TowerPreviewPictures {
public:
    static constexpr int GLOW_SIDE = 7;

    static Image glow(const Image& picture, Color8 glow);
    static Image tinted(const Image& picture, Color8 tint);
    // (0, 255, 0, 128) while the spot is allowed, (255, 0, 0, 128) otherwise.
    static Color8 tint_for(bool valid);
};

}  // namespace qel
