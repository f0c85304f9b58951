/*
 * Scales the mountain picture for a given height and lays it on the terrain, returning false when
 * either is missing.
 */
#include "world/VolcanoStamp.h"

#include "core/PixelTerrain.h"
#include "platform/image/Image.h"
#include "platform/log/Log.h"

namespace qel {

Image VolcanoStamp::resized(const Image& source, int width, int height) {
    if (width <= 0 || height <= 0 || source.empty()) return Image();
    Image out(width, height);
    const int64_t sw = source.width();
    const int64_t sh = source.height();
    for (int y = 0; y < height; ++y) {
        // Floor division picks the source row: 100 source rows onto 70 give row 50 for y 35. The
        // product is taken in 64 bits so that it does not overflow an int, and y < height keeps
        // the result below sh.
        const int sy = static_cast<int>(static_cast<int64_t>(y) * sh / height);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(static_cast<int64_t>(x) * sw / width);
            out.set_pixel(x, y, source.get_pixel(sx, sy));
        }
    }
    return out;
}

bool VolcanoStamp::stamp(PixelTerrain* terrain, const Image* picture, int left, int top, int h) {
    if (terrain == nullptr || !terrain->terrain_image) return false;
    if (picture == nullptr || picture->empty()) {
        static bool told = false;
        if (!told) Log::warn("Volcano picture missing; the mountain is not stamped");
        told = true;
        return false;
    }
    const Image scaled = resized(*picture, 4 * h, h);
    terrain->stamp_image_at(&scaled, Vec2i{left, top});
    return true;
}

}  // namespace qel
