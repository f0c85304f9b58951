#include "core/TerrainTiles.h"

#include <cstring>

#include "platform/log/Assert.h"
#include "platform/log/Log.h"

namespace qel {

TerrainTiles::TerrainTiles(TextureRegistry& textures) : _textures(textures) {}

TerrainTiles::~TerrainTiles() { _release_all(); }

void TerrainTiles::_release_all() {
    for (const Tile& t : _tiles) {
        if (t.texture.valid()) _textures.release(t.texture);
    }
    _tiles.clear();
}

void TerrainTiles::rebuild(int cols, int rows, int tile_size) {
    _release_all();
    _draw_log.clear();
    _cols = cols > 0 ? cols : 0;
    _rows = rows > 0 ? rows : 0;
    _tiles.reserve(static_cast<size_t>(_cols) * static_cast<size_t>(_rows));
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _cols; ++c) {
            Tile t;
            t.key = Vec2i{c, r};
            t.region = RectI{c * tile_size, r * tile_size, tile_size, tile_size};
            _tiles.push_back(t);
        }
    }
}

const TerrainTiles::Tile* TerrainTiles::tile(Vec2i key) const {
    if (key.x < 0 || key.y < 0 || key.x >= _cols || key.y >= _rows) return nullptr;
    return &_tiles[static_cast<size_t>(key.y) * static_cast<size_t>(_cols) + static_cast<size_t>(key.x)];
}

const Image* TerrainTiles::tile_pixels(Vec2i key) const {
    const Tile* t = tile(key);
    return t != nullptr && t->texture.valid() ? _textures.pixels(t->texture) : nullptr;
}

void TerrainTiles::draw_tile(Vec2i key, const Image& picture, RectI region) {
    Tile* t = const_cast<Tile*>(tile(key));
    if (!QEL_ASSERT(t != nullptr, "TerrainTiles: tile (", key.x, ", ", key.y, ") outside the grid")) return;
    if (region.w <= 0 || region.h <= 0) return;
    if (!QEL_ASSERT(region.x >= 0 && region.y >= 0 && region.x + region.w <= picture.width() &&
                        region.y + region.h <= picture.height(),
                    "TerrainTiles: tile (", key.x, ", ", key.y, ") region outside the picture")) {
        return;
    }
    // Pack the region's rows into the reused buffer: one copy per redraw.
    const size_t row_bytes = static_cast<size_t>(region.w) * 4;
    _scratch.resize(row_bytes * static_cast<size_t>(region.h));
    const size_t stride = static_cast<size_t>(picture.width()) * 4;
    const uint8_t* src = picture.data() + static_cast<size_t>(region.y) * stride + static_cast<size_t>(region.x) * 4;
    for (int y = 0; y < region.h; ++y) {
        std::memcpy(_scratch.data() + static_cast<size_t>(y) * row_bytes, src + static_cast<size_t>(y) * stride,
                    row_bytes);
    }
    // The texture keeps the tile's size; only a changed size makes a new one.
    const bool same_size = t->texture.valid() && _textures.width(t->texture) == region.w &&
                           _textures.height(t->texture) == region.h;
    bool ok;
    if (same_size) {
        ok = _textures.update_region(t->texture, RectI{0, 0, region.w, region.h}, _scratch.data(), _scratch.size());
    } else {
        if (t->texture.valid()) _textures.release(t->texture);
        t->texture = _textures.create(region.w, region.h, _scratch.data(), _scratch.size());
        ok = t->texture.valid();
    }
    if (!ok) {
        Log::error("TerrainTiles: tile (", key.x, ", ", key.y, ") could not be uploaded");
        return;
    }
    t->region = region;
    ++t->uploads;
    ++_total_uploads;
    _draw_log.push_back(key);
}

void TerrainTiles::set_effect(PaletteEffect effect, const nlohmann::json& params) {
    _effect = effect;
    _params = params.is_object() ? params : nlohmann::json::object();
}

void TerrainTiles::set_effect_shaders(ShaderHandle neutral, ShaderHandle fire) {
    _neutral_shader = neutral;
    _fire_shader = fire;
}

std::optional<ShaderMaterial> TerrainTiles::effect_material() const {
    const ShaderHandle shader = _effect == PaletteEffect::NEUTRAL ? _neutral_shader
                                : _effect == PaletteEffect::FIRE  ? _fire_shader
                                                                  : ShaderHandle{};
    if (!shader.valid()) return std::nullopt;
    ShaderMaterial m;
    m.shader = shader;
    if (_effect == PaletteEffect::FIRE) {
        const nlohmann::json& amount = _params.contains("amount") ? _params["amount"] : nlohmann::json();
        const nlohmann::json& over = _params.contains("over_neutral") ? _params["over_neutral"] : nlohmann::json();
        m.set_param("amount", amount.is_number() ? amount.get<float>() : 0.0f);
        m.set_param("over_neutral", over.is_boolean() && over.get<bool>() ? 1 : 0);
    }
    return m;
}

void TerrainTiles::record(CanvasCommandList& canvas) const {
    const std::optional<ShaderMaterial> material = effect_material();
    if (material) canvas.set_material(*material);
    TextureDrawOptions nearest;
    nearest.filter = TextureFilter::NEAREST;
    for (const Tile& t : _tiles) {
        if (!t.texture.valid()) continue;
        canvas.draw_texture_rect(t.texture,
                                 Rect2{static_cast<float>(t.region.x), static_cast<float>(t.region.y),
                                       static_cast<float>(t.region.w), static_cast<float>(t.region.h)},
                                 nearest);
    }
    if (material) canvas.clear_material();
}

}  // namespace qel
