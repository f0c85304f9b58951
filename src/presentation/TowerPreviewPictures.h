#pragma once
// The two pictures of a tower placement preview, baked on the CPU so every
// backend draws the same pixels: a glow (the picture's alpha averaged over
// the 7 x 7 pixels around each point, painted in the glow colour at that
// alpha times the colour's alpha; 3 px wider on every side, so the glow can
// leave the picture) and the picture itself mixed half and half with a tint
// whose alpha multiplies the picture's.

#include "platform/gfx/Color.h"
#include "platform/image/Image.h"

namespace qel {

class TowerPreviewPictures {
public:
    static constexpr int GLOW_REACH = 3;

    static Image glow(const Image& picture, Color colour);
    static Image tinted(const Image& picture, Color tint);
};

}  // namespace qel
