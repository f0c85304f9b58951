#pragma once
// A one-bit picture: a set or clear bit per pixel, packed in 64-bit words row
// by row. Terrain masks, unit holes and tower silhouettes are Bitmaps;
// to_polygons turns their set regions into outlines for contact shapes.

#include "platform/image/Image.h"
#include "platform/image/PointI.h"
#include "platform/image/RectI.h"

#include <cstdint>
#include <vector>

namespace qel {

class Bitmap {
public:
    using Polygon = std::vector<PointI>;

    Bitmap() = default;
    Bitmap(int width, int height);  // all clear; a size below 1 gives an empty bitmap

    // Bit set where the pixel's alpha / 255 is above threshold (so the
    // default, 0.1, sets alpha 26 and up).
    static Bitmap from_image_alpha(const Image& image, float threshold = 0.1f);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    bool in_bounds(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    // Outside the bitmap: get_bit is false, set_bit does nothing.
    bool get_bit(int x, int y) const;
    void set_bit(int x, int y, bool value);
    void set_rect(RectI rect, bool value);
    void fill(bool value) { set_rect({0, 0, _width, _height}, value); }
    int64_t count_true() const;

    // Outlines of the set regions inside rect (clipped to the bitmap), in
    // bitmap coordinates along pixel corners: a single set pixel at (x, y)
    // is the square (x, y) (x+1, y) (x+1, y+1) (x, y+1).
    //
    // Regions are 4-connected: pixels that touch only at a corner are
    // separate regions. Outer outlines run clockwise on screen (y grows
    // downward) and start at their region's top-left corner; regions come in
    // scan order of that corner. Hole outlines (counter-clockwise) are left
    // out unless with_holes is set, so by default a region counts as solid.
    //
    // Each outline is simplified with Douglas-Peucker: vertices closer than
    // epsilon pixels to the simplified line are dropped (epsilon <= 0 keeps
    // every corner). Kept vertices are original corners, so the result stays
    // integral; an outline that would fall below three vertices is kept
    // unsimplified.
    std::vector<Polygon> to_polygons(RectI rect, float epsilon, bool with_holes = false) const;

    bool operator==(const Bitmap& other) const = default;

private:
    size_t _word(int x, int y) const { return static_cast<size_t>(y) * _words_per_row + (x >> 6); }

    int _width = 0;
    int _height = 0;
    int _words_per_row = 0;
    std::vector<uint64_t> _bits;
};

}  // namespace qel
