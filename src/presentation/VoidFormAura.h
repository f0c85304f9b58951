#pragma once
// Three motes circling a wendrel flying in void form on a flat ellipse,
// passing behind the body (drawn by the aura) and in front of it (drawn by
// its child).
#include "presentation/FxNode.h"

namespace qel {

class VoidFormAura : public FxNode {
public:
    static constexpr float RADIUS = 22.0f;
    static constexpr double SPEED = 2.4;
    static constexpr int MOTES = 3;

    VoidFormAura();
    double t = 0.0;
    void advance(double delta) override;
    // Draws the motes of one half: in front (sine > 0) or behind.
    void draw_half(CanvasCommandList& canvas, bool front) const;

    class Front : public Node2D {
    public:
        Front() : Node2D("VoidFormFront") {}

    protected:
        void on_draw(CanvasCommandList& canvas) override;
    };

protected:
    void on_draw(CanvasCommandList& canvas) override { draw_half(canvas, false); }

private:
    Front* _front = nullptr;
};

}  // namespace qel
