#include "forms/FlameAura.h"

#include "platform/gfx/CanvasCommandList.h"

namespace qel {

FlameAura::FlameAura() : Node2D(NAME) {
    add_to_group("hold_scenery");
    set_process(true);
}

void FlameAura::advance(double dt) {
    if (!(dt > 0.0)) return;
    _time += dt;
    if (material()) {
        ShaderMaterial m = *material();
        m.set_param("time", static_cast<float>(_time));
        set_material(m);
    }
    queue_redraw();
}

void FlameAura::setup(double s) {
    const double w = 2.0 * s;
    const double h = 2.6 * s;
    _rect = Rect2(static_cast<float>(-w / 2.0), static_cast<float>(s / 2.0 + 8.0 - h), static_cast<float>(w),
                  static_cast<float>(h));
    ShaderMaterial m = material().value_or(ShaderMaterial{});
    m.set_param("px_size", px_size());
    set_material(m);
    queue_redraw();
}

void FlameAura::on_draw(CanvasCommandList& canvas) {
    // The shader fills the rectangle; without one it stays a faint glow.
    canvas.draw_rect(_rect, material() && material()->shader.valid() ? Color{1.0f, 1.0f, 1.0f, 1.0f}
                                                                     : Color{1.0f, 0.4f, 0.1f, 0.25f});
}

}  // namespace qel
