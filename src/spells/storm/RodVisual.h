#pragma once
// The rod's picture over its shot: turned to its flight while it flies; once
// planted, the storm-shield ring animates over it at 50 Hz by its own
// accumulator. Drawing only.

#include "combat/Point2.h"
#include "match/HoldScenery.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class RodVisual : public Node2D, public HoldScenery {
public:
    static constexpr int RING_W = 64;
    static constexpr int RING_H = 66;
    static constexpr int RING_FRAMES = 8;

    RodVisual();

    void set_state(Point2 velocity, bool landed);
    void on_fixed_process(double delta) override;
    // The same frame where no tree runs it (a container outside the tree).
    void hold_frame(double delta) override { on_fixed_process(delta); }

    // The picture's turn while flying (kept once planted).
    double angle() const { return _angle; }
    // The ring frame of the planted rod: (planted steps & 15) >> 1.
    int ring_frame() const { return (_planted_steps & 15) >> 1; }
    bool landed() const { return _landed; }

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    double _angle = 0.0;
    bool _landed = false;
    int _planted_steps = 0;
    double _accumulator = 0.0;
};

}  // namespace qel
