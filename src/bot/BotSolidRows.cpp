/*
 * Turns the terrain picture's alpha into one bit per pixel and keeps the result for the terrain
 * last asked about. Each request first brings the bits up to the terrain's revision, reading again
 * just the changed words where the terrain can name a changed box, and the whole picture
 * otherwise.
 */
#include "bot/BotSolidRows.h"

#include <algorithm>
#include <cstring>

#include "core/SolidPairs.h"

namespace qel {

const BotSolidRows* BotSolidRows::of(const PixelTerrain& terrain) {
    const Image* img = terrain.terrain_image.get();
    if (!img || terrain.revision() == 0 || terrain.width <= 0 || terrain.height <= 0 || img->width() != terrain.width ||
        img->height() != terrain.height)
        return nullptr;
    // One instance per thread is reused, so asking for another terrain overwrites the rows behind
    // a pointer returned earlier.
    thread_local BotSolidRows latest;
    latest._follow(terrain);
    return &latest;
}

void BotSolidRows::_follow(const PixelTerrain& terrain) {
    if (_terrain == &terrain && _revision == terrain.revision()) return;
    // Revisions are never shared between terrains: the same terrain and size
    // with a box of what changed since keeps the words outside that box.
    const bool same = _terrain == &terrain && _width == terrain.width && _height == terrain.height;
    const std::optional<RectI> changed = same ? terrain.changed_since(_revision) : std::nullopt;
    _terrain = &terrain;
    _revision = terrain.revision();
    if (changed) {
        if (changed->empty()) return;
        // The box is cut to the picture before it becomes words: columns 60 to 69 touch words 0
        // and 1.
        const int x0 = std::max(changed->x, 0), x1 = std::min(changed->right(), _width);
        const int y0 = std::max(changed->y, 0), y1 = std::min(changed->bottom(), _height);
        if (x0 < x1 && y0 < y1) _read(y0, y1, x0 >> 6, (x1 - 1) >> 6);
        return;
    }
    _width = terrain.width;
    _height = terrain.height;
    // A width of 128 gives two words of pixels and one spare.
    _words = static_cast<size_t>((_width + 63) / 64) + 1;
    // _read never writes the spare word, so this fill is what keeps it clear.
    _bits.assign(_words * static_cast<size_t>(_height), 0);
    _read(0, _height, 0, (_width - 1) >> 6);
}

void BotSolidRows::_read(int y0, int y1, int w0, int w1) {
    const uint8_t* picture = _terrain->terrain_image->data();
    for (int y = y0; y < y1; ++y) {
        uint64_t* row = _bits.data() + static_cast<size_t>(y) * _words;
        const uint8_t* line = picture + static_cast<size_t>(y) * static_cast<size_t>(_width) * 4;
        for (int w = w0; w <= w1; ++w) {
            uint64_t bits = 0;
            const int first = w * 64, end = std::min(64, _width - first);
            const uint8_t* p = line + static_cast<size_t>(first) * 4;
            int i = 0;
            // Eight pixels at a time, as four words of two: most of a picture
            // is open sky, whose bytes are all zero.
            for (; i + 8 <= end; i += 8) {
                uint64_t pair[4];
                // Copied rather than cast, since picture bytes need not be aligned for 64-bit
                // reads.
                std::memcpy(pair, p + static_cast<size_t>(i) * 4, sizeof pair);
                if ((pair[0] | pair[1] | pair[2] | pair[3]) == 0) continue;
                for (int k = 0; k < 4; ++k) {
                    const uint64_t lanes = SolidPairs::lanes(pair[k]);
                    // Each pair answers in the top bits of its two halves: bit 31 for the left
                    // pixel, bit 63 for the right.
                    bits |= ((lanes >> 31) & 1) << (i + 2 * k);
                    bits |= (lanes >> 63) << (i + 2 * k + 1);
                }
            }
            // Takes the pixels left over from the groups of eight: at width 70, the last word's
            // six.
            for (; i < end; ++i) {
                const uint8_t v = p[static_cast<size_t>(i) * 4 + 3];
                bits |= static_cast<uint64_t>(v != 0 && v != PixelTerrain::HOLLOW_ALPHA) << i;
            }
            // The word is replaced, not merged, so rock that has gone is cleared too.
            row[w] = bits;
        }
    }
}

}  // namespace qel
