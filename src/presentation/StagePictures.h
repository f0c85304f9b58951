#pragma once
// The per-pixel pictures of the match stages, made once: the translucent
// oval floor that lightens toward its centre, and a seat's name plaque
// (banded seat colour with stars, four rounded outlines).

#include "platform/gfx/Color.h"
#include "platform/image/Image.h"

namespace qel {

class StagePictures {
public:
    static constexpr int OVAL_W = 480, OVAL_H = 320;
    static constexpr int PLAQUE_W = 150, PLAQUE_H = 21;
    static constexpr double OVAL_ALPHA = 192.0 / 256.0;
    static constexpr double OVAL_GLOW = 100.0 / 256.0;
    static constexpr double STAR_ADD = 64.0 / 256.0;

    // The oval's colour at a pixel (transparent outside the ellipse).
    static Color oval_pixel(Color colour, int x, int y);
    static Image oval(Color colour);
    // `stars` may be empty (drawn without them).
    static Image plaque(Color colour, const Image& stars);
};

}  // namespace qel
