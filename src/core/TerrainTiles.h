#pragma once
// The headless tile display: keeps, per tile, a texture handle, the copy of
// its region that a texture upload would receive, and how often it was
// redrawn; and records the drawing of all tiles as a list of commands, the
// way a canvas would. Tests and the match host use it; a backend can draw
// from its records.

#include <cstdint>
#include <vector>

#include "core/TerrainDisplay.h"

namespace qel {

class TerrainTiles : public TerrainDisplay {
public:
    struct Tile {
        Vec2i key;
        RectI region;     // the part of the terrain picture it shows
        int texture = 0;  // handle, unique within this display
        Image picture;    // last uploaded contents
        int uploads = 0;
    };
    // One recorded draw: the tile's texture at its world rectangle.
    struct DrawCommand {
        int texture;
        RectI dest;
        int layer;
        bool nearest;
        PaletteEffect effect;
    };

    void rebuild(int cols, int rows, int tile_size) override;
    void draw_tile(Vec2i key, const Image& picture, RectI region) override;
    void set_effect(PaletteEffect effect, const nlohmann::json& params) override;

    int cols() const { return _cols; }
    int rows() const { return _rows; }
    const std::vector<Tile>& tiles() const { return _tiles; }
    const Tile* tile(Vec2i key) const;
    PaletteEffect effect() const { return _effect; }
    const nlohmann::json& effect_params() const { return _params; }
    int64_t total_uploads() const { return _total_uploads; }
    // Keys in the order of their draws since the last clear_draw_log.
    const std::vector<Vec2i>& draw_log() const { return _draw_log; }
    void clear_draw_log() { _draw_log.clear(); }

    std::vector<DrawCommand> record() const;

private:
    int _cols = 0;
    int _rows = 0;
    int _tile_size = 0;
    int _next_texture = 1;
    std::vector<Tile> _tiles;
    PaletteEffect _effect = PaletteEffect::NONE;
    nlohmann::json _params = nlohmann::json::object();
    int64_t _total_uploads = 0;
    std::vector<Vec2i> _draw_log;
};

}  // namespace qel
