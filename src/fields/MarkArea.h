#pragma once
// The dashed red circle shown at the pointer while a player aims a spell
// with an aim area: a faint disc and 24 turning dashes on its rim. The
// match makes one, hidden, and shows and places it with the aiming display.

#include "platform/gfx/Node2D.h"

namespace qel {

class MarkArea : public Node2D {
public:
    static constexpr int DASHES = 24;
    static constexpr double TURN_RATE = 0.35;

    MarkArea();
    double radius() const { return _radius; }
    // A different value redraws it.
    void set_radius(double r);
    double turn() const { return _turn; }
    void advance(double delta);

protected:
    void on_process(double delta) override { advance(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    double _radius = 128.0;
    double _turn = 0.0;
};

}  // namespace qel
