#pragma once
// The drawn tether: a wavy violet line from the caster to the tethered unit
// that holds while the tether does and both units are shown, and removes
// itself once it ends or either unit is hidden or gone. Under smoke and night
// it fades with the less visible of its two units. Visual only, on display
// time.

#include "combat/UnitRef.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class SmokeView;

class _TetherLine : public Node2D {
public:
    _TetherLine(UnitRef caster, UnitRef tethered);

    UnitRef a;
    UnitRef b;
    double _t = 0.0;

    // Whether the line still stands for a live tether between shown units.
    bool holds() const;
    // A unit is shown unless it is a fallen or sunk wendrel or a fallen minion.
    static bool shown(const UnitRef& unit);
    // The opacity this machine draws the line with: the smaller of its
    // units' (1 without a view).
    double opacity_in(const SmokeView* view) const;
    void advance(double delta);
    // The line at a time in seconds (its wave's phase); a view outside the
    // line's own clock draws it through this.
    void draw_at(CanvasCommandList& canvas, double t) const;

protected:
    void on_process(double delta) override { advance(delta); }
    void on_draw(CanvasCommandList& canvas) override;
};

}  // namespace qel
