#pragma once
// Five animated waves rolling beyond each side edge of the arena while Ocean's
// Fury lasts: drawn at the world origin whatever their parent, from the
// emitter's step count. Drawing only (the platform's own maths).

#include <vector>

#include "match/HoldScenery.h"
#include "platform/gfx/Node2D.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Projectile;

class OceansFuryWaves : public Node2D, public HoldScenery {
public:
    static constexpr int WAVES = 5;
    static constexpr int FRAMES = 6;
    static constexpr int FRAME_W = 256;
    static constexpr int FRAME_H = 128;

    OceansFuryWaves(Projectile* emitter, int arena_width, int arena_height);

    // One drawn wave: its frame (0..5, the sheet's "Spell008" on), the
    // top-left of the left copy, and the right edge of the mirrored one.
    struct Wave {
        int frame;
        int left_x, right_x, y;
    };
    static std::vector<Wave> layout(int64_t age, int arena_width, int arena_height);

    void on_process(double delta) override;
    // The same frame where no tree runs it (a container outside the tree).
    void hold_frame(double delta) override { on_process(delta); }

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    ObjectRef<Projectile> _emitter;
    int _width, _height;
};

}  // namespace qel
