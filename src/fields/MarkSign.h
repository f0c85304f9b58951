#pragma once
// The red crosshair round a marked unit: a child of the unit named
// "MarkSign" that removes itself once the unit is no longer marked. Runs on
// display time, also while the match is held or paused.

#include "combat/UnitRef.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class MarkSign : public Node2D {
public:
    explicit MarkSign(UnitRef unit);
    UnitRef unit;
    double _t = 0.0;
    double _size = 32.0;
    void advance(double delta);

protected:
    void on_process(double delta) override { advance(delta); }
    void on_draw(CanvasCommandList& canvas) override;
};

}  // namespace qel
