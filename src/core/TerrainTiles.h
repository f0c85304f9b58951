#pragma once
// The terrain's tile display: one texture per 128 x 128 tile (smaller at the
// right and bottom edges) in a texture registry. Edits only mark what they
// changed; pack, at frame build, copies each marked tile's changed rows
// (the box of its changes) into its texture, so a backend uploads only
// those. A tile's texture is made at its first pack, whole. The drawing is
// one nearest-sampled textured rectangle per tile, under the palette
// effect's material when one is on.
//
// The effects' shader programs are data files of the game; whoever loads
// them hands their handles in. Without a handle the effect and its
// parameters are still kept (the minimap and tests read them) and the tiles
// are drawn plain.
//
// Out-of-range input is refused: a tile key outside the grid or a region
// outside the picture breaks the caller's contract (QEL_ASSERT); nothing is
// drawn.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/TerrainDisplay.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/ShaderMaterial.h"
#include "platform/gfx/TextureRegistry.h"

namespace qel {

class TerrainTiles : public TerrainDisplay {
public:
    struct Tile {
        Vec2i key;
        RectI region;             // the part of the terrain picture it shows
        TextureHandle texture;    // invalid until first packed
        int uploads = 0;          // packs that copied pixels
        RectI changed;            // waiting for the next pack
        bool marked = false;
    };

    explicit TerrainTiles(TextureRegistry& textures = TextureRegistry::shared());
    ~TerrainTiles() override;
    TerrainTiles(const TerrainTiles&) = delete;
    TerrainTiles& operator=(const TerrainTiles&) = delete;

    void rebuild(int cols, int rows, int tile_size) override;
    void mark_tile(Vec2i key, RectI region, RectI changed) override;
    bool has_marked_tiles() const override { return !_marked.empty(); }
    void pack(const Image& picture) override;
    void set_effect(PaletteEffect effect, const PaletteParams& params) override;
    void record(CanvasCommandList& canvas) const override;

    void set_effect_shaders(ShaderHandle neutral, ShaderHandle fire);
    // The material of the current effect; none while no effect is on or its
    // shader is not known. Parameters: "amount" (float), "over_neutral" (0/1).
    std::optional<ShaderMaterial> effect_material() const;

    int cols() const { return _cols; }
    int rows() const { return _rows; }
    const std::vector<Tile>& tiles() const { return _tiles; }
    const Tile* tile(Vec2i key) const;
    // What the tile's texture holds, or null before its first pack.
    const Image* tile_pixels(Vec2i key) const;
    PaletteEffect effect() const { return _effect; }
    const PaletteParams& effect_params() const { return _params; }
    int64_t total_uploads() const { return _total_uploads; }
    // Bytes copied into textures by every pack so far.
    int64_t packed_bytes() const { return _packed_bytes; }
    // Keys marked and not yet packed, in marking order.
    const std::vector<Vec2i>& marked_tiles() const { return _marked; }
    // Keys packed since the last clear_draw_log, in the order of their packs
    // (a marked tile whose changes missed it is listed and copies nothing).
    const std::vector<Vec2i>& draw_log() const { return _draw_log; }
    void clear_draw_log() { _draw_log.clear(); }

private:
    void _release_all();
    Tile* _tile(Vec2i key);
    // Copies `part` of the picture (inside the tile's region) into the
    // tile's texture, making the texture when it has none of the right size.
    bool _copy(Tile& t, const Image& picture, RectI part);

    TextureRegistry& _textures;
    int _cols = 0;
    int _rows = 0;
    std::vector<Tile> _tiles;
    PaletteEffect _effect = PaletteEffect::NONE;
    PaletteParams _params;
    ShaderHandle _neutral_shader;
    ShaderHandle _fire_shader;
    int64_t _total_uploads = 0;
    int64_t _packed_bytes = 0;
    std::vector<Vec2i> _marked;
    std::vector<Vec2i> _draw_log;
    std::vector<uint8_t> _scratch;
};

}  // namespace qel
