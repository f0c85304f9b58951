/*
 * Keeps the falling drops in parallel arrays, in coordinates relative to the node, so they move
 * along with the cloud. The fixed process turns frame time into steps; each step ages and moves
 * the drops, discards the old ones and adds one new drop while raining is set. Clearing that flag
 * only stops new drops, and those already falling finish their course.
 */
#include "spells/seas/RainView.h"

#include <cmath>

#include "platform/gfx/CanvasCommandList.h"
#include "spells/DrawingRandom.h"
#include "spells/SpellAngles.h"
#include "spells/seas/SprayField.h"

namespace qel {

RainView::RainView() : Node2D("RainView"), _random(DrawingRandom::make()) {
    set_fixed_process(true);
    set_z_index(16);
    add_to_group("hold_scenery");
}

void RainView::step() {
    size_t kept = 0;
    for (size_t i = 0; i < _x.size(); ++i) {
        _v[i] += GAIN;
        _y[i] += _v[i];
        if (++_age[i] >= DROP_STEPS) continue;
        // Survivors slide down over the discarded entries. All four arrays must be moved and
        // resized together, since one index means one drop.
        _x[kept] = _x[i];
        _y[kept] = _y[i];
        _v[kept] = _v[i];
        _age[kept] = _age[i];
        ++kept;
    }
    _x.resize(kept);
    _y.resize(kept);
    _v.resize(kept);
    _age.resize(kept);
    if (!raining) return;
    const double a = _random.next_real() * SpellAngles::TWO_PI;
    // Added after the move, so a new drop is first drawn where it starts. Steady rain therefore
    // holds 32 drops, aged 0 to 31.
    _x.push_back(static_cast<double>(_random.bounded(256)) - 128.0);
    _y.push_back(48.0 + _random.bounded(16));
    _v.push_back((32.0 + std::floor(32.0 * std::cos(a))) / 16.0);
    _age.push_back(0);
}

void RainView::on_fixed_process(double delta) {
    _accumulator += delta;
    int owed = 0;
    while (_accumulator >= 0.02 && owed < MAX_OWED) {
        _accumulator -= 0.02;
        step();
        ++owed;
    }
    // Whole steps beyond the limit are dropped, not caught up: a half-second frame owes 25, runs 8
    // and forgets the rest. A remainder below one step is kept.
    if (_accumulator >= 0.02) _accumulator = 0.0;
    queue_redraw();
}

void RainView::on_draw(CanvasCommandList& canvas) {
    // Falling straight down: the comet turned a quarter, its head on the drop.
    TextureDrawOptions comet;
    comet.filter = TextureFilter::NEAREST;
    comet.rotation = 1.5707963f;
    const TextureHandle comets = SprayField::comet_texture();
    for (size_t i = 0; i < _x.size(); ++i) {
        const float px = static_cast<float>(std::floor(_x[i])), py = static_cast<float>(std::floor(_y[i]));
        const float cx = px - 0.5f, cy = py - 4.0f;  // the centre (10, 5.5) from the head (14, 5), turned
        canvas.draw_texture_rect(comets,
                                 Rect2{cx - SprayField::COMET_W / 2.0f, cy - SprayField::COMET_H / 2.0f,
                                       SprayField::COMET_W, SprayField::COMET_H},
                                 comet);
    }
    TextureDrawOptions glint;
    glint.filter = TextureFilter::NEAREST;
    const TextureHandle glints = SprayField::glint_texture();
    for (size_t i = 0; i < _x.size(); ++i) {
        const float px = static_cast<float>(std::floor(_x[i])) - 1.0f,
                    py = static_cast<float>(std::floor(_y[i])) - 1.0f;
        // The glint's middle lands one pixel up and left of the drop.
        canvas.draw_texture_rect(glints, Rect2{px - 2.0f, py - 2.0f, SprayField::GLINT_SIDE, SprayField::GLINT_SIDE},
                                 glint);
    }
}

}  // namespace qel
