/*
 * Fixed steps drive one age that both the flash and its ring child draw from; the burst copies it
 * to the ring after stepping, and frees itself on the step that takes the age past LIFE.
 */
#include "presentation/LightBurst.h"

#include <cmath>

#include "presentation/GlowBlob.h"

namespace qel {

LightBurst::LightBurst() : FxNode("LightBurst") {
    GlowBlob::use_material(*this);
    _ring = make_child<Shockwave>();
}

LightBurst::Shockwave::Shockwave() : Node2D("Shockwave") { set_material(GlowBlob::ring_material()); }

LightBurst* LightBurst::spawn_at(Node* parent, Vector2 world_pos, int z) {
    if (!parent || !std::isfinite(world_pos.x) || !std::isfinite(world_pos.y)) return nullptr;
    auto* b = parent->add(std::make_unique<LightBurst>());
    b->set_z_index(z);
    b->set_global_position(world_pos);
    return b;
}

void LightBurst::advance(double delta) {
    for (int i = _steps.advance(delta); i > 0; --i) {
        ++_age;
        if (_age > LIFE) {
            queue_free();
            return;
        }
    }
    _ring->age = _age;
    queue_redraw();
    _ring->queue_redraw();
}

void LightBurst::on_draw(CanvasCommandList& canvas) {
    // Fades from 248 at age 1 to 0 at age 32.
    GlowBlob::draw_blob(canvas, {}, FLASH_RADIUS, static_cast<float>(256 - 8 * _age));
}

void LightBurst::Shockwave::on_draw(CanvasCommandList& canvas) {
    if (age >= LIFE) return;
    // The radius starts at 92 and reaches 1052 at age 31, the last one drawn, while the last
    // argument climbs from -248 to -8.
    GlowBlob::draw_ring(*this, canvas, {}, static_cast<float>(32 * age + 60), static_cast<float>(8 * age - 256));
}

}  // namespace qel
