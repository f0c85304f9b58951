#pragma once
// The maelstrom's spray: a drawing-only object beside its emitter holding
// short-lived water particles in flat parallel arrays. It steps them at
// 50 Hz from its own accumulator, keeps animating through holds that let
// scenery run, and frees itself once its emitter is gone and its last
// particle spent. It never touches match state.

#include <cstddef>
#include <vector>

#include "platform/gfx/Node2D.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Projectile;

class SprayField : public Node2D {
public:
    static constexpr int FRAME_AGES = 4;
    static constexpr int FRAMES = 8;
    static constexpr double FALL = 0.25;

    SprayField();

    void add(double x, double y, double vx, double vy, int age);
    // One 50 Hz step of every particle; spent ones removed in place.
    void step();
    void on_fixed_process(double delta) override;

    size_t count() const { return _x.size(); }
    double x(size_t i) const { return _x[i]; }
    double y(size_t i) const { return _y[i]; }

    ObjectRef<Projectile> emitter;
    bool emitter_gone = false;

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    std::vector<double> _x, _y, _vx, _vy;
    std::vector<int> _age, _frame;
    double _accumulator = 0.0;
};

}  // namespace qel
