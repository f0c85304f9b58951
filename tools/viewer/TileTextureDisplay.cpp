/*
 * Keeps a grid of textures, stored row by row, that mirrors the terrain's tiles. A rebuild sets
 * the grid size, and draw_tile then copies changed pixels into it for draw to show.
 */
#include "TileTextureDisplay.h"

#include "platform/gfx/TextureRegistry.h"

namespace qel {

TileTextureDisplay::~TileTextureDisplay() { _release(); }

// Clearing the list keeps a later rebuild or the destructor from releasing the same handles twice.
void TileTextureDisplay::_release() {
    for (TextureHandle t : _tiles) _textures.release(t);
    _tiles.clear();
}

void TileTextureDisplay::rebuild(int cols, int rows, int tile_size) {
    _release();
    _cols = std::max(cols, 0);
    _rows = std::max(rows, 0);
    _tile = tile_size;
    for (int i = 0; i < _cols * _rows; ++i) _tiles.push_back(_textures.create_blank(tile_size, tile_size));
}

void TileTextureDisplay::draw_tile(Vec2i key, const Image& picture, RectI region) {
    // Keys outside the grid are ignored, which also covers calls before the first rebuild.
    if (key.x < 0 || key.y < 0 || key.x >= _cols || key.y >= _rows) return;
    const RectI inside = region.intersection(picture.rect());
    if (inside.empty()) return;
    const TextureHandle t = _tiles[static_cast<size_t>(key.y) * _cols + key.x];
    // The target is relative to the tile: with 128-pixel tiles, x 130 in column 1 lands at 2.
    _textures.update_region(t, inside.x - key.x * _tile, inside.y - key.y * _tile, picture.sub_image(inside));
    ++_uploads;
}

void TileTextureDisplay::draw(CanvasCommandList& canvas) const {
    TextureDrawOptions nearest;
    nearest.filter = TextureFilter::NEAREST;
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c)
            canvas.draw_texture_rect(_tiles[static_cast<size_t>(r) * _cols + c],
                                     {static_cast<float>(c * _tile), static_cast<float>(r * _tile),
                                      static_cast<float>(_tile), static_cast<float>(_tile)},
                                     nearest);
}

}  // namespace qel
