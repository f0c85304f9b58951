#pragma once
// How the terrain's 128-pixel tiles reach the screen. The terrain tells its
// display when the tile grid is rebuilt, which part of which tile no longer
// matches the picture, and which palette effect applies to every tile. The
// display copies nothing then: when a frame is built it brings the marked
// tiles up to date from the picture and records its tiles into the canvas.
// A run that builds no frame (the match host, re-simulation, bots'
// forecasts, tests) therefore pays only for the marking, and a terrain
// without a display not even for that.
// TerrainTiles is the display of every run that draws: one texture per tile,
// updated per changed part of a tile, drawn as one textured rectangle each.

#include "core/Vec2.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/image/Image.h"
#include "platform/image/RectI.h"

namespace qel {

enum class PaletteEffect { NONE, NEUTRAL, FIRE };

// The named parameters of the palette effect's shader ("amount" and
// "over_neutral"); only the fire effect has any.
struct PaletteParams {
    double amount = 1.0;
    bool over_neutral = false;

    bool operator==(const PaletteParams&) const = default;
};

class TerrainDisplay {
public:
    virtual ~TerrainDisplay() = default;
    // Frees every previous tile and makes cols x rows new ones; tile (c, r)
    // has its top-left corner at (c * tile_size, r * tile_size), layer 0,
    // nearest-neighbour sampling.
    virtual void rebuild(int cols, int rows, int tile_size) = 0;
    // The tile shows `region` of the picture, and the pixels of `changed`
    // (inside `region`; empty when the edit changed none of this tile) no
    // longer match what it shows. Nothing is read until pack.
    virtual void mark_tile(Vec2i key, RectI region, RectI changed) = 0;
    virtual bool has_marked_tiles() const = 0;
    // At frame build: every marked tile once, in marking order, copies what
    // changed from the picture.
    virtual void pack(const Image& picture) = 0;
    // The effect on every tile, with its parameters; NONE drops the current one.
    virtual void set_effect(PaletteEffect effect, const PaletteParams& params) = 0;
    // The drawing of every tile, in world pixels.
    virtual void record(CanvasCommandList& canvas) const = 0;
};

}  // namespace qel
