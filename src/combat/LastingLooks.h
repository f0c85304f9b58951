#pragma once
// The drawing of what a cast leaves: burst frames, chain bolts, lasting
// effects, aura discs and the seed preview, as canvas commands. It only reads
// the match's records; wall time and private randomness stay on this side.

#include "combat/ChainLightning.h"
#include "combat/DamageAuras.h"
#include "combat/PersistentEffects.h"
#include "combat/TreeSeeds.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/GfxHandles.h"

namespace qel {

class LastingLooks {
public:
    static constexpr int BURST_FRAME = 100;
    static constexpr int BURST_FRAMES = 8;
    static constexpr double BURST_FPS = 12.5;
    static constexpr int RING_SEGMENTS = 48;

    // Frame `frame` (clamped to the row) of an 8-frame 100 x 100 sheet, centred.
    static void draw_burst_frame(CanvasCommandList& canvas, TextureHandle sheet, int frame, Point2 at, double size);
    // A bolt `age_s` seconds after it was made: fully drawn at 0, gone at 0.3 s.
    static void draw_bolt(CanvasCommandList& canvas, const ChainLightning::Bolt& bolt, Color colour, double age_s);
    // `t` is the effect's shown time (steps and holds).
    static void draw_effect(CanvasCommandList& canvas, const PersistentEffect& e, double t);
    // An aura without a sheet: a disc of its reach at its record's alpha.
    static void draw_aura(CanvasCommandList& canvas, const DamageAuras::Aura& a, Point2 centre, Color colour);
    static void draw_seed_preview(CanvasCommandList& canvas, TextureHandle picture, Vector2 picture_size,
                                  const TreeSeeds::Preview& p);
};

}  // namespace qel
