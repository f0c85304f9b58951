#pragma once
// The glowing fire a flame-form wendrel carries behind it: a rectangle 2 s
// wide and 2.6 s tall whose lower edge lies 8 pixels below the feet, filled
// by the "shaders/fire_aura" canvas shader. Drawing only.

#include "platform/gfx/Node2D.h"
#include "platform/gfx/Rect2.h"

namespace qel {

class FlameAura : public Node2D {
public:
    static constexpr const char* NAME = "FlameAura";
    static constexpr const char* SHADER = "shaders/fire_aura";

    FlameAura();
    void setup(double unit_size);
    // The rectangle from the wendrel's centre, and the shader's "px_size".
    Rect2 rect() const { return _rect; }
    Vector2 px_size() const { return _rect.size; }

    // Wall-clock seconds the flames flicker by (the shader's "time").
    void advance(double dt);
    double time() const { return _time; }

protected:
    void on_process(double delta) override { advance(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    Rect2 _rect;
    double _time = 0.0;
};

}  // namespace qel
