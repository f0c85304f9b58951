#include "core/TerrainTiles.h"

namespace qel {

void TerrainTiles::rebuild(int cols, int rows, int tile_size) {
    _tiles.clear();
    _draw_log.clear();
    _cols = cols > 0 ? cols : 0;
    _rows = rows > 0 ? rows : 0;
    _tile_size = tile_size;
    _tiles.reserve(static_cast<size_t>(_cols) * static_cast<size_t>(_rows));
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _cols; ++c) {
            Tile t;
            t.key = Vec2i{c, r};
            t.region = RectI{c * tile_size, r * tile_size, tile_size, tile_size};
            t.texture = _next_texture++;
            _tiles.push_back(std::move(t));
        }
    }
}

const TerrainTiles::Tile* TerrainTiles::tile(Vec2i key) const {
    if (key.x < 0 || key.y < 0 || key.x >= _cols || key.y >= _rows) return nullptr;
    return &_tiles[static_cast<size_t>(key.y) * static_cast<size_t>(_cols) + static_cast<size_t>(key.x)];
}

void TerrainTiles::draw_tile(Vec2i key, const Image& picture, RectI region) {
    Tile* t = const_cast<Tile*>(tile(key));
    if (t == nullptr) return;
    t->region = region;
    t->picture = picture.sub_image(region);
    ++t->uploads;
    ++_total_uploads;
    _draw_log.push_back(key);
}

void TerrainTiles::set_effect(PaletteEffect effect, const nlohmann::json& params) {
    _effect = effect;
    _params = params.is_object() ? params : nlohmann::json::object();
}

std::vector<TerrainTiles::DrawCommand> TerrainTiles::record() const {
    std::vector<DrawCommand> out;
    out.reserve(_tiles.size());
    for (const Tile& t : _tiles) {
        out.push_back(DrawCommand{t.texture, t.region, 0, true, _effect});
    }
    return out;
}

}  // namespace qel
