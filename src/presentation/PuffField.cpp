/*
 * Keeps moving sprite puffs in parallel arrays where one index means the same puff in each, so
 * adding, moving and cutting must touch them all. Puffs enter at the end through add, advance
 * turns elapsed time into whole steps, and drawing reads what the last step left.
 */
#include "presentation/PuffField.h"

#include <cmath>

#include "platform/log/Log.h"
#include "presentation/FxFieldOf.h"
#include "presentation/FxInput.h"
#include "ui/UiPictures.h"

namespace qel {

PuffField::PuffField() : FxNode("PuffField", Clock::FIXED) { set_z_index(Z); }

PuffField* PuffField::of(Node* game) { return fx_field_of<PuffField>(game, "PuffField"); }

int PuffField::row_of(int kind) {
    switch (kind) {
        case FIRE: return 0;
        case SMOKE: return 1;
        case STORM: return 2;
        case VINE: return 3;
        case FROST: return 4;
        case STONE: return 5;
        case CLOCKWORK: return 6;
        default: return 1;
    }
}

void PuffField::add(int kind, Vector2 at, Vector2 vel, int age, int frame, bool gravity) {
    // Checked before the first push, so a refused puff leaves the arrays equally long.
    if (!FxInput::finite(at, "puff position") || !FxInput::finite(vel, "puff velocity")) return;
    if (count() >= MAX_PUFFS) return;
    _x.push_back(at.x);
    _y.push_back(at.y);
    _vx.push_back(vel.x);
    _vy.push_back(vel.y);
    _age.push_back(age);
    _frame.push_back(frame);
    _row.push_back(row_of(kind));
    _gravity.push_back(gravity ? 1 : 0);
}

void PuffField::step() {
    std::size_t out = 0;
    const std::size_t n = count();
    for (std::size_t i = 0; i < n; ++i) {
        // Speed grows before the move: a puff at rest falls 0.25 in its first step and 0.5 in its
        // second.
        if (_gravity[i]) _vy[i] += 0.25f;
        _x[i] += _vx[i];
        _y[i] += _vy[i];
        // From age 0 the fifth step reaches 5, falls back to 1 and shows the next frame; after
        // that a frame lasts four steps.
        if (++_age[i] > 4) {
            _age[i] -= 4;
            ++_frame[i];
        }
        // A finished puff is not copied, and later ones slide down in order: with the middle of
        // three finished, index 2 moves to 1 and the arrays are cut to two.
        if (_frame[i] >= FRAMES) continue;
        if (out != i) {
            _x[out] = _x[i], _y[out] = _y[i], _vx[out] = _vx[i], _vy[out] = _vy[i];
            _age[out] = _age[i], _frame[out] = _frame[i], _row[out] = _row[i], _gravity[out] = _gravity[i];
        }
        ++out;
    }
    for (auto* v : {&_x, &_y, &_vx, &_vy}) v->resize(out);
    for (auto* v : {&_age, &_frame, &_row}) v->resize(out);
    _gravity.resize(out);
}

void PuffField::advance(double delta) {
    for (int i = _steps.advance(delta); i > 0; --i) step();
    queue_redraw();
}

void PuffField::on_draw(CanvasCommandList& canvas) {
    const TextureHandle sheet = UiPictures::texture(SHEET);
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    const std::size_t n = count();
    for (std::size_t i = 0; i < n; ++i) {
        // A negative frame delays the picture: the puff already moves and ages but stays undrawn
        // until its frame reaches 0.
        if (_frame[i] < 0) continue;
        const Rect2 at{std::floor(_x[i]) - 8.0f, std::floor(_y[i]) - 8.0f, FRAME, FRAME};
        const Rect2 src{static_cast<float>(FRAME * _frame[i]), static_cast<float>(FRAME * _row[i]), FRAME, FRAME};
        canvas.draw_texture_rect_region(sheet, at, src, o);
    }
}

}  // namespace qel
