#include "spells/seas/SprayField.h"

#include <cmath>

#include "combat/Projectile.h"
#include "platform/gfx/CanvasCommandList.h"

namespace qel {

SprayField::SprayField() : Node2D("SprayField") {
    set_fixed_process(true);
    set_z_index(6);
    add_to_group("hold_scenery");
}

void SprayField::add(double x, double y, double vx, double vy, int age) {
    _x.push_back(x);
    _y.push_back(y);
    _vx.push_back(vx);
    _vy.push_back(vy);
    _age.push_back(age);
    _frame.push_back(0);
}

void SprayField::step() {
    size_t kept = 0;
    for (size_t i = 0; i < _x.size(); ++i) {
        _vy[i] += FALL;
        _x[i] += _vx[i];
        _y[i] += _vy[i];
        if (++_age[i] > FRAME_AGES) {
            _age[i] -= FRAME_AGES;
            ++_frame[i];
        }
        if (_frame[i] >= FRAMES) continue;
        _x[kept] = _x[i];
        _y[kept] = _y[i];
        _vx[kept] = _vx[i];
        _vy[kept] = _vy[i];
        _age[kept] = _age[i];
        _frame[kept] = _frame[i];
        ++kept;
    }
    _x.resize(kept);
    _y.resize(kept);
    _vx.resize(kept);
    _vy.resize(kept);
    _age.resize(kept);
    _frame.resize(kept);
}

void SprayField::on_fixed_process(double delta) {
    _accumulator += delta;
    while (_accumulator >= Projectile::TICK_DELTA) {
        _accumulator -= Projectile::TICK_DELTA;
        step();
    }
    const Projectile* e = emitter.get();
    if ((emitter_gone || !e || e->has_exploded) && _x.empty()) {
        queue_free();
        return;
    }
    queue_redraw();
}

void SprayField::on_draw(CanvasCommandList& canvas) {
    // Each particle as a small water disc with its glint (drawing only).
    for (size_t i = 0; i < _x.size(); ++i) {
        const float px = static_cast<float>(std::floor(_x[i]));
        const float py = static_cast<float>(std::floor(_y[i]));
        canvas.draw_circle({px, py}, 4.0f, Color{0.0f, 136.0f / 255.0f, 1.0f, 96.0f / 255.0f});
        canvas.draw_circle({px - 1.0f, py - 1.0f}, 2.0f, Color{1.0f, 1.0f, 1.0f, 32.0f / 255.0f});
    }
}

}  // namespace qel
