#include "forms/FlameAura.h"

#include <vector>

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/Image.h"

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
    // A quad with UVs over the rectangle: the shader reads where in it a pixel lies.
    const Vector2 a = _rect.position, size = _rect.size;
    const std::vector<Vector2> quad = {a, {a.x + size.x, a.y}, {a.x + size.x, a.y + size.y}, {a.x, a.y + size.y}};
    const std::vector<Vector2> uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The shader fills it; without one it stays a faint glow.
    const bool shaded = material() && material()->shader.valid();
    // UVs reach the shader only with a texture: a white one.
    static const TextureHandle white = TextureRegistry::shared().create(Image(1, 1, Color8{255, 255, 255, 255}));
    canvas.draw_colored_polygon(quad, shaded ? Color{1.0f, 1.0f, 1.0f, 1.0f} : Color{1.0f, 0.4f, 0.1f, 0.25f}, uvs,
                                white);
}

}  // namespace qel
