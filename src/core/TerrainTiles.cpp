/*
 * Keeps a grid of tiles, row by row, and brings their textures up to date in two steps.
 * mark_tile() only widens a tile's box of changes and queues its key; pack() empties the queue and
 * copies the boxes out of the picture through _copy(). record() draws whatever the textures hold
 * at that moment, so a frame has to pack before it records to show the latest edits. rebuild()
 * comes before any marking, since a key outside the grid is refused.
 */
#include "core/TerrainTiles.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/log/Assert.h"
#include "platform/log/Log.h"

namespace qel {

TerrainTiles::TerrainTiles(TextureRegistry& textures) : _textures(textures) {}

// The registry is held by reference and must outlive this object, which still hands its textures
// back here.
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
    _marked.clear();
    _cols = cols > 0 ? cols : 0;
    _rows = rows > 0 ? rows : 0;
    _tiles.reserve(static_cast<size_t>(_cols) * static_cast<size_t>(_rows));
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _cols; ++c) {
            Tile t;
            t.key = Vec2i{c, r};
            // A full square for now; mark_tile() replaces it with the real region, which may be
            // cut at the picture's edge. The tile starts unmarked and without a texture, so
            // record() skips it until it is marked and packed.
            t.region = RectI{c * tile_size, r * tile_size, tile_size, tile_size};
            _tiles.push_back(t);
        }
    }
}

const TerrainTiles::Tile* TerrainTiles::tile(Vec2i key) const {
    if (key.x < 0 || key.y < 0 || key.x >= _cols || key.y >= _rows) return nullptr;
    // Row by row as rebuild() filled it: in a grid 5 wide, key (2, 1) is index 1 * 5 + 2 = 7. The
    // pointer is good until the next rebuild().
    return &_tiles[static_cast<size_t>(key.y) * static_cast<size_t>(_cols) + static_cast<size_t>(key.x)];
}

TerrainTiles::Tile* TerrainTiles::_tile(Vec2i key) { return const_cast<Tile*>(std::as_const(*this).tile(key)); }

const Image* TerrainTiles::tile_pixels(Vec2i key) const {
    const Tile* t = tile(key);
    return t != nullptr && t->texture.valid() ? _textures.pixels(t->texture) : nullptr;
}

void TerrainTiles::mark_tile(Vec2i key, RectI region, RectI changed) {
    Tile* t = _tile(key);
    if (!QEL_ASSERT(t != nullptr, "TerrainTiles: tile (", key.x, ", ", key.y, ") outside the grid")) return;
    if (t->marked && t->region != region) changed = region;  // the grid moved under it: take it whole
    t->region = region;
    changed = changed.intersection(region);
    if (!changed.empty()) {
        if (t->changed.empty()) {
            t->changed = changed;
        } else {
            // One box around both, which can take in pixels that did not change: 4 x 4 at (0, 0)
            // and 2 x 2 at (10, 10) become 12 x 12 at (0, 0).
            const int x0 = std::min(t->changed.x, changed.x), y0 = std::min(t->changed.y, changed.y);
            const int x1 = std::max(t->changed.right(), changed.right());
            const int y1 = std::max(t->changed.bottom(), changed.bottom());
            t->changed = RectI{x0, y0, x1 - x0, y1 - y0};
        }
    }
    // The flag keeps a key in the queue once, however many edits hit the tile before the next
    // pack.
    if (!t->marked) {
        t->marked = true;
        _marked.push_back(key);
    }
}

void TerrainTiles::pack(const Image& picture) {
    for (const Vec2i& key : _marked) {
        Tile* t = _tile(key);
        if (t == nullptr || !t->marked) continue;
        t->marked = false;
        const RectI region = t->region;
        RectI part = t->changed;
        t->changed = RectI{};
        if (region.empty()) continue;
        if (!QEL_ASSERT(region.x >= 0 && region.y >= 0 && region.x + region.w <= picture.width() &&
                            region.y + region.h <= picture.height(),
                        "TerrainTiles: tile (", key.x, ", ", key.y, ") region outside the picture")) {
            continue;
        }
        // A tile without a texture of its size has never shown its region:
        // it is copied whole, whatever changed.
        const bool fits = t->texture.valid() && _textures.width(t->texture) == region.w &&
                          _textures.height(t->texture) == region.h;
        if (!fits) part = region;
        if (!part.empty() && !_copy(*t, picture, part)) continue;
        _draw_log.push_back(key);
    }
    _marked.clear();
}

bool TerrainTiles::_copy(Tile& t, const Image& picture, RectI part) {
    const size_t stride = static_cast<size_t>(picture.width()) * 4;
    // Four bytes a pixel: in a picture 256 wide, a part at (130, 5) starts at 5 * 1024 + 130 * 4 =
    // 5640.
    const size_t offset = static_cast<size_t>(part.y) * stride + static_cast<size_t>(part.x) * 4;
    const uint8_t* src = picture.data() + offset;
    const size_t bytes = static_cast<size_t>(part.w) * 4 * static_cast<size_t>(part.h);
    bool ok;
    if (t.texture.valid() && _textures.width(t.texture) == t.region.w && _textures.height(t.texture) == t.region.h) {
        // Straight from the picture's rows into the texture: one copy.
        const RectI local{part.x - t.region.x, part.y - t.region.y, part.w, part.h};
        ok = _textures.update_region(t.texture, local, src, picture.byte_size() - offset, stride);
    } else {
        // A new texture takes packed rows (only at a tile's first pack or a size change).
        const size_t row_bytes = static_cast<size_t>(part.w) * 4;
        // pack() has widened the part to the whole region by now, so a texture of part.w x part.h
        // has the tile's size. The buffer keeps its capacity from tile to tile.
        _scratch.resize(bytes);
        for (int y = 0; y < part.h; ++y) {
            std::memcpy(_scratch.data() + static_cast<size_t>(y) * row_bytes, src + static_cast<size_t>(y) * stride,
                        row_bytes);
        }
        if (t.texture.valid()) _textures.release(t.texture);
        t.texture = _textures.create(part.w, part.h, _scratch.data(), _scratch.size());
        // After a failed create the tile has no valid texture, so its next marked pack takes the
        // whole region again.
        ok = t.texture.valid();
    }
    if (!ok) {
        Log::error("TerrainTiles: tile (", t.key.x, ", ", t.key.y, ") could not be uploaded");
        return false;
    }
    ++t.uploads;
    ++_total_uploads;
    _packed_bytes += static_cast<int64_t>(bytes);
    return true;
}

void TerrainTiles::set_effect(PaletteEffect effect, const PaletteParams& params) {
    _effect = effect;
    _params = params;
}

void TerrainTiles::set_effect_shaders(ShaderHandle neutral, ShaderHandle fire) {
    _neutral_shader = neutral;
    _fire_shader = fire;
}

std::optional<ShaderMaterial> TerrainTiles::effect_material() const {
    // NONE and an effect without a handle both end in an invalid handle, so the one test below
    // covers them.
    const ShaderHandle shader = _effect == PaletteEffect::NEUTRAL ? _neutral_shader
                                : _effect == PaletteEffect::FIRE  ? _fire_shader
                                                                  : ShaderHandle{};
    if (!shader.valid()) return std::nullopt;
    ShaderMaterial m;
    m.shader = shader;
    if (_effect == PaletteEffect::FIRE) {
        m.set_param("amount", static_cast<float>(_params.amount));
        m.set_param("over_neutral", _params.over_neutral ? 1 : 0);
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
    // Cleared so that later drawing in the same canvas does not inherit the effect.
    if (material) canvas.clear_material();
}

}  // namespace qel
