#pragma once
// The terrain and water half of a mover's cell test, with the picture's
// pointer, size and the water limit read once: the cell loops ask it for
// every block of a body, so what stays the same through a loop is looked up
// before it. Answers as PixelTerrain::is_solid on the cell's four pixels
// (nothing outside the picture), or the cell lying below the water floor.

#include <cstdint>
#include <cstring>

#include "core/PixelTerrain.h"
#include "core/SolidPairs.h"

namespace qel {

class MoverCellTest {
public:
    // `water_limit` is the mover's water floor plus its diameter.
    MoverCellTest(const PixelTerrain* terrain, double water_limit) : _terrain(terrain), _water_limit(water_limit) {
        if (terrain == nullptr) return;
        const Image* img = terrain->terrain_image.get();
        if (img != nullptr && img->width() == terrain->width && img->height() == terrain->height) {
            _data = img->data();
            _w = terrain->width;
            _h = terrain->height;
        }
    }

    bool solid(int64_t gx, int64_t gy) const {
        return rock(2 * gx, 2 * gy) || static_cast<double>(2 * gy + 1) > _water_limit;
    }

    // Whether any pixel of the 2 x 2 cell at pixel (x, y) is solid.
    bool rock(int64_t x, int64_t y) const {
        if (_data != nullptr && x >= 0 && y >= 0 && x + 1 < _w && y + 1 < _h) {
            // The cell's two rows as two words of two pixels each, the same
            // rule on all four alphas at once.
            uint64_t top = 0, bottom = 0;
            std::memcpy(&top, _data + static_cast<size_t>((y * _w + x) * 4), sizeof top);
            std::memcpy(&bottom, _data + static_cast<size_t>(((y + 1) * _w + x) * 4), sizeof bottom);
            return SolidPairs::any(top) || SolidPairs::any(bottom);
        }
        return _rock_slow(x, y);
    }

private:
    // Off the picture's inside, or without a picture of the terrain's size.
    bool _rock_slow(int64_t x, int64_t y) const {
        if (_terrain == nullptr) return false;
        if (_data == nullptr) {
            return _terrain->is_solid(static_cast<int>(x), static_cast<int>(y)) ||
                   _terrain->is_solid(static_cast<int>(x + 1), static_cast<int>(y)) ||
                   _terrain->is_solid(static_cast<int>(x), static_cast<int>(y + 1)) ||
                   _terrain->is_solid(static_cast<int>(x + 1), static_cast<int>(y + 1));
        }
        for (int64_t j = 0; j < 2; ++j) {
            const int64_t py = y + j;
            if (py < 0 || py >= _h) continue;
            for (int64_t i = 0; i < 2; ++i) {
                const int64_t px = x + i;
                if (px < 0 || px >= _w) continue;
                const uint8_t a = _data[static_cast<size_t>((py * _w + px) * 4 + 3)];
                if (a != 0 && a != PixelTerrain::HOLLOW_ALPHA) return true;
            }
        }
        return false;
    }

    const PixelTerrain* _terrain;
    double _water_limit;
    const uint8_t* _data = nullptr;
    int64_t _w = 0, _h = 0;
};

}  // namespace qel
