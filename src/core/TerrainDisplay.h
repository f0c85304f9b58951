#pragma once
// How the terrain's 128-pixel tiles reach the screen. The terrain tells its
// display when the tile grid is rebuilt, when a tile must show its region of
// the picture again, and which palette effect applies to every tile; when the
// terrain is drawn, the display records its tiles into the canvas.
// TerrainTiles is the display of every run: one texture per tile, updated per
// changed tile, drawn as one textured rectangle each.

#include <nlohmann/json.hpp>

#include "core/Vec2.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/image/Image.h"
#include "platform/image/RectI.h"

namespace qel {

enum class PaletteEffect { NONE, NEUTRAL, FIRE };

class TerrainDisplay {
public:
    virtual ~TerrainDisplay() = default;
    // Frees every previous tile and makes cols x rows new ones; tile (c, r)
    // has its top-left corner at (c * tile_size, r * tile_size), layer 0,
    // nearest-neighbour sampling.
    virtual void rebuild(int cols, int rows, int tile_size) = 0;
    // The tile must show `region` of the picture from now on.
    virtual void draw_tile(Vec2i key, const Image& picture, RectI region) = 0;
    // The effect on every tile, with its named parameters ("amount",
    // "over_neutral" for fire); NONE drops the current one.
    virtual void set_effect(PaletteEffect effect, const nlohmann::json& params) = 0;
    // The drawing of every tile, in world pixels.
    virtual void record(CanvasCommandList& canvas) const = 0;
};

}  // namespace qel
