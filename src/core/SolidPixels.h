#pragma once
// PixelTerrain::is_solid with the picture's pointer and size read once: the
// shots' contact loops ask it for every pixel of a footprint, and nothing it
// reads changes within one loop.

#include <cstdint>

#include "core/PixelTerrain.h"

namespace qel {

class SolidPixels {
public:
    explicit SolidPixels(const PixelTerrain* terrain) {
        if (terrain == nullptr || !terrain->terrain_image) return;
        _data = terrain->terrain_image->data();
        _w = terrain->width;
        _h = terrain->height;
    }

    bool solid(int x, int y) const {
        if (_data == nullptr || x < 0 || y < 0 || x >= _w || y >= _h) return false;
        const uint8_t a = _data[(static_cast<size_t>(y) * static_cast<size_t>(_w) + static_cast<size_t>(x)) * 4 + 3];
        return a != 0 && a != PixelTerrain::HOLLOW_ALPHA;
    }

private:
    const uint8_t* _data = nullptr;
    int _w = 0, _h = 0;
};

}  // namespace qel
