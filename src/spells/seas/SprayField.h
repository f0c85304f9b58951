#pragma once
// The maelstrom's spray: a drawing-only object beside its emitter holding
// short-lived water particles in flat parallel arrays. It steps them at
// 50 Hz from its own accumulator, keeps animating through holds that let
// scenery run, and frees itself once its emitter is gone and its last
// particle spent. It never touches match state.

#include <cstddef>
#include <vector>

#include "combat/ContainerStep.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"
#include "platform/image/Image.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Projectile;

class SprayField : public Node2D, public ContainerStep {
public:
    static constexpr int FRAME_AGES = 4;
    static constexpr int FRAMES = 8;
    static constexpr double FALL = 0.25;

    SprayField();

    void add(double x, double y, double vx, double vy, int age);
    // One 50 Hz step of every particle; spent ones removed in place.
    void step();
    void on_fixed_process(double delta) override;
    // Laid in the shots' container, it steps with the shots.
    void container_step(double delta) override { on_fixed_process(delta); }

    // The two pictures every particle is drawn with, baked once: the water
    // comet (its head at COMET_HEAD, tail to the left) and the glint.
    static constexpr int COMET_W = 20, COMET_H = 11, GLINT_SIDE = 5;
    static Image comet_picture();
    static Image glint_picture();
    static TextureHandle comet_texture();
    static TextureHandle glint_texture();
    // The comet's turn for a velocity: along the motion, straight down when
    // nearly at rest.
    static double heading(double vx, double vy);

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
