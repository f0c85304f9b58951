#pragma once
// The picture of a void bomb's collapse: a ring closing in from 192 px over
// 30 steps of display time (0.6 s), a faint halo outside it and a dark dot
// growing at its centre; it then removes itself. Visual only.

#include "platform/gfx/Node2D.h"

namespace qel {

class CollapseRing : public Node2D {
public:
    static constexpr double LIFE_STEPS = 30.0;
    static constexpr double RADIUS = 192.0;

    CollapseRing();
    // Display time; the ring removes itself at the end of its life.
    void advance(double delta);
    double age() const { return _age; }
    // The ring at an age in steps; a view outside the ring's own clock draws
    // it through this.
    static void draw_at(CanvasCommandList& canvas, double age);

protected:
    void on_process(double delta) override { advance(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    double _age = 0.0;  // in steps
};

}  // namespace qel
