#pragma once
// The orb a drain payout sends back to its caster: it appears where the
// blast was and flies straight to where the caster stood when it was paid, at
// 400 px a second of frame time, and goes once it is within 10 px of it. A
// green disc under a smaller pale one. Drawing only: it reads nothing of the
// match.
#include "platform/gfx/Node2D.h"

namespace qel {

class HealOrb : public Node2D {
public:
    static constexpr float SPEED = 400.0f;
    static constexpr float ARRIVED = 10.0f;
    static constexpr float OUTER_RADIUS = 6.0f;
    static constexpr float INNER_RADIUS = 3.0f;
    static constexpr int Z_INDEX = 10;

    // The orb under `parent` (the match's effects layer); null without one.
    static HealOrb* send(Node* parent, Vector2 from, Vector2 to);

    HealOrb(Vector2 from, Vector2 to);
    // One frame of display time; false once the orb has arrived.
    bool fly(double delta);
    bool arrived() const { return _arrived; }

protected:
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    Vector2 _to;
    bool _arrived = false;
};

}  // namespace qel
