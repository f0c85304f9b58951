#pragma once
// The ring that spreads where a mark fell, for 0.6 s of display time.

#include "platform/gfx/Node2D.h"

namespace qel {

class MarkRing : public Node2D {
public:
    static constexpr double LIFE = 0.6;
    MarkRing();
    double radius = 128.0;
    double _t = 0.0;
    void advance(double delta);
    // The ring at a time in seconds; a view outside the ring's own clock
    // draws it through this.
    static void draw_at(CanvasCommandList& canvas, double radius, double t);

protected:
    void on_process(double delta) override { advance(delta); }
    void on_draw(CanvasCommandList& canvas) override;
};

}  // namespace qel
