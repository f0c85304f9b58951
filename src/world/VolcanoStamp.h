#pragma once
// The volcano's growth on a pixel terrain: the shared mountain picture resized
// nearest-neighbour to 4h x h and stamped where its alpha is not 0. A missing
// picture or terrain skips the stamp (logged once); the volcano's age runs on.

#include <memory>

namespace qel {

class Image;
class PixelTerrain;

class VolcanoStamp {
public:
    // Nearest-neighbour resize with integer sampling (the same on every peer).
    static Image resized(const Image& source, int width, int height);
    // True when stamped.
    static bool stamp(PixelTerrain* terrain, const Image* picture, int left, int top, int h);
};

}  // namespace qel
