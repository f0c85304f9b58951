#pragma once
// Shows the terrain's 128-pixel tiles as registry textures, one per tile:
// a redrawn tile replaces its texture's pixels, which the GL backend then
// uploads as one changed region. Draws every tile at its world rectangle
// with nearest filtering.

#include <vector>

#include "core/TerrainDisplay.h"
#include "platform/gfx/CanvasCommandList.h"

namespace qel {

class TextureRegistry;

class TileTextureDisplay : public TerrainDisplay {
public:
    explicit TileTextureDisplay(TextureRegistry& textures) : _textures(textures) {}
    ~TileTextureDisplay() override;

    void rebuild(int cols, int rows, int tile_size) override;
    void draw_tile(Vec2i key, const Image& picture, RectI region) override;
    void set_effect(PaletteEffect, const nlohmann::json&) override {}

    void draw(CanvasCommandList& canvas) const;
    int tile_uploads() const { return _uploads; }

private:
    void _release();

    TextureRegistry& _textures;
    int _cols = 0, _rows = 0, _tile = 0;
    std::vector<TextureHandle> _tiles;
    int _uploads = 0;
};

}  // namespace qel
