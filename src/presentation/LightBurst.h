#pragma once
// The flash and shock ring of a light explosion: a fading disc of radius 80
// and a ring that races outward 32 px a step; 32 steps, then it frees itself.
#include "presentation/FxNode.h"

namespace qel {

class LightBurst : public FxNode {
public:
    static constexpr int LIFE = 32;
    static constexpr float FLASH_RADIUS = 80.0f;

    LightBurst();
    // A new burst named "LightBurst" at the world position, under `parent`;
    // null without a parent or with a non-finite position.
    static LightBurst* spawn_at(Node* parent, Vector2 world_pos, int z = 0);

    int age() const { return _age; }
    void advance(double delta) override;

    // The ring child ("Shockwave"), with its own ring material.
    class Shockwave : public Node2D {
    public:
        Shockwave();
        int age = 1;

    protected:
        void on_draw(CanvasCommandList& canvas) override;
    };
    Shockwave* shockwave() const { return _ring; }

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    int _age = 1;
    Shockwave* _ring = nullptr;
};

}  // namespace qel
