#pragma once
// How a raven flock looks: each raven a frame of the sheet (a new frame every
// four ticks, each raven three frames after the one before), bobbing on its
// own beat, facing its flight, with its bomb hanging below while it carries
// one. Drawing only; the flight itself is the flock's.

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/GfxHandles.h"
#include "world/RavenFlock.h"

namespace qel {

class RavenFlockDrawing {
public:
    static constexpr int FRAMES = 4;
    static constexpr int TICKS_PER_FRAME = 4;
    static constexpr float BOMB_X = -8.0f;
    static constexpr float BOMB_Y = 2.0f;
    static constexpr float BOMB_SIDE = 12.0f;

    static int frame_of(const RavenFlock& f, int raven);
    static double bob_of(const RavenFlock& f, int raven);
    // Draws nothing without a sheet; the bomb only when its picture exists.
    static void draw(CanvasCommandList& canvas, const RavenFlock& f, TextureHandle sheet, TextureHandle bomb);
};

}  // namespace qel
